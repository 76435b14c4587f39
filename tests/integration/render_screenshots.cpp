// Renders the calculator window at rest to PNG files for the documentation: dark.png in the
// dark theme it starts in, then light.png after a click on the theme toggle, and the same two
// in the high-contrast look with a Result field (high-contrast-light.png, high-contrast-dark.png). It drives the
// real window through the integration harness, on a display of its own (scripts/screenshots
// gives it a private Xvfb) and with storage of its own, so it starts from the defaults.
//
//   render_screenshots <folder>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <exception>
#include <string>

#include "calculator_page.hpp"
#include "harness.hpp"
#include "page_motion.hpp"
#include "view_snapshot.hpp"

namespace zirfo::test {
namespace {

// What the web view shows now, written to a PNG file; false with a line on standard error
// when it could not be.
bool snapshot(HostSession& host, const std::string& file) {
  GUniquePtr<cairo_surface_t> surface = snapshot_view(host.view());
  if (!surface) {
    std::fprintf(stderr, "render_screenshots: the web view gave no snapshot for %s\n", file.c_str());
    return false;
  }
  if (cairo_surface_write_to_png(surface.get(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "render_screenshots: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

bool still(HostSession& host) {
  if (page_motion::wait_until_still(host)) return true;
  std::fprintf(stderr, "render_screenshots: the page did not come to rest\n");
  return false;
}

// The harness reports what goes wrong inside it as test failures, on standard output.
bool harness_failed() { return ::testing::Test::HasFailure(); }

bool render(const std::string& folder) {
  HostSession host;
  if (harness_failed() || !still(host) || !snapshot(host, folder + "/dark.png")) return false;
  host.click(calculator_page::kThemeToggle);
  // The icon swap and the colour transitions are animations of the page until they end.
  if (harness_failed() || !still(host) || !snapshot(host, folder + "/light.png")) return false;
  // The look the page takes when the desktop asks for high contrast, in the light theme, then
  // the dark one, with D as the Result field and no control focused, to show how each is marked.
  host.click(calculator_page::marker('d'));
  g_object_set(gtk_settings_get_default(), "gtk-theme-name", "HighContrast", nullptr);
  if (!host.wait_for("document.documentElement.hasAttribute('data-high-contrast')")) return false;
  host.run("document.activeElement.blur()");
  host.move_pointer(1, 1);
  if (harness_failed() || !still(host) || !snapshot(host, folder + "/high-contrast-light.png")) return false;
  host.click(calculator_page::kThemeToggle);
  host.run("document.activeElement.blur()");
  host.move_pointer(1, 1);
  return !harness_failed() && still(host) && snapshot(host, folder + "/high-contrast-dark.png");
}

bool render_on_display(int& argc, char**& argv, const std::string& folder) {
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "render_screenshots needs a display; run it through scripts/with-xvfb\n");
    return false;
  }
  try {
    return render(folder);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "render_screenshots: %s\n", failure.what());
    return false;
  }
}

}  // namespace
}  // namespace zirfo::test

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_screenshots <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  zirfo::test::use_scratch_home();
  const bool rendered = zirfo::test::render_on_display(argc, argv, folder);
  zirfo::test::remove_scratch_home();
  return rendered ? 0 : 1;
}
