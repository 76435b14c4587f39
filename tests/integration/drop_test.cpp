// Drops onto the window from a small GTK drag source, carried by real pointer input (XTest):
// files and links are the host's and never reach the page or replace it; text dropped onto a
// number field goes in as pasted text does.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "calculator_page.hpp"
#include "harness.hpp"
#include "webview/webkit_ptr.hpp"

// Last: Xlib's macros would rewrite names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace zirfo::test {
namespace {

// Counts the drag events the page sees.
constexpr const char* kDragCounterScript = R"(
  window.__dragEvents = 0;
  for (const type of ['dragenter', 'dragover', 'drop']) {
    window.addEventListener(type, () => window.__dragEvents++, true);
  })";

// A small window in the screen's corner that a drag starts from, offering one payload.
class DragSource {
 public:
  DragSource(const std::string& target, std::string payload) : payload_(std::move(payload)) {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_move(GTK_WINDOW(window_), 0, 0);
    gtk_window_set_default_size(GTK_WINDOW(window_), 80, 80);
    GtkWidget* box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window_), box);
    const GUniquePtr<GtkTargetList> targets(gtk_target_list_new(nullptr, 0));
    if (target == "text") {
      gtk_target_list_add_text_targets(targets.get(), 0);
    } else {
      gtk_target_list_add_uri_targets(targets.get(), 0);
    }
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, nullptr, 0, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_LINK));
    gtk_drag_source_set_target_list(box, targets.get());  // takes its own reference
    g_signal_connect(box, "drag-data-get", G_CALLBACK(give_data), this);
    g_signal_connect(box, "drag-begin", G_CALLBACK(+[](GtkWidget*, GdkDragContext* drag, gpointer self) {
                       static_cast<DragSource*>(self)->drag_ = drag;
                       g_weak_ref_init(&static_cast<DragSource*>(self)->drag_alive_, drag);
                     }),
                     this);
    g_signal_connect(box, "drag-end", G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gpointer self) {
                       static_cast<DragSource*>(self)->ended_ = true;
                     }),
                     this);
    gtk_widget_show_all(window_);
    pump_until([this] { return gtk_widget_get_mapped(window_); });
  }
  ~DragSource() {
    gtk_widget_destroy(window_);
    g_weak_ref_clear(&drag_alive_);
  }

  // Presses the first button on the source, moves to the root point and lets go there once the
  // drag has arrived: for a drag the view takes (`taken`), once the view has told this source
  // that it would take the drop, as a source lets go of a drop only then; for one the host
  // refuses, once the view has seen it.
  void drag_to(int x, int y, bool taken) {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    int source_x = 0, source_y = 0;
    gdk_window_get_origin(gtk_widget_get_window(window_), &source_x, &source_y);
    move(display, source_x + 40, source_y + 40);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    // Then on with the button held, past the distance that starts a drag, until it starts.
    int nudge = 0;
    ASSERT_TRUE(pump_until([&] {
      if (!drag_) move(display, source_x + 52 + 3 * (nudge++ % 2), source_y + 40);
      return drag_ != nullptr;
    })) << "the drag did not start";
    // The view sees the drag arrive: its GTK handlers, or the page's own listeners.
    arrived_ = false;
    const gulong hook =
        g_signal_add_emission_hook(g_signal_lookup("drag-motion", GTK_TYPE_WIDGET), 0, note_motion, this, nullptr);
    // Hover there as a hand does until then. The engine answers the first position it sees of a
    // drag with "no drop" and takes the drop only at a later one; and on a loaded machine the
    // source may still await the answer to an earlier position when the first moves come, and
    // then sends none for them.
    int hover = 0;
    EXPECT_TRUE(pump_until(
        [&] {
          const bool ready = taken ? gdk_drag_context_get_selected_action(drag_) != 0 : arrived_;
          if (!ready) move(display, x - 2 * (hover++ % 2), y);
          return ready;
        },
        20s))
        << (taken ? "the view never took the drag" : "the drag never reached the view");
    g_signal_remove_emission_hook(g_signal_lookup("drag-motion", GTK_TYPE_WIDGET), hook);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    EXPECT_TRUE(pump_until([this] { return ended_; })) << "the drag did not end";
    // A drag the view did not take slides its icon back to where it began, in a window that
    // takes any press there until it is gone: the toolkit lets the drag go once it is.
    EXPECT_TRUE(pump_until([this] {
      return !GRefPtr<GObject>::adopt(static_cast<GObject*>(g_weak_ref_get(&drag_alive_)));
    })) << "the drag's icon never went";
  }

 private:
  static void give_data(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer self) {
    const std::string& payload = static_cast<DragSource*>(self)->payload_;
    if (!gtk_selection_data_set_text(data, payload.c_str(), -1)) {
      gchar* uris[] = {const_cast<gchar*>(payload.c_str()), nullptr};
      gtk_selection_data_set_uris(data, uris);
    }
  }
  static gboolean note_motion(GSignalInvocationHint*, guint, const GValue* values, gpointer self) {
    if (WEBKIT_IS_WEB_VIEW(g_value_get_object(&values[0]))) static_cast<DragSource*>(self)->arrived_ = true;
    return TRUE;
  }
  // One pointer move, handed to GTK before the next: once the server has answered, the
  // event waits in this process's queue.
  void move(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
    for (int i = 0; i < 100 && g_main_context_pending(nullptr); ++i) g_main_context_iteration(nullptr, FALSE);
  }

  GtkWidget* window_ = nullptr;
  std::string payload_;
  GdkDragContext* drag_ = nullptr;  // the drag, once it began
  GWeakRef drag_alive_{};
  bool ended_ = false;
  bool arrived_ = false;
};

