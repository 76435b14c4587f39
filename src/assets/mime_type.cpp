/*
 * Chooses a media type from a body's leading bytes and, when these tell nothing, from the text
 * after the last dot of its path. Sniffing tries the signature table from top to bottom, then HTML
 * openings, then an XML declaration, then an interpreter line, and the first match wins, so the
 * order of both the table and the checks decides the result. Paths ending in ".svg" skip sniffing
 * altogether. The code keeps no state, and the views it returns point at string literals, so they
 * outlive the body and path passed in.
 */
#include "assets/mime_type.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace zirfo::assets {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kTextPlain = "text/plain";
constexpr std::string_view kTextHtml = "text/html";
constexpr std::string_view kTextXml = "text/xml";
constexpr std::string_view kShellScript = "text/x-shellscript";

struct Extension {
  std::string_view extension;
  std::string_view type;
};

// Extensions stand without their dot and are compared byte for byte: "css" matches, while "CSS"
// matches nothing and gets the default of mime_type_by_extension().
constexpr Extension kExtensions[] = {
    {"bin", "application/octet-stream"},
    {"css", "text/css"},
    {"less", "text/css"},
    {"sass", "text/css"},
    {"styl", "text/css"},
    {"csv", "text/csv"},
    {"html", kTextHtml},
    {"ico", "image/vnd.microsoft.icon"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"mp4", "video/mp4"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"txt", kTextPlain},
};

// Bytes expected at an offset from the start of the body.
struct Mark {
  // Counted from zero. The tar mark, five bytes at 257, therefore needs a body of at least 262
  // bytes.
  std::size_t offset = 0;
  // Written with the sv suffix in the table, because many marks contain NUL bytes: a view made
  // from a plain C string would end at the first one, leaving "\x00\x00\x01\x00" empty and so
  // matching every body.
  std::string_view bytes;
};

// A binary format, recognised when all of its marks are present. More specific entries come
// before the general ones that share their first mark (EPUB before ZIP, ELF kinds before ELF).
struct Signature {
  std::string_view type;
  Mark first;
  Mark second;  // empty bytes: nothing more to check
};

