/*
 * Copies the address into a terminated string, which g_uri_parse() needs, and drops the parser's
 * reason for a failure.
 */
#include "common/engine_address.hpp"

#include <glib.h>

#include <string>

namespace zirfo {

GUniquePtr<GUri> parse_engine_address(std::string_view address) {
  const std::string text(address);
  return GUniquePtr<GUri>(
      g_uri_parse(text.c_str(), static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_PARSE_RELAXED), nullptr));
}

}  // namespace zirfo
