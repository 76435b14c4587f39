#pragma once

#include <string_view>

#include "common/glib_ptr.hpp"

namespace zirfo {

// Parses an address as the web engine hands it over (a document's or a request's URL):
// already percent-encoded, and read as leniently as the engine reads it, so that a lone "%"
// in a query keeps the rest of the address readable. The asset handler's window origin and
// the permission check's local-or-remote decision both read addresses through this one
// parser, so they never disagree about a page. Null when the text is no address at all.
GUniquePtr<GUri> parse_engine_address(std::string_view address);

// The failure of a scheme request whose URL the web engine could not supply; both of the
// host's schemes fail such a request with it.
inline constexpr std::string_view kMissingUrlError = "Could not get uri.";

}  // namespace zirfo