// clang-format off
constexpr Signature kSignatures[] = {
    // Images
    {"image/png", {0, "\x89PNG\r\n\x1A\n"sv}, {}},
    {"image/jpeg", {0, "\xFF\xD8\xFF"sv}, {}},
    {"image/gif", {0, "GIF87a"sv}, {}},
    {"image/gif", {0, "GIF89a"sv}, {}},
    {"image/webp", {0, "RIFF"sv}, {8, "WEBP"sv}},
    {"image/bmp", {0, "BM"sv}, {6, "\x00\x00\x00\x00"sv}},
    {"image/vnd.microsoft.icon", {0, "\x00\x00\x01\x00"sv}, {}},
    {"image/tiff", {0, "II*\x00"sv}, {}},
    {"image/tiff", {0, "MM\x00*"sv}, {}},
    {"image/avif", {4, "ftypavif"sv}, {}},
    {"image/avif", {4, "ftypavis"sv}, {}},
    {"image/heic", {4, "ftypheic"sv}, {}},
    {"image/heic", {4, "ftypheix"sv}, {}},
    {"image/heif", {4, "ftypmif1"sv}, {}},
    {"image/jxl", {0, "\xFF\x0A"sv}, {}},
    {"image/jxl", {0, "\x00\x00\x00\x0C" "JXL \r\n\x87\n"sv}, {}},
    {"image/jp2", {0, "\x00\x00\x00\x0C" "jP  \r\n\x87\n"sv}, {}},
    {"image/vnd.adobe.photoshop", {0, "8BPS"sv}, {}},
    // Audio
    {"audio/mpeg", {0, "ID3"sv}, {}},
    {"audio/mpeg", {0, "\xFF\xFB"sv}, {}},
    {"audio/mpeg", {0, "\xFF\xF3"sv}, {}},
    {"audio/mpeg", {0, "\xFF\xF2"sv}, {}},
    {"audio/aac", {0, "\xFF\xF1"sv}, {}},
    {"audio/aac", {0, "\xFF\xF9"sv}, {}},
    {"audio/flac", {0, "fLaC"sv}, {}},
    {"audio/ogg", {0, "OggS"sv}, {}},
    {"audio/x-wav", {0, "RIFF"sv}, {8, "WAVE"sv}},
    {"audio/aiff", {0, "FORM"sv}, {8, "AIFF"sv}},
    {"audio/midi", {0, "MThd"sv}, {}},
    {"audio/amr", {0, "#!AMR"sv}, {}},
    {"audio/x-m4a", {4, "ftypM4A "sv}, {}},
    // Video
    {"video/mp4", {4, "ftypisom"sv}, {}},
    {"video/mp4", {4, "ftypiso2"sv}, {}},
    {"video/mp4", {4, "ftypmp41"sv}, {}},
    {"video/mp4", {4, "ftypmp42"sv}, {}},
    {"video/mp4", {4, "ftypavc1"sv}, {}},
    {"video/mp4", {4, "ftypdash"sv}, {}},
    {"video/x-m4v", {4, "ftypM4V "sv}, {}},
    {"video/quicktime", {4, "ftypqt  "sv}, {}},
    {"video/3gpp", {4, "ftyp3gp"sv}, {}},
    {"video/webm", {0, "\x1A\x45\xDF\xA3"sv}, {}},
    {"video/x-msvideo", {0, "RIFF"sv}, {8, "AVI "sv}},
    {"video/x-flv", {0, "FLV\x01"sv}, {}},
    {"video/mpeg", {0, "\x00\x00\x01\xBA"sv}, {}},
    {"video/mpeg", {0, "\x00\x00\x01\xB3"sv}, {}},
    // Office documents and e-books (ZIP and compound-file containers first)
    {"application/epub+zip", {0, "PK\x03\x04"sv}, {30, "mimetypeapplication/epub+zip"sv}},
    {"application/vnd.oasis.opendocument.text", {0, "PK\x03\x04"sv},
     {30, "mimetypeapplication/vnd.oasis.opendocument.text"sv}},
    {"application/vnd.oasis.opendocument.spreadsheet", {0, "PK\x03\x04"sv},
     {30, "mimetypeapplication/vnd.oasis.opendocument.spreadsheet"sv}},
    {"application/vnd.oasis.opendocument.presentation", {0, "PK\x03\x04"sv},
     {30, "mimetypeapplication/vnd.oasis.opendocument.presentation"sv}},
    {"application/x-ole-storage", {0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv}, {}},
    {"application/x-mobipocket-ebook", {60, "BOOKMOBI"sv}, {}},
    {"application/pdf", {0, "%PDF-"sv}, {}},
    {"application/postscript", {0, "%!PS-Adobe-"sv}, {}},
    {"application/rtf", {0, "{\\rtf"sv}, {}},
    {"application/vnd.sqlite3", {0, "SQLite format 3\x00"sv}, {}},
    // Archives and compressed data
    {"application/zip", {0, "PK\x03\x04"sv}, {}},
    {"application/zip", {0, "PK\x05\x06"sv}, {}},
    {"application/zip", {0, "PK\x07\x08"sv}, {}},
    {"application/gzip", {0, "\x1F\x8B\x08"sv}, {}},
    {"application/x-bzip2", {0, "BZh"sv}, {}},
    {"application/x-xz", {0, "\xFD" "7zXZ\x00"sv}, {}},
    {"application/x-7z-compressed", {0, "7z\xBC\xAF\x27\x1C"sv}, {}},
    {"application/vnd.rar", {0, "Rar!\x1A\x07"sv}, {}},
    {"application/zstd", {0, "\x28\xB5\x2F\xFD"sv}, {}},
    {"application/x-lz4", {0, "\x04\x22\x4D\x18"sv}, {}},
    {"application/x-lzip", {0, "LZIP"sv}, {}},
    {"application/x-compress", {0, "\x1F\x9D"sv}, {}},
    {"application/vnd.ms-cab-compressed", {0, "MSCF\x00\x00\x00\x00"sv}, {}},
    {"application/x-rpm", {0, "\xED\xAB\xEE\xDB"sv}, {}},
    {"application/vnd.debian.binary-package", {0, "!<arch>\ndebian"sv}, {}},
    {"application/x-archive", {0, "!<arch>\n"sv}, {}},
    {"application/x-tar", {257, "ustar"sv}, {}},
    {"application/x-iso9660-image", {32769, "CD001"sv}, {}},
    // Fonts
    {"font/woff", {0, "wOFF"sv}, {}},
    {"font/woff2", {0, "wOF2"sv}, {}},
    {"font/ttf", {0, "\x00\x01\x00\x00\x00"sv}, {}},
    {"font/otf", {0, "OTTO"sv}, {}},
    {"font/collection", {0, "ttcf"sv}, {}},
    // Executables and object files: ELF by its file kind (little- or big-endian), then any ELF
    {"application/x-object", {0, "\x7F" "ELF"sv}, {16, "\x01\x00"sv}},
    {"application/x-executable", {0, "\x7F" "ELF"sv}, {16, "\x02\x00"sv}},
    {"application/x-sharedlib", {0, "\x7F" "ELF"sv}, {16, "\x03\x00"sv}},
    {"application/x-core", {0, "\x7F" "ELF"sv}, {16, "\x04\x00"sv}},
    {"application/x-object", {0, "\x7F" "ELF"sv}, {16, "\x00\x01"sv}},
    {"application/x-executable", {0, "\x7F" "ELF"sv}, {16, "\x00\x02"sv}},
    {"application/x-sharedlib", {0, "\x7F" "ELF"sv}, {16, "\x00\x03"sv}},
    {"application/x-core", {0, "\x7F" "ELF"sv}, {16, "\x00\x04"sv}},
    {"application/x-elf", {0, "\x7F" "ELF"sv}, {}},
    {"application/vnd.microsoft.portable-executable", {0, "MZ"sv}, {}},
    {"application/x-mach-binary", {0, "\xFE\xED\xFA\xCE"sv}, {}},
    {"application/x-mach-binary", {0, "\xFE\xED\xFA\xCF"sv}, {}},
    {"application/x-mach-binary", {0, "\xCE\xFA\xED\xFE"sv}, {}},
    {"application/x-mach-binary", {0, "\xCF\xFA\xED\xFE"sv}, {}},
    {"application/java-vm", {0, "\xCA\xFE\xBA\xBE"sv}, {}},
    {"application/wasm", {0, "\x00" "asm"sv}, {}},
    {"application/vnd.android.dex", {0, "dex\n"sv}, {}},
};
// clang-format on

