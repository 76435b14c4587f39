/*
 * Checks the media type chosen from a path and the leading bytes of its body. The cases show an
 * order of precedence: a path ending in ".svg" decides alone, then a recognised signature in the
 * bytes, then the extension, and finally text/html. Most tests pass tables of cases to
 * expect_types, which compares each result with the expected type. Signature tests use an
 * extension of a different type, so that a signature that is not recognised shows up as that
 * extension's type.
 */
#include "assets/mime_type.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace zirfo::assets {
namespace {

using namespace std::string_literals;

// The span only borrows the characters, so the text must outlive its use. Viewing them as unsigned
// bytes lets values such as 0x89 compare as written.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The path and type are views and rely on string literals here. The body is an owning string
// because many bodies are concatenated or contain NUL bytes.
struct Case {
  std::string_view path;
  std::string body;
  std::string_view type;
};

void expect_types(const std::vector<Case>& cases) {
  for (const auto& [path, body, type] : cases) {
    EXPECT_EQ(mime_type(path, bytes_of(body)), type) << path << " / " << body;
  }
}

// None of these bodies carries a signature, so the extension alone decides. An unlisted extension
// gives text/html, not application/octet-stream, which belongs to ".bin".
TEST(MimeType, FallsBackToTheExactExtensionTable) {
  expect_types({
      {"data.bin", "plain", "application/octet-stream"},
      {"assets/index-BH4ujeMQ.css", ":root{}", "text/css"},
      {"a.less", "", "text/css"},
      {"a.sass", "", "text/css"},
      {"a.styl", "", "text/css"},
      {"a.csv", "1,2", "text/csv"},
      {"a.html", "no markup", "text/html"},
      {"favicon.ico", "", "image/vnd.microsoft.icon"},
      {"assets/index-D1oxfW9g.js", "const a = 1;", "text/javascript"},
      {"a.mjs", "export {}", "text/javascript"},
      {"a.json", "{}", "application/json"},
      {"a.jsonld", "{}", "application/ld+json"},
      {"a.mp4", "", "video/mp4"},
      {"a.rtf", "", "application/rtf"},
      {"a.txt", "hello", "text/plain"},
      // Anything else, including another case or a name without a dot.
      {"a.CSS", "", "text/html"},
      {"a.Js", "", "text/html"},
      {"archive.tar.gz", "", "text/html"},
      {"README", "text", "text/html"},
      {"v1.2/script", "", "text/html"},
      {"a.", "", "text/html"},
  });
}

// The second and third bodies would give text/html and image/png under another extension, which
// shows that the bytes are not consulted for ".svg".
TEST(MimeType, SvgPathsAreTypedByTheirExtensionAlone) {
  expect_types({
      {"favicon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>", "image/svg+xml"},
      {"missing.svg", "<!doctype html><html></html>", "image/svg+xml"},
      {"image.svg", "\x89PNG\r\n\x1A\n....", "image/svg+xml"},
      {".svg", "", "image/svg+xml"},
      // Case-sensitive: ".SVG" is no ".svg", so the bytes are examined.
      {"FAVICON.SVG", "<!doctype html><html></html>", "text/html"},
      {"FAVICON.SVG", "<svg></svg>", "text/html"},
  });
}

TEST(MimeType, RecognisesHtmlByItsOpeningAfterWhiteSpace) {
  // Each opening is tried as written and in lower case, since letter case must not matter. For
  // "<B", the text "<b>" is HTML, but "<bx>" is left to the extension because neither a space nor
  // ">" follows the opening.
  for (std::string_view opening : {"<!DOCTYPE HTML", "<HTML", "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT",
                                   "<TABLE", "<A", "<STYLE", "<TITLE", "<B", "<BODY", "<BR", "<P", "<!--"}) {
    std::string lower(opening);
    // std::tolower requires a value representable as unsigned char, hence the inner cast.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    expect_types({
        {"a.js", std::string(opening) + ">", "text/html"},
        {"a.js", lower + " rest", "text/html"},
        {"a.js", " \t\n\f\r" + lower + ">", "text/html"},
        // Anything else after the opening, or nothing at all, is not HTML.
        {"a.js", std::string(opening), "text/javascript"},
        {"a.js", lower + "x>", "text/javascript"},
        {"a.js", lower + "\n", "text/javascript"},
    });
  }
  expect_types({
      {"index.css", "<!doctype html>\n<html lang=\"en\">", "text/html"},
      {"a.js", "<Html>", "text/html"},
      {"a.js", "<pre>", "text/javascript"},
      {"a.js", "<br/>", "text/javascript"},
      {"a.js", "\v<html>", "text/javascript"},  // vertical tab is no leading white space
      {"a.js", "x<html>", "text/javascript"},
  });
}

