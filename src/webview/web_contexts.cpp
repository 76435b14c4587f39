#include "webview/web_contexts.hpp"

#include <algorithm>
#include <iostream>

#include "config/data_directory.hpp"
#include "webview/asset_scheme.hpp"
#include "webview/command_scheme.hpp"

namespace zirfo::webview {
namespace {

// Website data (the page's localStorage) and cache live in the data directory, cookies in a
// text file there; without one the context keeps nothing.
GRefPtr<WebKitWebContext> create_web_context(const app::Application& application,
                                             std::optional<config::WebsiteDataPaths> paths) {
  // A folder the engine cannot use would silently lose the preferences: say so, keep them in
  // memory for this run.
  if (const Status prepared = paths ? config::prepare_data_directory(paths->directory) : success(); !prepared) {
    std::cerr << config::unusable_data_directory_message(paths->directory, prepared.error().message) << std::endl;
    paths.reset();
  }
  auto data_manager = GRefPtr<WebKitWebsiteDataManager>::adopt(
      paths ? webkit_website_data_manager_new("base-data-directory", paths->directory.c_str(), "base-cache-directory",
                                              paths->directory.c_str(), nullptr)
            : webkit_website_data_manager_new_ephemeral());
  auto web_context =
      GRefPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(data_manager.get()));
  // One page, loaded once from memory and never navigated away from: no page cache and the
  // smallest memory cache will do.
  webkit_web_context_set_cache_model(web_context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  if (paths) {
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(data_manager.get()),
                                                 paths->cookie_file.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_TEXT);
  }

  register_asset_scheme(web_context.get(), application.context());
  register_command_scheme(web_context.get(), application);
  return web_context;
}

}  // namespace

WebKitWebContext* WebContexts::for_entry(const config::WindowEntry& entry) {
  auto paths = config::website_data_paths(entry, application_.context().config.identifier, g_get_user_data_dir());
  std::optional<std::string> data_directory;
  if (paths) data_directory = paths->directory;
  // Two data managers on one folder would overwrite each other's storage.
  auto made = std::ranges::find(made_, data_directory, &Made::data_directory);
  if (made == made_.end()) {
    made_.push_back({data_directory, create_web_context(application_, std::move(paths))});
    made = std::prev(made_.end());
  }
  return made->context.get();
}

}  // namespace zirfo::webview
