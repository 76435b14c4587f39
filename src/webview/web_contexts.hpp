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

  // The context for a window of `entry`, with both of the host's schemes registered on it.
  WebKitWebContext* for_entry(const config::WindowEntry& entry);

 private:
  struct Made {
    std::optional<std::string> data_directory;  // none: incognito
    GRefPtr<WebKitWebContext> context;
  };

  const app::Application& application_;
  std::vector<Made> made_{};
};

}  // namespace zirfo::webview
