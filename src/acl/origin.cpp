#include "acl/origin.hpp"

#include <glib.h>

#include <algorithm>

#include "common/engine_address.hpp"

namespace zirfo::acl {

Origin classify_origin(std::string_view document_url, const LocalSchemes& local) {
  Origin origin{false, std::string(document_url)};
  const GUniquePtr<GUri> parsed = parse_engine_address(document_url);
  if (!parsed) return origin;
  const char* scheme = g_uri_get_scheme(parsed.get());
  const char* host = g_uri_get_host(parsed.get());
  auto is = [&](const std::string& expected) { return g_ascii_strcasecmp(scheme, expected.c_str()) == 0; };
  // The application's base URL is its root URL in this build, so "under the base URL" and
  // "application scheme at its host" are one test.
  const bool app_page = is(local.app_scheme) && host && g_ascii_strcasecmp(host, local.app_host.c_str()) == 0;
  origin.local = app_page || std::any_of(local.other_schemes.begin(), local.other_schemes.end(), is);
  return origin;
}

}  // namespace zirfo::acl
