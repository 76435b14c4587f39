/*
 * Combines the record's product name and parsed version with compiled-in texts; a version that
 * fails to parse passes its error on.
 */
#include "config/package_info.hpp"

namespace zirfo::config {

Result<PackageInfo> build_package_info(const Configuration& record) {
  auto version = parse_semantic_version(record.version);
  if (!version) return version.error();
  return PackageInfo{record.product_name, std::move(version).value(), kPackageAuthors, kPackageDescription,
                     kPackageName};
}

}  // namespace zirfo::config
