#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"
#include "config/window_entry.hpp"

namespace zirfo::config {

// Reads a window description: a JSON object whose keys are window setting names. Every key
// of more than one word is accepted in lower camel case and in hyphenated lower case
// ("minWidth", "min-width"), except "windowClassname", which has only that form;
// "disableInputAccessoryView" is also accepted as "disable_input_accessory_view". An absent
// key keeps its default. Unknown keys, a key given twice (in any of its forms) and values
// of the wrong type are errors.
Result<WindowEntry> parse_window_description(std::string_view json_text);

// Every accepted spelling of every key, in the order the error for an unknown key lists them.
const std::vector<std::string>& accepted_window_keys();

}  // namespace zirfo::config
