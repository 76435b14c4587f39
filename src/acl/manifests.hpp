#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zirfo::acl {

// One named permission of a manifest: the commands of its plugin that it allows or denies.
struct Permission {
  std::string identifier;            // "allow-set-title"
  std::vector<std::string> allowed;  // command names of the plugin ("set_title")
  std::vector<std::string> denied;
};

// A named list of permission references; a member without a key belongs to the set's own
// manifest ("allow-version"), a member with a key to another ("core:path:default").
struct PermissionSet {
  std::string identifier;
  std::vector<std::string> members;
};

// Every permission of one plugin key ("core:window", "shell") and its sets.
struct Manifest {
  std::string key;
  std::vector<Permission> permissions;
  std::vector<PermissionSet> sets;

  // The plugin whose commands this manifest names: "window" for "core:window".
  std::string plugin() const;
  const Permission* permission(std::string_view identifier) const;
  const PermissionSet* set(std::string_view identifier) const;
};

inline constexpr std::string_view kDefaultSet = "default";
// The reserved key of a manifest for application commands; this program has none.
inline constexpr std::string_view kAppManifestKey = "__app-acl__";

// The permission manifests of every plugin key the host knows, in a fixed order.
const std::vector<Manifest>& permission_manifests();

// "allow-" / "deny-" + the command with underscores turned into hyphens.
std::string allow_identifier(std::string_view command);
std::string deny_identifier(std::string_view command);

}  // namespace zirfo::acl
