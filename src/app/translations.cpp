/*
 * Looks up texts in the built-in table and fills in their placeholders.
 */
#include "app/translations.hpp"

#include <algorithm>

namespace zirfo::app {

std::string_view translated(std::string_view language, std::string_view english) {
  const auto table = translation_table();
  const auto found = std::ranges::find_if(
      table, [&](const Translation& entry) { return entry.language == language && entry.english == english; });
  // On a miss the caller's own view comes back, so `english` must outlive the result.
  return found != table.end() ? found->text : english;
}

std::string filled(std::string_view text, std::string_view name, std::string_view value) {
  std::string result(text);
  const std::string placeholder = "{" + std::string(name) + "}";
  // Replaces the first occurrence only; without one the text is unchanged.
  if (const auto at = result.find(placeholder); at != std::string::npos) result.replace(at, placeholder.size(), value);
  return result;
}

}  // namespace zirfo::app
