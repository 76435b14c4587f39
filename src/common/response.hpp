#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zirfo {

// A scheme answer as plain data: what the web view adapter hands to the engine.
struct Response {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // in the order they are sent
  std::vector<std::uint8_t> body;

  std::optional<std::string> header(std::string_view name) const;
};

}  // namespace zirfo
