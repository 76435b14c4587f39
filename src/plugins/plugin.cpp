/*
 * Builds the shared error for commands that a plugin lacks.
 */
#include "plugins/plugin.hpp"

namespace zirfo::plugins {

Error command_not_found(std::string_view name) { return Error{"Command " + std::string(name) + " not found"}; }

}  // namespace zirfo::plugins
