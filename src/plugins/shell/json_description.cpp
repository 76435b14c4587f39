/*
 * Turns a JSON value into a short phrase for error messages. Scalars show their value, while
 * arrays and objects give only their kind, which keeps the text short.
 */
#include "plugins/shell/json_description.hpp"

#include <nlohmann/json.hpp>

namespace zirfo::plugins::shell {

std::string describe_json_value(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null:
      return "null";
    case Type::boolean:
      return "boolean `" + value.dump() + "`";
    case Type::number_integer:
    case Type::number_unsigned:
      return "integer `" + value.dump() + "`";
    case Type::number_float:
      return "floating point `" + value.dump() + "`";
    case Type::string:
      // dump() supplies the quotes and escapes itself, so none are added here.
      return "string " + value.dump();
    case Type::array:
      return "array";
    case Type::object:
      return "object";
    case Type::binary:
    case Type::discarded:
      break;
  }
  return "bytes";
}

}  // namespace zirfo::plugins::shell
