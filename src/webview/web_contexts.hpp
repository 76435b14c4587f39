#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "common/glib_ptr.hpp"

namespace zirfo::webview {

// The application's web contexts, made as windows ask for them. Windows whose entries keep
// their website data in the same place share one context, so the shipped configuration runs
// one; an incognito entry's context keeps nothing. The application must outlive them.
class WebContexts {
 public:
  explicit WebContexts(const app::Application& application) : application_(application) {}
  ~WebContexts();
  WebContexts(const WebContexts&) = delete;
  WebContexts& operator=(const WebContexts&) = delete;
  WebContexts(WebContexts&&) = default;

  // The context for a window of `entry`, with both of the host's schemes registered on it.
  WebKitWebContext* for_entry(const config::WindowEntry& entry);

  // Says once on standard error where a data folder can no longer be written in at the end of
  // the run (a disk that filled up meanwhile), as the engine loses such writes unseen.
  void say_if_changes_may_be_lost() const;

 private:
  struct Made {
    std::optional<std::string> data_directory;  // none: incognito
    std::optional<std::string> written;         // the data folder, where the engine writes in it
    std::optional<std::string> temporary;       // the copy used in its place for this run
    GRefPtr<WebKitWebContext> context;
  };

  const app::Application& application_;
  std::vector<Made> made_{};
};

}  // namespace zirfo::webview
