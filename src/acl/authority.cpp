/*
 * Answers whether one command request may run, by finding the command in the permission tables and
 * holding each grant's label patterns and context against the sender. The tables are read under a
 * lock, and matching grants are copied out before it is released.
 */
#include "acl/authority.hpp"

#include <glib.h>

#include <algorithm>

namespace zirfo::acl {
namespace {

bool any_matches(const std::vector<std::string>& patterns, std::string_view label) {
  // GLib needs a null-terminated string, which a view does not promise.
  const std::string text(label);
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& pattern) { return g_pattern_match_simple(pattern.c_str(), text.c_str()); });
}

// The two kinds never mix: a remote grant does not serve a local page even when its pattern fits
// the URL.
bool context_matches(const Grant& grant, const Origin& origin) {
  if (grant.local) return origin.local;
  return !origin.local && g_pattern_match_simple(grant.remote_url.c_str(), origin.url.c_str());
}

}  // namespace

std::string not_allowed_text(std::string_view command) {
  return "Command " + std::string(command) + " not allowed by ACL";
}

Authority::Authority(PermissionTables tables) : guarded_(std::make_unique<Guarded>()) {
  guarded_->tables = std::move(tables);
}

Result<std::vector<Grant>> Authority::check(const CommandRequest& request) const {
  std::vector<Grant> selected;
  {
    std::lock_guard hold(guarded_->lock);
    const PermissionTables& tables = guarded_->tables;
    // This empty list is a success meaning "no check needed", unlike the empty list that becomes
    // an error below.
    if (!request.command.is_plugin_command() && !tables.has_app_manifest) return selected;
    // Only the key counts here, so a denied entry refuses the command for every window and origin.
    if (tables.denied.find(request.command) == tables.denied.end()) {
      if (auto allowed = tables.allowed.find(request.command); allowed != tables.allowed.end()) {
        for (const Grant& grant : allowed->second) {
          const bool labels_match =
              any_matches(grant.webviews, request.webview_label) || any_matches(grant.windows, request.window_label);
          // One matching label is enough, but the context must match too.
          if (context_matches(grant, request.origin) && labels_match) selected.push_back(grant);
        }
      }
    }
  }
  if (selected.empty()) return Error{not_allowed_text(request.command.text())};
  return selected;
}

}  // namespace zirfo::acl
