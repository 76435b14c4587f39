// The desktop entry and the AppStream metadata as the build merged them with po/: every
// language the program speaks besides English has its own text for every translated field,
// so that a desktop in that language shows none of the English ones.

#include <glib.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/glib_ptr.hpp"
#include "interface_languages.hpp"

namespace zirfo::test {
namespace {

TEST(DesktopEntry, EveryLanguageHasItsGenericNameCommentAndKeywords) {
  const GUniquePtr<GKeyFile> entry(g_key_file_new());
  GUniquePtr<GError> error;
  ASSERT_TRUE(
      g_key_file_load_from_file(entry.get(), ZIRFO_DESKTOP_ENTRY_FILE, G_KEY_FILE_KEEP_TRANSLATIONS, out_ptr(error)))
      << error->message;
  const std::vector<std::string> languages = translated_languages();
  const auto value = [&](const std::string& key) {
    GUniquePtr<char> text(g_key_file_get_value(entry.get(), G_KEY_FILE_DESKTOP_GROUP, key.c_str(), nullptr));
    return std::string(text ? text.get() : "");
  };
  for (const std::string key : {"GenericName", "Comment", "Keywords"}) {
    const std::string english = value(key);
    ASSERT_NE(english, "") << key;
    for (const std::string& language : languages) {
      const std::string translated = value(key + "[" + language + "]");
      EXPECT_NE(translated, "") << key << " has no " << language << " text";
      EXPECT_NE(translated, english) << key << "[" << language << "] is the English text";
    }
  }
}

// One translatable element of the metadata: its English text and its texts by language,
// which msgfmt writes right after it as elements of the same name with xml:lang.
struct TranslatedElement {
  std::string name;
  std::string english;
  std::map<std::string, std::string> texts;
};

struct MetadataReader {
  std::vector<TranslatedElement> elements;
  std::string* text = nullptr;  // where the characters of the open element go
};

void start_element(GMarkupParseContext*, const gchar* name, const gchar** attributes, const gchar** values,
                   gpointer data, GError**) {
  auto& reader = *static_cast<MetadataReader*>(data);
  reader.text = nullptr;
  const std::string element = name;
  if (element != "summary" && element != "p" && element != "li" && element != "caption") return;
  std::string language;
  for (; *attributes; ++attributes, ++values) {
    if (std::string(*attributes) == "xml:lang") language = *values;
  }
  if (language.empty()) {
    reader.elements.push_back({element, "", {}});
    reader.text = &reader.elements.back().english;
  } else if (!reader.elements.empty() && reader.elements.back().name == element) {
    reader.text = &reader.elements.back().texts[language];
  } else {
    ADD_FAILURE() << "<" << element << " xml:lang=\"" << language << "\"> follows no English <" << element << ">";
  }
}

void end_element(GMarkupParseContext*, const gchar*, gpointer data, GError**) {
  static_cast<MetadataReader*>(data)->text = nullptr;
}

void characters(GMarkupParseContext*, const gchar* text, gsize length, gpointer data, GError**) {
  auto& reader = *static_cast<MetadataReader*>(data);
  if (reader.text) reader.text->append(text, length);
}

// The text with its runs of white space made single spaces, as software centres show it.
std::string normalized(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (!g_ascii_isspace(c)) {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

TEST(AppStreamMetadata, EveryLanguageHasTheSummaryAndEveryParagraphItemAndCaption) {
  GUniquePtr<char> contents;
  gsize length = 0;
  ASSERT_TRUE(g_file_get_contents(ZIRFO_METAINFO_FILE, out_ptr(contents), &length, nullptr)) << ZIRFO_METAINFO_FILE;
  MetadataReader reader;
  const GMarkupParser parser{start_element, end_element, characters, nullptr, nullptr};
  const GUniquePtr<GMarkupParseContext> context(
      g_markup_parse_context_new(&parser, G_MARKUP_DEFAULT_FLAGS, &reader, nullptr));
  GUniquePtr<GError> error;
  ASSERT_TRUE(g_markup_parse_context_parse(context.get(), contents.get(), static_cast<gssize>(length), out_ptr(error)))
      << error->message;
  ASSERT_TRUE(g_markup_parse_context_end_parse(context.get(), out_ptr(error))) << error->message;

  const std::vector<std::string> languages = translated_languages();
  std::map<std::string, int> found;
  for (const TranslatedElement& element : reader.elements) {
    ++found[element.name];
    const std::string english = normalized(element.english);
    for (const std::string& language : languages) {
      const auto text = element.texts.find(language);
      ASSERT_NE(text, element.texts.end())
          << "<" << element.name << "> \"" << english << "\" has no " << language << " text";
      EXPECT_NE(normalized(text->second), "") << element.name << " in " << language;
      EXPECT_NE(normalized(text->second), english) << element.name << " in " << language << " is the English text";
    }
    EXPECT_EQ(element.texts.size(), languages.size()) << "<" << element.name << "> \"" << english << "\"";
  }
  for (const char* name : {"summary", "p", "li", "caption"}) EXPECT_GT(found[name], 0) << "no <" << name << ">";
}

}  // namespace
}  // namespace zirfo::test
