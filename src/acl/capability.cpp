/*
 * Turns a capability's permission references into two tables of grants, one allowed and one
 * denied, looked up by plugin command. Expansion walks the references through manifests and nested
 * sets into a flat list of permissions. Only when all of them resolve are the grants, built once
 * from the capability's context, filed under each command those permissions name, so an unknown
 * reference ends in an error rather than partly filled tables.
 */
#include "acl/capability.hpp"

#include <algorithm>

namespace zirfo::acl {
namespace {

struct Reference {
  std::string key;
  std::string identifier;
};

// "core:path:default" -> key "core:path", identifier "default"; a member without a key
// belongs to the manifest it is named in.
Reference parse_reference(const std::string& text, const std::string& own_key) {
  // The last colon splits, since keys contain colons themselves: the first would turn
  // "core:path:default" into key "core".
  const auto colon = text.rfind(':');
  if (colon == std::string::npos) return {own_key, text};
  return {text.substr(0, colon), text.substr(colon + 1)};
}

const Manifest* find_manifest(const std::vector<Manifest>& manifests, std::string_view key) {
  auto found = std::find_if(manifests.begin(), manifests.end(), [&](const Manifest& m) { return m.key == key; });
  return found == manifests.end() ? nullptr : &*found;
}

// Both pointers lead into the caller's manifests, which must stay unchanged until the tables are
// filled.
struct ResolvedPermission {
  const Manifest* manifest;
  const Permission* permission;
};

// A set expands to its members, recursively; `depth` stops a set that contains itself.
Status expand(const std::vector<Manifest>& manifests, const Reference& reference, int depth,
              std::vector<ResolvedPermission>& out) {
  constexpr int kMaxSetDepth = 16;
  const std::string name = reference.key + ":" + reference.identifier;
  const Manifest* manifest = find_manifest(manifests, reference.key);
  if (!manifest) return Error{"unknown permission " + name};
  // A permission wins over a set of the same name and is not subject to the depth limit below.
  if (const Permission* permission = manifest->permission(reference.identifier)) {
    out.push_back({manifest, permission});
    return success();
  }
  const PermissionSet* set = manifest->set(reference.identifier);
  if (!set) return Error{"unknown permission " + name};
  // References in the capability start at depth 0, so 16 nested sets expand and a seventeenth is
  // refused.
  if (depth >= kMaxSetDepth) return Error{"permission set " + name + " nests too deep"};
  for (const auto& member : set->members) {
    if (auto status = expand(manifests, parse_reference(member, manifest->key), depth + 1, out); !status) {
      return status;
    }
  }
  return success();
}

std::vector<Grant> grants_of(const Capability& capability) {
  // A local context ignores its remote URLs; a remote one without URLs yields no grants.
  if (capability.context.local) return {Grant{true, {}, capability.windows, capability.webviews, std::nullopt}};
  std::vector<Grant> grants;
  for (const auto& url : capability.context.remote_urls) {
    grants.push_back(Grant{false, url, capability.windows, capability.webviews, std::nullopt});
  }
  return grants;
}

void add_grants(CommandGrants& table, const std::string& plugin, const std::vector<std::string>& commands,
                const std::vector<Grant>& grants) {
  for (const auto& command : commands) {
    auto& entry = table[CommandName(plugin, command)];
    for (const auto& grant : grants) {
      // One command can be reached twice, say through a default set and its own reference; equal
      // grants are stored once.
      if (std::find(entry.begin(), entry.end(), grant) == entry.end()) entry.push_back(grant);
    }
  }
}

}  // namespace

Capability program_capability() {
  return Capability{{"main"}, {}, ExecutionContext{true, {}}, {"core:default", "shell:allow-open"}};
}

Capability window_script_capability() {
  return Capability{
      {"main"},
      {},
      ExecutionContext{true, {}},
      {"core:window:allow-set-theme", "core:window:allow-set-background-color", "core:window:allow-show"}};
}

Result<PermissionTables> resolve(const Capability& capability, const std::vector<Manifest>& manifests) {
  std::vector<ResolvedPermission> permissions;
  for (const auto& reference : capability.permissions) {
    // The empty own key means a reference without a colon, such as "default", is looked up under
    // key "" and, with no such manifest, fails as unknown.
    if (auto status = expand(manifests, parse_reference(reference, ""), 0, permissions); !status) {
      return status.error();
    }
  }
  PermissionTables tables;
  const std::vector<Grant> grants = grants_of(capability);
  for (const auto& [manifest, permission] : permissions) {
    add_grants(tables.allowed, manifest->plugin(), permission->allowed, grants);
    add_grants(tables.denied, manifest->plugin(), permission->denied, grants);
  }
  tables.has_app_manifest = find_manifest(manifests, kAppManifestKey) != nullptr;
  return tables;
}

}  // namespace zirfo::acl
