#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace zirfo::plugins::shell {

// How a mismatch names the value it got: "integer `5`", "string \"x\"", "array", "null".
std::string describe_json_value(const nlohmann::json& value);

}  // namespace zirfo::plugins::shell
