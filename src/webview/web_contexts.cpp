#include "webview/web_contexts.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "config/data_directory.hpp"
#include "webview/asset_scheme.hpp"
#include "webview/command_scheme.hpp"

namespace zirfo::webview {
namespace {

// The folder the engine keeps the website data in for this run: the data folder, or a copy of
// its stored preferences where it cannot be written in, so that they are still shown; none when
// there is nothing to use. Damaged stores are moved aside first. Each fault is one line.
std::optional<config::WebsiteDataPaths> paths_for_this_run(const config::WebsiteDataPaths& paths,
                                                           std::optional<std::string>& temporary) {
  const Status writable = config::prepare_data_directory(paths.directory);
  if (writable) {
    for (const auto& line : config::set_aside_damaged_stores(paths.directory)) std::cerr << line << std::endl;
    return paths;
  }
  std::error_code error;
  auto copy = std::filesystem::is_directory(paths.directory, error) ? config::copy_for_this_run(paths.directory)
                                                                    : Result<std::string>(writable.error());
  if (!copy) {
    std::cerr << config::unusable_data_directory_message(paths.directory, writable.error().message) << std::endl;
    return std::nullopt;
  }
  std::cerr << config::read_only_data_directory_message(paths.directory, writable.error().message) << std::endl;
  temporary = *copy;
  return config::WebsiteDataPaths{*copy, (std::filesystem::path(*copy) / config::kCookieFileName).string()};
}

// Website data (the page's localStorage) and cache live in the data directory, cookies in a
// text file there; without one the context keeps nothing.
GRefPtr<WebKitWebContext> create_web_context(const app::Application& application,
                                             std::optional<config::WebsiteDataPaths> paths) {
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
  const std::string user_data =
      config::user_base_directory(g_getenv("XDG_DATA_HOME"), g_get_home_dir(), ".local/share");
  auto paths = config::website_data_paths(entry, application_.context().config.identifier, user_data);
  std::optional<std::string> data_directory;
  if (paths) data_directory = paths->directory;
  // Two data managers on one folder would overwrite each other's storage.
  auto made = std::ranges::find(made_, data_directory, &Made::data_directory);
  if (made == made_.end()) {
    std::optional<std::string> temporary;
    if (paths) paths = paths_for_this_run(*paths, temporary);
    // Only a data folder the engine writes in can fail it later; any other was said at the start.
    std::optional<std::string> written = paths && !temporary ? std::optional(paths->directory) : std::nullopt;
    made_.push_back({data_directory, written, temporary, create_web_context(application_, std::move(paths))});
    made = std::prev(made_.end());
  }
  return made->context.get();
}

void WebContexts::say_if_changes_may_be_lost() const {
  for (const Made& made : made_) {
    if (!made.written) continue;
    if (const Status writable = config::prepare_data_directory(*made.written); !writable) {
      std::cerr << "Preferences changed in this run may be lost: cannot write in the data folder " << *made.written
                << ": " << writable.error().message << std::endl;
    }
  }
}

WebContexts::~WebContexts() {
  for (const Made& made : made_) {
    std::error_code ignored;
    if (made.temporary) std::filesystem::remove_all(*made.temporary, ignored);
  }
}

}  // namespace zirfo::webview
