// The desktop entry and the AppStream metadata as the build merged them with po/: every
// language the program speaks besides English has its own text for every translated field,
// so that a desktop in that language shows none of the English ones; the metadata lists every
// release of NEWS with its notes, and names screenshots that the project publishes.

#include <glib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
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

// A release as NEWS or the metadata gives it: "VERSION (DATE)" and its notes.
struct Release {
  std::string heading;
  std::vector<std::string> notes;
  bool operator==(const Release&) const = default;
};

struct MetadataReader {
  std::vector<TranslatedElement> elements;
  std::vector<Release> releases;
  std::vector<std::string> screenshot_images;
  std::string* text = nullptr;  // where the characters of the open element go
};

bool inside(GMarkupParseContext* context, const std::string& ancestor) {
  for (const GSList* open = g_markup_parse_context_get_element_stack(context); open; open = open->next) {
    if (ancestor == static_cast<const char*>(open->data)) return true;
  }
  return false;
}

void start_element(GMarkupParseContext* context, const gchar* name, const gchar** attributes, const gchar** values,
                   gpointer data, GError**) {
  auto& reader = *static_cast<MetadataReader*>(data);
  reader.text = nullptr;
  const std::string element = name;
  std::map<std::string, std::string> attribute;
  for (; *attributes; ++attributes, ++values) attribute[*attributes] = *values;
  // The release notes stay in English, as NEWS has them.
  if (inside(context, "releases")) {
    if (element == "release") {
      reader.releases.push_back({attribute["version"] + " (" + attribute["date"] + ")", {}});
    } else if (element == "li" && !reader.releases.empty()) {
      reader.text = &reader.releases.back().notes.emplace_back();
    }
    return;
  }
  if (element == "image" && inside(context, "screenshot")) {
    reader.text = &reader.screenshot_images.emplace_back();
    return;
  }
  if (element != "summary" && element != "p" && element != "li" && element != "caption") return;
  const std::string language = attribute["xml:lang"];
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

class AppStreamMetadata : public ::testing::Test {
 protected:
  void SetUp() override {
    GUniquePtr<char> contents;
    gsize length = 0;
    ASSERT_TRUE(g_file_get_contents(ZIRFO_METAINFO_FILE, out_ptr(contents), &length, nullptr)) << ZIRFO_METAINFO_FILE;
    const GMarkupParser parser{start_element, end_element, characters, nullptr, nullptr};
    const GUniquePtr<GMarkupParseContext> context(
        g_markup_parse_context_new(&parser, G_MARKUP_DEFAULT_FLAGS, &reader, nullptr));
    GUniquePtr<GError> error;
    ASSERT_TRUE(
        g_markup_parse_context_parse(context.get(), contents.get(), static_cast<gssize>(length), out_ptr(error)))
        << error->message;
    ASSERT_TRUE(g_markup_parse_context_end_parse(context.get(), out_ptr(error))) << error->message;
  }

  MetadataReader reader;
};

TEST_F(AppStreamMetadata, EveryLanguageHasTheSummaryAndEveryParagraphItemAndCaption) {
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

// Every release of NEWS, newest first, each with its notes as items: a note's lines joined.
TEST_F(AppStreamMetadata, ListsEveryReleaseOfNewsWithItsNotes) {
  std::vector<Release> news;
  std::ifstream file(ZIRFO_SOURCE_DIR "/NEWS");
  ASSERT_TRUE(file) << "NEWS";
  const std::regex heading(R"(^\d+\.\d+\.\d+ \(\d{4}-\d{2}-\d{2}\)$)");
  for (std::string line; std::getline(file, line);) {
    if (std::regex_match(line, heading)) {
      news.push_back({line, {}});
    } else if (!news.empty() && line.starts_with("- ")) {
      news.back().notes.push_back(line.substr(2));
    } else if (!news.empty() && line.starts_with("  ") && !news.back().notes.empty()) {
      news.back().notes.back() += line;
    }
  }
  ASSERT_FALSE(news.empty());
  for (Release& release : reader.releases) {
    for (std::string& note : release.notes) note = normalized(note);
  }
  for (Release& release : news) {
    for (std::string& note : release.notes) note = normalized(note);
  }
  EXPECT_EQ(reader.releases, news);
}

// Software centres fetch the screenshots from the product's site, where the README says to
// publish docs/screenshots/: each one named is a file there.
TEST_F(AppStreamMetadata, NamesScreenshotsThatThePublishedFolderHolds) {
  const std::string site = "https://brelto.ch/breltozirfo/";
  ASSERT_FALSE(reader.screenshot_images.empty());
  for (const std::string& image : reader.screenshot_images) {
    const std::string url = normalized(image);
    ASSERT_TRUE(url.starts_with(site + "docs/screenshots/")) << url;
    EXPECT_TRUE(g_file_test((ZIRFO_SOURCE_DIR "/" + url.substr(site.size())).c_str(), G_FILE_TEST_IS_REGULAR))
        << url << " names no file of docs/screenshots/";
  }
}

}  // namespace
}  // namespace zirfo::test
