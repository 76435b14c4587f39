// Right-clicks through the X server (XTest) and the menu that appears: a number field offers
// only its editing items; the background, the card and the Maker link offer nothing.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "calculator_page.hpp"
#include "common/glib_ptr.hpp"
#include "harness.hpp"
#include "x_screen.hpp"

// Last: Xlib's macros would rewrite names in the headers above.
#include <gdk/gdkx.h>

namespace zirfo::test {
namespace {

// The labels of the context menu the view shows, without mnemonics; nothing when none shows.
std::optional<std::multiset<std::string>> shown_menu(WebKitWebView* view) {
  std::optional<std::multiset<std::string>> labels;
  for (GList* link = gtk_menu_get_for_attach_widget(GTK_WIDGET(view)); link; link = link->next) {
    GtkWidget* menu = GTK_WIDGET(link->data);
    if (!gtk_widget_get_mapped(menu)) continue;
    labels.emplace();
    const GUniquePtr<GList> items(gtk_container_get_children(GTK_CONTAINER(menu)));  // transfer container
    for (GList* item = items.get(); item; item = item->next) {
      if (!gtk_widget_get_visible(GTK_WIDGET(item->data))) continue;
      const char* label =
          GTK_IS_SEPARATOR_MENU_ITEM(item->data) ? "-" : gtk_menu_item_get_label(GTK_MENU_ITEM(item->data));
      std::string text = label ? label : "";
      std::erase(text, '_');
      labels->insert(text);
    }
    gtk_menu_popdown(GTK_MENU(menu));
  }
  return labels;
}

TEST(ContextMenu, OnlyANumberFieldHasOneAndItHoldsTheEditingItems) {
  HostSession host;
  guint asked = 0;
  const guint signal = g_signal_lookup("context-menu", WEBKIT_TYPE_WEB_VIEW);
  const gulong hook = g_signal_add_emission_hook(
      signal, 0,
      +[](GSignalInvocationHint*, guint, const GValue*, gpointer count) -> gboolean {
        ++*static_cast<guint*>(count);
        return TRUE;
      },
      &asked, nullptr);
  const unsigned long window = gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(host.window())));

  const std::multiset<std::string> editing = {"Cut", "Copy", "Paste", "Delete", "-", "Select All"};
  const struct {
    std::string place;
    std::optional<std::multiset<std::string>> menu;
  } cases[] = {
      {"#root > div > div", std::nullopt},   // the background
      {"#root h1", std::nullopt},            // the card
      {"#root a[href='#']", std::nullopt},   // the Maker link
      {calculator_page::box('a'), editing},  // a number field
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    const std::string rect =
        host.eval("(() => { const r = document.querySelector(`" + c.place +
                  "`).getBoundingClientRect(); return [Math.round(r.left + 3), Math.round(r.top + 3)]; })()");
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(rect.c_str(), "[%d,%d]", &x, &y), 2) << rect;
    int window_x = 0, window_y = 0;
    gtk_widget_translate_coordinates(GTK_WIDGET(host.view()), GTK_WIDGET(host.window()), x, y, &window_x, &window_y);
    const guint before = asked;
    click_in(window, window_x, window_y, 3);
    // The menu is shown, or not, within the same dispatch that asks for it.
    ASSERT_TRUE(pump_until([&] { return asked > before; }));
    EXPECT_EQ(shown_menu(host.view()), c.menu);
  }
  g_signal_remove_emission_hook(signal, hook);
  // A right-click changed nothing on the page.
  EXPECT_EQ(webkit_web_view_get_uri(host.view()), std::string("zirfo://localhost"));
}

}  // namespace
}  // namespace zirfo::test
