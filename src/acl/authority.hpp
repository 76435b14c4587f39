#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "acl/capability.hpp"
#include "acl/origin.hpp"
#include "common/command_name.hpp"
#include "common/result.hpp"

namespace zirfo::acl {

// A command as the check sees it.
struct CommandRequest {
  const CommandName& command;
  std::string_view window_label;
  std::string_view webview_label;
  const Origin& origin;
};

// "Command " + name + " not allowed by ACL"
std::string not_allowed_text(std::string_view command);

// The permission tables behind the one lock, held only while one request is looked up.
class Authority {
 public:
  // Empty tables refuse every plugin command.
  Authority() : Authority(PermissionTables{}) {}
  explicit Authority(PermissionTables tables);

  // The grants that let the request through (none for commands that need no check), or the
  // refusal text.
  Result<std::vector<Grant>> check(const CommandRequest& request) const;

 private:
  struct Guarded {
    std::mutex lock;
    PermissionTables tables;
  };
  std::unique_ptr<Guarded> guarded_;  // keeps the authority movable
};

}  // namespace zirfo::acl
