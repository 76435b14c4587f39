#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zirfo::assets {

// The type a response of the application scheme carries, for request path P and its plain
// bytes: ".svg" by extension alone; otherwise a recognised file signature, unless it says
// plain text; otherwise the extension table.
std::string_view mime_type(std::string_view path, std::span<const std::uint8_t> bytes);

// The type that the leading bytes announce, if any signature matches.
std::optional<std::string_view> sniff_mime_type(std::span<const std::uint8_t> bytes);

// The type for the text after the last "." of the path (the whole path when it has none);
// exact, case-sensitive, "text/html" for anything unknown.
std::string_view mime_type_by_extension(std::string_view path);

}  // namespace zirfo::assets
