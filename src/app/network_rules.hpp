#pragma once

#include <string>

// The page needs nothing but the host: its files come from the application scheme and its
// calls go to the command scheme. Every other request a script in it could make (to a server,
// a local file, another scheme) is refused by the engine before it leaves, whatever script
// ever ran in the page.
namespace zirfo::app {

// The engine's content rules for that, in its JSON rule format: everything is blocked, then
// the two schemes of the host are let through again.
const std::string& own_schemes_only_rules();

// The name the compiled rules are kept under, which changes whenever the rules do, so that a
// program that changed its rules never loads the ones an earlier one compiled.
const std::string& own_schemes_only_rules_name();

}  // namespace zirfo::app
