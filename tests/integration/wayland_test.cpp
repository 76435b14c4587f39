// The program on Wayland: under a headless weston (no GPU, no seat), the first frame its window
// shows is the page in the theme a previous run stored, the window carries the desktop ID as its
// app_id, and SIGTERM ends the run with 0.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>

#include "child_process.hpp"
#include "common/glib_ptr.hpp"
#include "harness.hpp"
#include "host_process.hpp"
#include "webview/webkit_ptr.hpp"

namespace zirfo::test {
namespace {

// A headless weston of this test's own, on a socket in a runtime folder of its own.
class Compositor {
 public:
  Compositor() {
    g_mkdir_with_parents(runtime_directory_.c_str(), 0700);
    const GUniquePtr<char*> environment = environment_with({{"XDG_RUNTIME_DIR", runtime_directory_}});
    const std::string socket_option = std::string("--socket=") + kSocket;
    const char* argv[] = {"weston", "--backend=headless-backend.so", "--use-pixman", socket_option.c_str(), nullptr};
    GUniquePtr<GError> error;
    started_ = g_spawn_async(nullptr, const_cast<char**>(argv), environment.get(),
                             GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                             nullptr, nullptr, &pid_, out_ptr(error));
    EXPECT_TRUE(started_) << (error ? error->message : "");
    const std::string socket = runtime_directory_ + "/" + kSocket;
    EXPECT_TRUE(pump_until([&] { return std::filesystem::exists(socket); }, 20s)) << "weston made no socket";
  }
  ~Compositor() {
    if (!started_) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    g_spawn_close_pid(pid_);
  }

  // What a client needs to draw on this compositor alone: no X display to fall back to.
  std::map<std::string, std::optional<std::string>> client_environment() const {
    return {{"XDG_RUNTIME_DIR", runtime_directory_},
            {"WAYLAND_DISPLAY", kSocket},
            {"GDK_BACKEND", "wayland"},
            {"DISPLAY", std::nullopt}};
  }

 private:
  static constexpr const char* kSocket = "wayland-zirfo";
  std::string runtime_directory_ = scratch_home() + "/runtime";
  GPid pid_ = 0;
  bool started_ = false;
};

// The colour at a point of a drawing, as 0xRRGGBB.
unsigned long pixel_of(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffff;
}

// The theme the page is in, "dark" or "light", read from the page (evaluated once it answers).
std::string page_theme(WebKitWebView* view) {
  struct Answer {
    std::string theme;
    bool done = false;
  } answer;
  webkit_web_view_evaluate_javascript(
      view, "document.querySelector('#root > div').className === 'dark' ? 'dark' : 'light'", -1, nullptr, nullptr,
      nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* answer = static_cast<Answer*>(data);
        const auto value = GRefPtr<JSCValue>::adopt(
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
        if (value) answer->theme = GUniquePtr<char>(jsc_value_to_string(value.get())).get();
        answer->done = true;
      },
      &answer);
  EXPECT_TRUE(pump_until([&] { return answer.done; }, 20s));
  return answer.theme;
}

// Opens the window as the executable does (it shows itself once its page is ready) and, at the
// first frame it paints, draws the window as it is then and reads its corners and the page's
// theme.
TEST(ChildProcess, ReportTheFirstFrameOnWayland) {
  const SelfShownWindow window;
  bool painted = false;
  g_signal_connect(window.window(), "map", G_CALLBACK(+[](GtkWidget* widget, gpointer flag) {
                     g_signal_connect_swapped(gtk_widget_get_frame_clock(widget), "after-paint",
                                              G_CALLBACK(+[](gpointer done) { *static_cast<bool*>(done) = true; }),
                                              flag);
                   }),
                   &painted);
  ASSERT_TRUE(pump_until([&] { return painted; }, 30s)) << "the window never painted";
  const int width = gtk_widget_get_allocated_width(GTK_WIDGET(window.window()));
  const int height = gtk_widget_get_allocated_height(GTK_WIDGET(window.window()));
  GUniquePtr<cairo_surface_t> frame(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  cairo_t* drawing = cairo_create(frame.get());
  gtk_widget_draw(GTK_WIDGET(window.window()), drawing);
  cairo_destroy(drawing);

  // The page's corners: on Wayland the window draws its own title bar and shadow around the view.
  GtkWidget* view = GTK_WIDGET(window.view());
  const int view_width = gtk_widget_get_allocated_width(view);
  const int view_height = gtk_widget_get_allocated_height(view);
  std::string report = std::string(G_OBJECT_TYPE_NAME(gdk_display_get_default())) + " corners";
  for (const auto& [x, y] :
       {std::pair{3, 3}, {view_width - 4, 3}, {3, view_height - 4}, {view_width - 4, view_height - 4}}) {
    int window_x = 0, window_y = 0;
    gtk_widget_translate_coordinates(view, GTK_WIDGET(window.window()), x, y, &window_x, &window_y);
    char colour[8];
    std::snprintf(colour, sizeof colour, " %06lx", pixel_of(frame.get(), window_x, window_y));
    report += colour;
  }
  report += ", page " + page_theme(window.view());
  report_to_parent(report);
}

TEST(Wayland, TheFirstFrameIsThePageInItsStoredThemeAndSigtermEndsWithZero) {
  const std::string home = scratch_home() + "/wayland";
  // A run on X stores the light theme, as a user's earlier run would.
  ASSERT_EQ(run_child_test("TypeValuesAndChangePreferences", {}, home).status, 0);
  const Compositor weston;
  const ChildOutcome first_frame = run_child_test("ReportTheFirstFrameOnWayland", weston.client_environment(), home);
  EXPECT_EQ(first_frame.status, 0);
  // The light page's white in every corner: not the dark start, the toolkit's grey or black.
  EXPECT_EQ(first_frame.report, "GdkWaylandDisplay corners ffffff ffffff ffffff ffffff, page light");

  // The executable: once its window has shown its first frame, as the protocol log says.
  auto environment = weston.client_environment();
  environment["WAYLAND_DEBUG"] = "client";
  HostProcess host({}, environment);
  // A buffer attached to a surface, as the protocol log writes it: an object is "interface@id"
  // up to libwayland 1.22 and "interface#id" from 1.23 on.
  const std::regex attached_buffer(R"(wl_surface[@#][0-9]+\.attach\(wl_buffer[@#][0-9]+)");
  ASSERT_TRUE(pump_until([&] { return std::regex_search(host.standard_error(), attached_buffer); }, 30s))
      << "the window never showed a frame";
  // The compositor knows the window by the desktop ID, as the desktop entry names it.
  EXPECT_NE(host.standard_error().find(".set_app_id(\"ch.brelto.zirfo\")"), std::string::npos);
  kill(host.pid(), SIGTERM);
  EXPECT_EQ(host.wait(), 0);
}

}  // namespace
}  // namespace zirfo::test
