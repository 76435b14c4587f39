#pragma once

#include <string>
#include <string_view>

#include "common/result.hpp"
#include "config/configuration.hpp"
#include "config/semantic_version.hpp"

namespace zirfo::config {

inline constexpr const char* kPackageAuthors = "you";
inline constexpr const char* kPackageDescription = "A desktop calculator for the rule of three";
inline constexpr const char* kPackageName = "app";

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string package_name;
};

// The package information of the record; fails when its version is not a semantic version.
Result<PackageInfo> build_package_info(const Configuration& record);

}  // namespace zirfo::config
