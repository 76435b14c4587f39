#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zirfo::acl {

// Where a request comes from, decided from the URL of the document that sent it.
struct Origin {
  bool local = false;
  std::string url;  // kept for matching remote grants

  bool operator==(const Origin&) const = default;
};

// The host's own pages: the application scheme at its root host, and every other scheme the
// host registers with the web view (the command scheme).
struct LocalSchemes {
  std::string app_scheme;  // "zirfo"
  std::string app_host;    // "localhost"
  std::vector<std::string> other_schemes;
};

Origin classify_origin(std::string_view document_url, const LocalSchemes& local);

}  // namespace zirfo::acl
