// The title bar that GTK draws itself (on Wayland, here on a headless weston) takes the page's
// theme: dark at the dark start, light after a switch to the light theme, dark again after a
// switch back.

#include <gtest/gtest.h>

#include <cairo.h>

#include "calculator_page.hpp"
#include "child_process.hpp"
#include "harness.hpp"
#include "private_screen.hpp"
#include "webview/webkit_ptr.hpp"

namespace zirfo::test {
namespace {

enum class Shade { dark, light };

void find_header_bar(GtkWidget* child, gpointer found) {
  if (GTK_IS_HEADER_BAR(child)) *static_cast<GtkWidget**>(found) = child;
}

// The bar as GTK draws it now, sampled along a line through its middle over its left quarter
// (away from the title and the buttons): dark when every channel of every sample is below half,
// light when every one is above.
std::optional<Shade> shade_of(GtkWidget* bar) {
  const int width = gtk_widget_get_allocated_width(bar), height = gtk_widget_get_allocated_height(bar);
  const GUniquePtr<cairo_surface_t> surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_t* cr = cairo_create(surface.get());
  gtk_widget_draw(bar, cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  const unsigned char* row = cairo_image_surface_get_data(surface.get()) +
                             static_cast<std::ptrdiff_t>(height / 2) * cairo_image_surface_get_stride(surface.get());
  int dark = 0, light = 0;
  for (int x = 8; x < width / 4; ++x) {
    const auto pixel = reinterpret_cast<const uint32_t*>(row)[x];
    for (const int shift : {16, 8, 0}) (((pixel >> shift) & 0xff) < 0x80 ? dark : light)++;
  }
  if (light == 0 && dark > 0) return Shade::dark;
  if (dark == 0 && light > 0) return Shade::light;
  return std::nullopt;
}

TEST(ChildProcess, TitleBarFollowsThePageTheme) {
  HostSession host;
  ASSERT_TRUE(host.wait_until_on_screen());
  GtkWidget* bar = nullptr;
  gtk_container_forall(GTK_CONTAINER(host.window()), find_header_bar, &bar);
  ASSERT_NE(bar, nullptr) << "GTK draws no title bar";
  EXPECT_TRUE(pump_until([&] { return shade_of(bar) == Shade::dark; })) << "the title bar is not dark on the dark page";
  for (const auto& [page_theme, shade] : {std::pair{"light", Shade::light}, std::pair{"dark", Shade::dark}}) {
    SCOPED_TRACE(page_theme);
    // A headless compositor has no seat to send input through: the page's own click.
    host.run("document.querySelector('" + calculator_page::kThemeToggle + "').click()");
    ASSERT_TRUE(host.wait_for(std::string("localStorage.getItem('zirfo-theme') === '") + page_theme + "'"));
    EXPECT_TRUE(pump_until([&] { return shade_of(bar) == shade; }));
  }
}

TEST(TitleBar, GtkDrawsItInThePageTheme) {
  PrivateWaylandScreen output(800, 700);
  EXPECT_EQ(run_child_test("TitleBarFollowsThePageTheme", output.environment()).status, 0);
}

}  // namespace
}  // namespace zirfo::test
