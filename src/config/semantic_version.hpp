#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace zirfo::config {

// A version in the semantic-versioning form MAJOR.MINOR.PATCH[-PRE.RELEASE][+BUILD.PART].
struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers after "-"
  std::vector<std::string> build;        // dot-separated identifiers after "+"

  bool operator==(const SemanticVersion&) const = default;
};

// Parses strictly: no leading "v", no leading zeros in numbers, no empty identifiers.
Result<SemanticVersion> parse_semantic_version(std::string_view text);

std::string to_string(const SemanticVersion& version);

}  // namespace zirfo::config
