#include "webview/shortcuts_window.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "app/keyboard_shortcuts.hpp"
#include "common/glib_ptr.hpp"
#include "webview/web_view.hpp"
#include "webview/webkit_ptr.hpp"

namespace zirfo::webview {
namespace {

// Asked in a script world of its own, out of the page's reach: the language select (the
// page's one select) holds the interface language's code.
constexpr const char* kScriptWorld = "zirfo-shortcuts";
constexpr const char* kLanguageScript = "document.querySelector('select')?.value ?? ''";

GtkWidget* new_child(GType type, const char* first_property, const char* value) {
  return GTK_WIDGET(g_object_new(type, first_property, value, "visible", TRUE, nullptr));
}

// GTK heads the window with its own "Shortcuts", in the process's language rather than the
// page's: the label of the header's title stack says the sheet's title instead.
void name_in_header(GtkWindow* window, const std::string& title) {
  GtkWidget* header = gtk_window_get_titlebar(window);
  GtkWidget* stack = GTK_IS_HEADER_BAR(header) ? gtk_header_bar_get_custom_title(GTK_HEADER_BAR(header)) : nullptr;
  GtkWidget* label = GTK_IS_STACK(stack) ? gtk_stack_get_child_by_name(GTK_STACK(stack), "title") : nullptr;
  if (GTK_IS_LABEL(label)) gtk_label_set_text(GTK_LABEL(label), title.c_str());
}

GtkWindow* new_shortcuts_window(const app::ShortcutSheet& sheet, GtkWindow* parent) {
  auto* window = GTK_WINDOW(g_object_new(GTK_TYPE_SHORTCUTS_WINDOW, "title", sheet.window_title.c_str(), "modal", TRUE,
                                         "transient-for", parent, nullptr));
  GtkWidget* section = new_child(GTK_TYPE_SHORTCUTS_SECTION, "section-name", "shortcuts");
  for (const app::ShortcutGroup& group : sheet.groups) {
    GtkWidget* box = new_child(GTK_TYPE_SHORTCUTS_GROUP, "title", group.title.c_str());
    for (const app::ShortcutRow& row : group.rows) {
      GtkWidget* shortcut = new_child(GTK_TYPE_SHORTCUTS_SHORTCUT, "title", row.title.c_str());
      g_object_set(shortcut, "accelerator", row.accelerator.c_str(), nullptr);
      gtk_container_add(GTK_CONTAINER(box), shortcut);  // each container owns what it holds
    }
    gtk_container_add(GTK_CONTAINER(section), box);
  }
  gtk_container_add(GTK_CONTAINER(window), section);
  name_in_header(window, sheet.window_title);
  return window;
}

void open_in_language(ZirfoWebView* view, const std::string& language) {
  auto& sheets = shortcut_sheets_of(view).by_language;
  auto found = std::ranges::find(sheets, language, [](const auto& sheet) { return sheet.first; });
  if (found == sheets.end()) {
    GtkWindow* parent = window_of(WEBKIT_WEB_VIEW(view));
    if (!parent) return;
    GtkWindow* sheet = new_shortcuts_window(app::shortcut_sheet(language), parent);
    // Closing it (Escape) hides it.
    g_signal_connect(sheet, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
    found = sheets.insert(sheets.end(), {language, GRefPtr<GtkWindow>::ref(sheet)});
  }
  gtk_window_present(found->second.get());
}

}  // namespace

void show_shortcuts_window(ZirfoWebView* view) {
  webkit_web_view_evaluate_javascript(
      WEBKIT_WEB_VIEW(view), kLanguageScript, -1, kScriptWorld, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        const auto value = GRefPtr<JSCValue>::adopt(
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
        // A page that cannot answer (its process ended) gets the sheet in English.
        const GUniquePtr<char> language(value ? jsc_value_to_string(value.get()) : nullptr);
        open_in_language(ZIRFO_WEB_VIEW(source), language ? language.get() : "");
        g_object_unref(source);
      },
      g_object_ref(view));
}

void close_shortcut_sheets(ShortcutSheets& sheets) {
  for (auto& [language, sheet] : sheets.by_language) gtk_widget_hide(GTK_WIDGET(sheet.get()));
}

void destroy_shortcut_sheets(ShortcutSheets& sheets) {
  for (auto& [language, sheet] : std::exchange(sheets.by_language, {})) gtk_widget_destroy(GTK_WIDGET(sheet.get()));
}

}  // namespace zirfo::webview
