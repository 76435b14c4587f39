#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zirfo {

// Header fields in the order they are sent or were received.
using Headers = std::vector<std::pair<std::string, std::string>>;

// The value of the first field called `name`; field names compare without regard to ASCII case.
std::optional<std::string> find_header(const Headers& headers, std::string_view name);

// A scheme answer as plain data: what the web view adapter hands to the engine.
struct Response {
  int status = 200;
  Headers headers;
  std::vector<std::uint8_t> body;

  std::optional<std::string> header(std::string_view name) const;
};

}  // namespace zirfo
