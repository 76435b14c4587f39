#include "webview/network_block.hpp"

#include <iostream>
#include <vector>

#include "app/network_rules.hpp"
#include "webview/webkit_ptr.hpp"

namespace zirfo::webview {
namespace {

// One filter for every view of the process, made once.
struct CompiledRules {
  GRefPtr<WebKitUserContentFilterStore> store;
  GUniquePtr<WebKitUserContentFilter> filter;
  bool ready = false;                            // the filter, or the failure to make one, is there
  std::vector<GRefPtr<ZirfoWebView>> waiting{};  // views whose page loads once it is
};

CompiledRules& compiled_rules() {
  static CompiledRules rules;
  return rules;
}

void load_page_now(ZirfoWebView* view, WebKitUserContentFilter* filter) {
  // A window closed while the rules were being made has no page to load.
  if (gtk_widget_in_destruction(GTK_WIDGET(view))) return;
  if (filter)
    webkit_user_content_manager_add_filter(webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(view)), filter);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), view->page_url.c_str());
}

void rules_ready(WebKitUserContentFilter* filter) {
  CompiledRules& rules = compiled_rules();
  rules.filter.reset(filter);
  rules.ready = true;
  for (const auto& view : std::exchange(rules.waiting, {})) load_page_now(view.get(), rules.filter.get());
}

void on_compiled(GObject* store, GAsyncResult* result, gpointer) {
  GUniquePtr<GError> error;
  WebKitUserContentFilter* filter =
      webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(store), result, out_ptr(error));
  if (!filter) {
    std::cerr << "zirfo: the page is not kept from the network, as its content rules do not compile: " << error->message
              << std::endl;
  }
  rules_ready(filter);  // transfer full
}

void on_loaded(GObject* store, GAsyncResult* result, gpointer) {
  WebKitUserContentFilter* filter =
      webkit_user_content_filter_store_load_finish(WEBKIT_USER_CONTENT_FILTER_STORE(store), result, nullptr);
  if (filter) {
    rules_ready(filter);  // transfer full
    return;
  }
  // Not compiled yet (a first start, new rules, a cache folder emptied): compiled now, once.
  const std::string& text = app::own_schemes_only_rules();
  GUniquePtr<GBytes> source(g_bytes_new_static(text.data(), text.size()));
  webkit_user_content_filter_store_save(WEBKIT_USER_CONTENT_FILTER_STORE(store),
                                        app::own_schemes_only_rules_name().c_str(), source.get(), nullptr, on_compiled,
                                        nullptr);
}

}  // namespace

void load_page_within_own_schemes(ZirfoWebView* view, const std::string& filter_folder) {
  CompiledRules& rules = compiled_rules();
  if (rules.ready) {
    load_page_now(view, rules.filter.get());
    return;
  }
  rules.waiting.push_back(GRefPtr<ZirfoWebView>::ref(view));
  if (rules.store) return;  // already on its way
  rules.store =
      GRefPtr<WebKitUserContentFilterStore>::adopt(webkit_user_content_filter_store_new(filter_folder.c_str()));
  webkit_user_content_filter_store_load(rules.store.get(), app::own_schemes_only_rules_name().c_str(), nullptr,
                                        on_loaded, nullptr);
}

}  // namespace zirfo::webview
