#include "webview/network_block.hpp"

#include <algorithm>
#include <iostream>
#include <vector>

#include "app/network_rules.hpp"
#include "webview/webkit_ptr.hpp"

namespace zirfo::webview {
namespace {

// A view that waits for the rules, and whether its page loads once they are in place.
struct WaitingView {
  GRefPtr<ZirfoWebView> view;
  bool load_page = false;
};

// One filter for every view of the process, made once.
struct CompiledRules {
  GRefPtr<WebKitUserContentFilterStore> store;
  GUniquePtr<WebKitUserContentFilter> filter;
  bool ready = false;  // the filter, or the failure to make one, is there
  std::vector<WaitingView> waiting{};
};

CompiledRules& compiled_rules() {
  static CompiledRules rules;
  return rules;
}

void add_filter(ZirfoWebView* view, WebKitUserContentFilter* filter) {
  // The manager takes a reference of its own.
  if (filter)
    webkit_user_content_manager_add_filter(webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(view)), filter);
}

void load_page_now(ZirfoWebView* view) { webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), page_url(view).c_str()); }

void rules_ready(WebKitUserContentFilter* filter) {
  CompiledRules& rules = compiled_rules();
  rules.filter.reset(filter);
  rules.ready = true;
  for (const WaitingView& waiting : std::exchange(rules.waiting, {})) {
    // A window closed while the rules were being made has no page left.
    if (gtk_widget_in_destruction(GTK_WIDGET(waiting.view.get()))) continue;
    add_filter(waiting.view.get(), rules.filter.get());
    if (waiting.load_page) load_page_now(waiting.view.get());
  }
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

void keep_to_own_schemes(ZirfoWebView* view, const std::string& filter_folder) {
  CompiledRules& rules = compiled_rules();
  if (rules.ready) {
    add_filter(view, rules.filter.get());
    return;
  }
  rules.waiting.push_back({GRefPtr<ZirfoWebView>::ref(view)});
  if (rules.store) return;  // already on their way
  rules.store =
      GRefPtr<WebKitUserContentFilterStore>::adopt(webkit_user_content_filter_store_new(filter_folder.c_str()));
  webkit_user_content_filter_store_load(rules.store.get(), app::own_schemes_only_rules_name().c_str(), nullptr,
                                        on_loaded, nullptr);
}

void load_page_within_own_schemes(ZirfoWebView* view) {
  CompiledRules& rules = compiled_rules();
  const auto waiting = std::ranges::find(rules.waiting, view, [](const WaitingView& w) { return w.view.get(); });
  if (waiting == rules.waiting.end()) {
    load_page_now(view);
  } else {
    waiting->load_page = true;
  }
}

}  // namespace zirfo::webview
