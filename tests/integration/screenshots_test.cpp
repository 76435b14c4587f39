// Not a test: renders the page at rest in both themes to PNG for the documentation. Run by
// scripts/screenshots, which names the folder in ZIRFO_SCREENSHOT_DIR; CTest leaves it out.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "calculator_page.hpp"
#include "harness.hpp"
#include "page_motion.hpp"

namespace zirfo::test {
namespace {

// Writes what the web view shows now to a PNG file.
void snapshot(HostSession& host, const std::string& file) {
  struct Pending {
    cairo_surface_t* surface = nullptr;
    bool done = false;
  } pending;
  webkit_web_view_get_snapshot(
      host.view(), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer data) {
        auto* pending = static_cast<Pending*>(data);
        pending->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
        pending->done = true;
      },
      &pending);
  ASSERT_TRUE(pump_until([&] { return pending.done; }));
  ASSERT_NE(pending.surface, nullptr);
  EXPECT_EQ(cairo_surface_write_to_png(pending.surface, file.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(pending.surface);
}

TEST(Screenshots, BothThemes) {
  const char* folder = std::getenv("ZIRFO_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "ZIRFO_SCREENSHOT_DIR names no folder";
  HostSession host;
  ASSERT_TRUE(page_motion::wait_until_still(host));
  snapshot(host, std::string(folder) + "/dark.png");
  host.click(calculator_page::kThemeToggle);
  pump_for(1s);  // the icon swap and the colour transitions
  ASSERT_TRUE(page_motion::wait_until_still(host));
  snapshot(host, std::string(folder) + "/light.png");
}

}  // namespace
}  // namespace zirfo::test
