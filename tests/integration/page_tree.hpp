#pragma once

// The page's element tree as fixtures/page_tree.json pins it, state by state: the one place
// that spells out the page's elements, attributes and classes. Tests that need to know how an
// element is drawn in a state read it from here rather than writing the classes again.

#include <cctype>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/translations.hpp"
#include "config/configuration.hpp"

namespace zirfo::test::page_tree {

namespace detail {

// The language select's options, one for each language the build compiled in, showing its code.
inline void expand_language_options(nlohmann::json& node) {
  if (!node.is_array()) return;
  for (std::size_t child = 2; child < node.size(); ++child) {
    if (node[child] != "@LANGUAGE_OPTIONS@") {
      expand_language_options(node[child]);
      continue;
    }
    nlohmann::json options = nlohmann::json::array();
    for (std::string_view code : app::interface_languages()) {
      std::string shown(code);
      for (char& letter : shown) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
      options.push_back({"option", {{"value", code}}, shown});
    }
    node.erase(child);
    node.insert(node.begin() + static_cast<std::ptrdiff_t>(child), options.begin(), options.end());
    child += options.size() - 1;
  }
}

}  // namespace detail

// The tree under #root in one state ("dark", "light", "light, d calculated"), as
// [tag, attributes, children...] with texts as strings. The fixture writes the product version,
// which the build hands to the page, as @VERSION@, and the language select's options, which
// the build compiles in from po/LINGUAS, as "@LANGUAGE_OPTIONS@".
inline nlohmann::json pinned(const std::string& state) {
  std::ifstream in(std::string(ZIRFO_SOURCE_DIR) + "/tests/integration/fixtures/page_tree.json");
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string placeholder = "@VERSION@";
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
    text.replace(at, placeholder.size(), config::kVersion);
  }
  nlohmann::json tree = nlohmann::json::parse(text).at(state);
  for (auto& node : tree) detail::expand_language_options(node);
  return tree;
}

namespace detail {
inline std::optional<std::string> find_class(const nlohmann::json& node, const std::string& tag,
                                             const std::string& attribute, const std::string& value) {
  if (!node.is_array()) return std::nullopt;  // a text
  const nlohmann::json& attributes = node.at(1);
  if (node.at(0) == tag && attributes.value(attribute, "") == value) return attributes.value("class", "");
  for (std::size_t child = 2; child < node.size(); ++child) {
    if (auto found = find_class(node[child], tag, attribute, value)) return found;
  }
  return std::nullopt;
}
}  // namespace detail

// The class of the first `tag` element whose `attribute` is `value` in a pinned state.
inline std::string class_of(const std::string& state, const std::string& tag, const std::string& attribute,
                            const std::string& value) {
  for (const auto& node : pinned(state)) {
    if (auto found = detail::find_class(node, tag, attribute, value)) return *found;
  }
  throw std::runtime_error("the pinned tree \"" + state + "\" has no " + tag + " with " + attribute + "=" + value);
}

}  // namespace zirfo::test::page_tree
