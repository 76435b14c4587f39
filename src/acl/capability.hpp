#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "acl/manifests.hpp"
#include "common/command_name.hpp"
#include "common/result.hpp"

namespace zirfo::acl {

// Which pages a grant applies to: the host's own (local) pages, or remote pages whose URL
// matches one of the patterns.
struct ExecutionContext {
  bool local = true;
  std::vector<std::string> remote_urls;  // glob patterns; used when !local

  bool operator==(const ExecutionContext&) const = default;
};

// The grant that ties permissions to windows.
struct Capability {
  std::vector<std::string> windows;   // glob patterns over window labels
  std::vector<std::string> webviews;  // glob patterns over webview labels
  ExecutionContext context;
  std::vector<std::string> permissions;  // references: "core:default", "shell:allow-open"
};

// One resolved entry for one command.
struct Grant {
  bool local = true;
  std::string remote_url;  // the URL pattern of a remote grant
  std::vector<std::string> windows;
  std::vector<std::string> webviews;
  std::optional<unsigned> scope_id;

  bool operator==(const Grant&) const = default;
};

// A command ("plugin:window|title") to its grants.
using CommandGrants = std::map<CommandName, std::vector<Grant>>;

// The values a scoped permission allows and denies.
struct ScopeValues {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;
};

struct PermissionTables {
  CommandGrants allowed;
  CommandGrants denied;
  // Scopes by scope id and by plugin name; no permission of this program has one.
  std::map<unsigned, ScopeValues> command_scopes;
  std::map<std::string, ScopeValues, std::less<>> global_scopes;
  bool has_app_manifest = false;
};

// The program's one capability: window "main", local pages, the core defaults and the
// shell plugin's open command.
Capability program_capability();

// The grants of the window's own script, which runs in a script world of its own, out of the
// page's reach, and shows the window in its page's look: the window's theme, background colour
// and show commands, none of which the page has.
Capability window_script_capability();

// Expands the capability's references through the manifests and records one grant per
// allowed or denied command. An unknown reference is an error.
Result<PermissionTables> resolve(const Capability& capability, const std::vector<Manifest>& manifests);

}  // namespace zirfo::acl
