/*
 * Looks fields up by a linear scan; comparing sizes before strncasecmp() keeps a mere prefix such
 * as "Content" from matching "Content-Type".
 */
#include "common/response.hpp"

#include <strings.h>

namespace zirfo {

std::optional<std::string> find_header(const Headers& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  }
  return std::nullopt;
}

std::optional<std::string> Response::header(std::string_view name) const { return find_header(headers, name); }

}  // namespace zirfo
