// The package's copyright file names every npm package whose code the executable carries,
// under the licence that package declares: the page's run-time dependencies, and Tailwind CSS,
// whose styles the page's stylesheet holds.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace zirfo::test {
namespace {

const std::string kPage = std::string(ZIRFO_SOURCE_DIR) + "/page";

nlohmann::json read_json(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// The licence of each npm package's paragraph ("Files: page/node_modules/NAME/*"), by NAME.
std::map<std::string, std::string> npm_paragraphs() {
  std::ifstream in(std::string(ZIRFO_SOURCE_DIR) + "/data/copyright");
  std::map<std::string, std::string> licences;
  const std::string prefix = "Files: page/node_modules/";
  std::string package;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() + 2) {
      package = line.substr(prefix.size(), line.size() - prefix.size() - 2);  // without "/*"
    } else if (line.rfind("License: ", 0) == 0 && !package.empty()) {
      licences[package] = line.substr(9);
      package.clear();
    }
  }
  return licences;
}

TEST(Copyright, NamesEveryNpmPackageThePageCarriesUnderItsDeclaredLicence) {
  const auto paragraphs = npm_paragraphs();
  const auto page_package = read_json(kPage + "/package.json");
  for (const auto& dependency : page_package.at("dependencies").items()) {
    EXPECT_TRUE(paragraphs.contains(dependency.key())) << dependency.key() << " has no paragraph in data/copyright";
  }
  EXPECT_TRUE(paragraphs.contains("tailwindcss"));
  // The copyright format's name for the MIT licence is Expat.
  const std::map<std::string, std::string> format_names = {{"MIT", "Expat"}};
  for (const auto& [name, licence] : paragraphs) {
    const std::string declared = read_json(kPage + "/node_modules/" + name + "/package.json").at("license");
    const auto known = format_names.find(declared);
    EXPECT_EQ(licence, known == format_names.end() ? declared : known->second) << name;
  }
}

}  // namespace
}  // namespace zirfo::test