// The openings that mark an HTML document, each to be followed by a space or ">".
constexpr std::array<std::string_view, 17> kHtmlOpenings = {
    "<!DOCTYPE HTML", "<HTML",  "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE", "<A",
    "<STYLE",         "<TITLE", "<B",    "<BODY",   "<BR",     "<P",  "<!--",
};

// U+FEFF encoded as UTF-8. is_xml() drops it before looking for the declaration.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kXmlDeclaration = "<?xml";
constexpr std::string_view kInterpreterLine = "#!";

// An empty mark counts as present, which is how signatures with a single mark pass their second
// test. The offset is clamped to the body's size because substr() throws std::out_of_range beyond
// it: for a 100-byte body the tar offset 257 becomes 100, the rest is empty, and the mark is
// simply absent.
bool has_mark(std::string_view body, const Mark& mark) {
  return mark.bytes.empty() || body.substr(std::min(mark.offset, body.size())).starts_with(mark.bytes);
}

// A fixed set instead of std::isspace(), which depends on the locale, also accepts vertical tab
// and must not be given negative char values.
bool is_html_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Text made up of spaces alone gives an empty view, since the search then stops at the end and
// substr() accepts a position equal to the size.
std::string_view without_leading_space(std::string_view text) {
  const auto first = std::find_if_not(text.begin(), text.end(), is_html_space);
  return text.substr(static_cast<std::size_t>(first - text.begin()));
}

