#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_table.hpp"
#include "common/response.hpp"
#include "common/result.hpp"

namespace zirfo::assets {

// The application scheme: the page's origin is kAppRootUrl, so every absolute path the
// page names resolves against it. The name keys the page's localStorage: never rename it.
inline constexpr std::string_view kAppScheme = "zirfo";
inline constexpr std::string_view kAppRootUrl = "zirfo://localhost";

// Request URL to request path P (query and fragment dropped, root prefix dropped,
// one trailing "/" dropped, percent-decoded, "index.html" when empty, one leading "/" dropped).
// A URL under another host of the scheme gives "index.html".
std::string request_path(std::string_view url, std::string_view root_url = kAppRootUrl);

// The plain bytes of one complete Brotli stream, decoded into a fresh buffer, or nothing when
// the stream is damaged, cut short or followed by stray bytes.
std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> compressed);

struct FoundAsset {
  std::string key;  // the candidate key that was served
  std::vector<std::uint8_t> bytes;
};

// The fallback chain P, P.html, P/index.html, index.html; a damaged entry counts as absent.
// Fails with "asset not found: " + P.
Result<FoundAsset> resolve(AssetTable table, std::string_view path);

// "scheme://host[:port]" of a URL, or "null" for a URL without host and for data URLs.
std::string window_origin(std::string_view url);

// One request of the application scheme, answered from the table: 200 with the plain bytes,
// or 500 with the error text. Method, request headers and body never change the answer.
Response handle_request(AssetTable table, std::string_view url, std::string_view origin);

// A request as the web engine hands it over: answered by handle_request(), or, without a URL,
// failed with kMissingUrlError (common/engine_address.hpp) before it reaches the handler.
Result<Response> answer_request(AssetTable table, std::optional<std::string_view> url, std::string_view origin);

}  // namespace zirfo::assets