// The root coordinates of an element's centre.
std::pair<int, int> screen_point(HostSession& host, const std::string& selector) {
  int view_x = 0, view_y = 0;
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(host.view())), &view_x, &view_y);
  const std::string centre = host.eval(
      "(() => { const r = document.querySelector(`" + selector +
      "`).getBoundingClientRect(); return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; })()");
  int x = 0, y = 0;
  std::sscanf(centre.c_str(), "[%d,%d]", &x, &y);
  return {view_x + x, view_y + y};
}

TEST(Drop, FilesAndLinksAreTheHostsAndTextGoesIntoANumberField) {
  HostSession host;
  calculator_page::type_into(host, 'a', "2");
  host.run(kDragCounterScript);
  const std::string page = webkit_web_view_get_uri(host.view());
  const std::string dropped_page = "file://" + scratch_home() + "/dropped.html";
  g_file_set_contents((scratch_home() + "/dropped.html").c_str(), "<p id=dropped>dropped</p>", -1, nullptr);

  const struct {
    const char* target;
    std::string payload;
    std::string onto;
  } host_drops[] = {
      {"uris", dropped_page, "#root h1"},                 // a file onto the card
      {"uris", "https://brelto.ch/", "#root"},            // a link onto the background
      {"uris", dropped_page, calculator_page::box('b')},  // a file onto a number field
  };
  for (const auto& drop : host_drops) {
    SCOPED_TRACE(drop.payload + " onto " + drop.onto);
    DragSource source(drop.target, drop.payload);
    const auto [x, y] = screen_point(host, drop.onto);
    source.drag_to(x, y, false);
    // Whatever the page had done with the drop, it has done by the time it answers this.
    EXPECT_EQ(host.eval("window.__dragEvents"), "0");
    EXPECT_EQ(webkit_web_view_get_uri(host.view()), page);
    EXPECT_EQ(calculator_page::values(host), R"(["2","","",""])");
  }

  // Dropped text goes in as pasted text does: as the number it reads as, or else cleaned.
  for (const auto& [dropped, onto, shown] :
       {std::tuple{"1'2,5 kg", 'c', "12.5"}, std::tuple{"\u22121 000,5", 'd', "-1000.5"}}) {
    SCOPED_TRACE(dropped);
    DragSource text("text", dropped);
    const auto [x, y] = screen_point(host, calculator_page::box(onto));
    text.drag_to(x, y, true);
    EXPECT_TRUE(host.wait_for("document.querySelector(`" + calculator_page::box(onto) + "`).value === '" + shown + "'"))
        << calculator_page::values(host);
  }
  EXPECT_EQ(webkit_web_view_get_uri(host.view()), page);
}

}  // namespace
}  // namespace zirfo::test