// Changes A to Z and nothing else, so "<", "!" and the bytes of multi-byte UTF-8 characters
// compare exactly.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The size test has to come first: std::equal() is given no end for `text` and would read past a
// text shorter than the prefix.
bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(),
                                                    [](char a, char b) { return ascii_lower(a) == ascii_lower(b); });
}

// The byte after the opening keeps short tags from matching longer names: for "<br>" the entry
// "<B" fails because "r" follows it, and "<BR" matches because ">" does. A body that ends right
// after the opening has no such byte and does not match.
bool is_html(std::string_view body) {
  const std::string_view text = without_leading_space(body);
  return std::any_of(kHtmlOpenings.begin(), kHtmlOpenings.end(), [&](std::string_view opening) {
    return starts_with_ignoring_ascii_case(text, opening) && text.size() > opening.size() &&
           (text[opening.size()] == ' ' || text[opening.size()] == '>');
  });
}

// The byte order mark is removed before the spaces, so it counts only as the very first bytes.
// Unlike the HTML openings, the declaration must match in exact case.
bool is_xml(std::string_view body) {
  if (body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
  return without_leading_space(body).starts_with(kXmlDeclaration);
}

// Asks for at least one byte after "#!". Bodies starting with "#!AMR" never get here, as the
// signature table has already claimed them as audio.
bool is_interpreter_script(std::string_view body) { return body.size() >= 3 && body.starts_with(kInterpreterLine); }

}  // namespace

std::optional<std::string_view> sniff_mime_type(std::span<const std::uint8_t> bytes) {
  const std::string_view body(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A failed second mark moves the search on to later entries that share the first one. An
  // ordinary ZIP file passes the EPUB entry's "PK\x03\x04" but not its mark at offset 30, fails
  // the OpenDocument entries in the same way, and ends at application/zip.
  for (const Signature& signature : kSignatures) {
    if (has_mark(body, signature.first) && has_mark(body, signature.second)) return signature.type;
  }
  if (is_html(body)) return kTextHtml;
  // An XHTML page that opens with "<?xml" is typed here as text/xml, because is_html() looks only
  // at the start of the text and not past the declaration.
  if (is_xml(body)) return kTextXml;
  if (is_interpreter_script(body)) return kShellScript;
  return std::nullopt;
}

std::string_view mime_type_by_extension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  // "app.min.js" gives "js", and a path without a dot is looked up whole, so "css" alone finds
  // text/css. Directories are not split off: "v1.2/readme" gives "2/readme", which no entry
  // matches.
  const std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
  for (const Extension& entry : kExtensions) {
    if (entry.extension == extension) return entry.type;
  }
  // Also the answer for page paths without an extension: handle_request() passes the request path
  // and not the key found, so "about" served from "/about.html" is looked up as "about".
  return kTextHtml;
}

std::string_view mime_type(std::string_view path, std::span<const std::uint8_t> bytes) {
  // SVG is XML text, so sniffing would call a file that opens with "<?xml" text/xml, and one that
  // opens with "<!-- " text/html.
  if (path.ends_with(".svg")) return mime_type_by_extension(path);
  // Content outranks the name: PNG bytes under "photo.css" give image/png. Style sheets and
  // scripts usually match no signature and take their type from the extension.
  if (const auto sniffed = sniff_mime_type(bytes); sniffed && *sniffed != kTextPlain) return *sniffed;
  return mime_type_by_extension(path);
}

}  // namespace zirfo::assets
