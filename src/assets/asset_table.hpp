#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zirfo::assets {

// One page file as the build embedded it: its absolute key ("/index.html") and the
// complete Brotli stream of its plain bytes.
struct AssetEntry {
  std::string_view key;
  std::span<const std::uint8_t> compressed;
};

using AssetTable = std::span<const AssetEntry>;

// Generated at build time from the page build (tools/embed_page.cpp).
AssetTable embedded_assets();
// One "'sha256-…'" source expression per script asset, kept for a content security policy.
std::span<const std::string_view> embedded_script_hashes();

}  // namespace zirfo::assets