// White space and a byte order mark may precede the XML declaration, whose letter case counts. An
// interpreter line must start at the first byte and have at least one byte after "#!", so "#!"
// alone falls back to text/css.
TEST(MimeType, RecognisesXmlDeclarationsAndInterpreterLines) {
  expect_types({
      {"a.js", "<?xml version=\"1.0\"?>", "text/xml"},
      {"a.js", "\n  <?xml version=\"1.0\"?>", "text/xml"},
      {"a.js", "\xEF\xBB\xBF<?xml version=\"1.0\"?>", "text/xml"},
      {"a.js", "\xEF\xBB\xBF\n<?xml version=\"1.0\"?>", "text/xml"},
      {"a.js", "<?XML version=\"1.0\"?>", "text/javascript"},
      {"a.css", "#!/bin/sh\necho hi\n", "text/x-shellscript"},
      {"a.css", "#!x", "text/x-shellscript"},
      {"a.css", "#!", "text/css"},
      {"a.css", " #!/bin/sh", "text/css"},
  });
}

// An ELF identification (word size and byte order given) and its file kind at offset 16.
std::string elf_header(std::string_view word_size_and_order, const std::string& kind) {
  // The pieces before kind make 16 bytes: 4 + 2 + 1 + 9. The octal escape ends after three digits,
  // whereas a hexadecimal one would also take the following "E" as a digit.
  return "\177ELF" + std::string(word_size_and_order) + "\x01" + std::string(9, '\0') + kind;
}

TEST(MimeType, RecognisesBinaryFormatsByTheirLeadingBytes) {
  // The "00" is a separate literal because "\000" would be read as a single octal escape.
  const std::string tar_header = std::string(257, '\0') + "ustar\0"s + "00";
  // The s suffix keeps bytes after an embedded NUL, which a plain literal would lose on conversion
  // to a string. In the ELF rows the kind follows the stated byte order: 02 00 is 2 in
  // little-endian, and 00 01 is 1 in big-endian.
  expect_types({
      {"a.txt", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, "image/png"},
      {"a.txt", "\xFF\xD8\xFF\xE0\0\x10JFIF"s, "image/jpeg"},
      {"a.txt", "GIF89a\x01\0\x01\0"s, "image/gif"},
      {"a.txt", "RIFF\x24\0\0\0WEBPVP8 "s, "image/webp"},
      {"a.txt", "RIFF\x24\0\0\0WAVEfmt "s, "audio/x-wav"},
      {"a.txt", "RIFF\x24\0\0\0AVI LIST"s, "video/x-msvideo"},
      {"a.txt", "RIFF\x24\0\0\0"s, "text/plain"},
      {"a.txt", "\0\0\x01\0\x01\0"s, "image/vnd.microsoft.icon"},
      {"a.txt", "\0\0\0\034ftypavif"s, "image/avif"},
      {"a.txt", "\0\0\0\030ftypmp42"s, "video/mp4"},
      {"a.txt", "ID3\x04\0"s, "audio/mpeg"},
      {"a.txt", "OggS\0\x02"s, "audio/ogg"},
      {"a.txt", "#!AMR\n"s, "audio/amr"},
      {"a.txt", "\x1A\x45\xDF\xA3\x01"s, "video/webm"},
      {"a.txt", "%PDF-1.7\n", "application/pdf"},
      {"a.txt", "PK\x03\x04\x14\0"s, "application/zip"},
      {"a.txt", "PK\x03\x04"s + std::string(26, '\0') + "mimetypeapplication/epub+zip", "application/epub+zip"},
      {"a.txt", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0"s, "application/x-ole-storage"},
      {"a.txt", "\x1F\x8B\x08\0"s, "application/gzip"},
      {"a.txt", "\x28\xB5\x2F\xFD\x04"s, "application/zstd"},
      {"a.txt", tar_header, "application/x-tar"},
      {"a.txt", "wOF2\0\x01\0\0"s, "font/woff2"},
      {"a.txt", "\0\x01\0\0\0\x0C"s, "font/ttf"},
      {"a.txt", elf_header("\x02\x01", "\x02\0"s), "application/x-executable"},
      {"a.txt", elf_header("\x02\x01", "\x03\0"s), "application/x-sharedlib"},
      {"a.txt", elf_header("\x01\x02", "\0\x01"s), "application/x-object"},
      {"a.txt", "\177ELF", "application/x-elf"},
      {"a.txt", "MZ\x90\0"s, "application/vnd.microsoft.portable-executable"},
      {"a.txt", "\0asm\x01\0\0\0"s, "application/wasm"},
      // Cut short before the mark: no signature.
      {"a.txt", "\x89PNG"s, "text/plain"},
      {"a.txt", "", "text/plain"},
  });
}

// Sniffing takes no path, so the absence of a signature is visible as nullopt instead of being
// covered by an extension.
TEST(SniffMimeType, FindsNothingInPlainText) {
  for (std::string_view text : {"", "hello", "const a = 1;", ":root { color: red }", "{\"a\": 1}"}) {
    EXPECT_EQ(sniff_mime_type(bytes_of(text)), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace zirfo::assets
