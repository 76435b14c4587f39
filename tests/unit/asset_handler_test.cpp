/*
 * Exercises the path from a page URL to a response: request_path() derives the path to look up,
 * handle_request() tries candidates for it in an asset table, and decompress() unpacks the stored
 * Brotli stream. Some tests use the table embedded in the program, whose file names they spell
 * out. Others build a FixtureTable, where damaged streams show which candidate is passed over and
 * what is served instead. Both kinds of table are passed in the same way, so the same handler code
 * runs for each.
 */
#include "assets/asset_handler.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "assets/asset_table.hpp"

namespace zirfo::assets {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Headers = std::vector<std::pair<std::string, std::string>>;

constexpr std::string_view kOrigin = "zirfo://localhost";

Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }
std::string text_of(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Compresses text as a table entry stores it. The size variable holds the buffer's capacity going
// in and the stream's length coming out, so the final resize drops the unused tail; left in place,
// those bytes would count as trailing data and decompress() would refuse the stream.
Bytes brotli(std::string_view plain) {
  Bytes out(BrotliEncoderMaxCompressedSize(plain.size()) + 64);
  std::size_t size = out.size();
  const bool ok =
      BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, plain.size(),
                            reinterpret_cast<const std::uint8_t*>(plain.data()), &size, out.data());
  EXPECT_TRUE(ok);
  out.resize(size);
  return out;
}

// Ways a stored stream can be damaged; each must count as no stream at all.
Bytes cut_short(Bytes stream) {
  // Needs a stream of at least one byte, since pop_back() on an empty vector is undefined.
  stream.pop_back();
  return stream;
}
// A Brotli stream marks its own end, so the added zero is left over after a complete and otherwise
// valid stream.
Bytes with_trailing_byte(Bytes stream) {
  stream.push_back(0);
  return stream;
}
const Bytes kNotBrotli = bytes_of("\xFF\xFF\xFF\xFF not a brotli stream");

// A small asset table built in the test, so that entries can be damaged on purpose.
class FixtureTable {
 public:
  // The key and the stream are stored first, because the entry must refer to the stored copies and
  // not to the arguments. Appending to a deque leaves its existing elements where they are,
  // whereas a growing vector would move them and leave earlier entries dangling.
  FixtureTable& add(std::string_view key, Bytes compressed) {
    keys_.emplace_back(key);
    streams_.push_back(std::move(compressed));
    entries_.push_back({keys_.back(), streams_.back()});
    return *this;
  }
  FixtureTable& add_plain(std::string_view key, std::string_view plain) { return add(key, brotli(plain)); }
  // The entries refer to strings and streams that this object owns, so it must outlive the table
  // it hands out.
  AssetTable table() const { return entries_; }

 private:
  std::deque<std::string> keys_;  // deques keep the views in entries_ valid
  std::deque<Bytes> streams_;
  std::vector<AssetEntry> entries_;
};

// Finds an entry by its exact key, leading "/" included; null when the table has none.
const AssetEntry* embedded_entry(std::string_view key) {
  const AssetTable table = embedded_assets();
  const auto entry = std::find_if(table.begin(), table.end(), [&](const AssetEntry& e) { return e.key == key; });
  return entry == table.end() ? nullptr : &*entry;
}

// The order of the steps shows in the results. The query and fragment go first, so "a?b/" gives
// "a". Then one "/" is dropped at each end, so "/a//" gives "a/". Escapes are decoded last: "/%2F"
// loses its leading slash and becomes "/", where decoding first would have left nothing and given
// index.html. Malformed escapes stay as written, bytes that are not UTF-8 become U+FFFD, and
// another host or port gives index.html.
TEST(RequestPath, TurnsTheRequestUrlIntoThePathToLookUp) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"zirfo://localhost", "index.html"},
      {"zirfo://localhost/", "index.html"},
      {"zirfo://localhost/index", "index"},
      {"zirfo://localhost/assets/", "assets"},
      {"zirfo://localhost/a//", "a/"},
      {"zirfo://localhost/favicon.svg?v=2", "favicon.svg"},
      {"zirfo://localhost/favicon.svg#top", "favicon.svg"},
      {"zirfo://localhost/a#b?c", "a"},
      {"zirfo://localhost/a?b/", "a"},
      {"zirfo://localhost/?v=2", "index.html"},
      {"zirfo://localhost/assets/index%2DD1oxfW9g.js", "assets/index-D1oxfW9g.js"},
      {"zirfo://localhost/assets%2Findex.html", "assets/index.html"},
      {"zirfo://localhost/%2F", "/"},
      {"zirfo://localhost//index.html", "/index.html"},
      {"zirfo://localhost/caf%C3%A9", "caf\xC3\xA9"},
      {"zirfo://localhost/%FFx", "\xEF\xBF\xBDx"},
      {"zirfo://localhost/100%", "100%"},
      {"zirfo://localhost/%zz%4", "%zz%4"},
      {"zirfo://localhost/Index.HTML", "Index.HTML"},
      {"zirfo://localhost/./a/../b", "./a/../b"},
      {"zirfo://example.com/favicon.svg", "index.html"},
      {"zirfo://localhostassets/index-D1oxfW9g.js", "index.html"},
      {"zirfo://localhost:8080/favicon.svg", "index.html"},
  };
  for (const auto& [url, path] : cases) EXPECT_EQ(request_path(url), path) << url;
}

// The keys are sorted before the comparison, so the test does not depend on the table's order.
// Each stream must also decompress, because the handler passes over a damaged entry and would
// quietly serve another document in its place.
TEST(EmbeddedAssets, HoldsTheSixPageFilesUnderTheirAbsolutePaths) {
  std::vector<std::string_view> keys;
  for (const AssetEntry& entry : embedded_assets()) keys.push_back(entry.key);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string_view>{"/assets/index-BH4ujeMQ.css", "/assets/index-D1oxfW9g.js",
                                                 "/breltoZIRFO.svg", "/favicon.svg", "/icons.svg", "/index.html"}));
  for (const AssetEntry& entry : embedded_assets()) EXPECT_TRUE(decompress(entry.compressed)) << entry.key;
}

// One request and what must answer it. The served key starts with "/", as in the table, unlike the
// paths that request_path() returns.
struct ServedCase {
  std::string_view url;
  std::string_view served_key;
  std::string_view type;
};

TEST(HandleRequest, ServesThePageFilesWithTheirTypesAndFallsBackToTheIndexDocument) {
  const ServedCase cases[] = {
      // Each page file under its own path.
      {"zirfo://localhost/index.html", "/index.html", "text/html"},
      {"zirfo://localhost/assets/index-D1oxfW9g.js", "/assets/index-D1oxfW9g.js", "text/javascript"},
      {"zirfo://localhost/assets/index-BH4ujeMQ.css", "/assets/index-BH4ujeMQ.css", "text/css"},
      {"zirfo://localhost/favicon.svg", "/favicon.svg", "image/svg+xml"},
      {"zirfo://localhost/icons.svg", "/icons.svg", "image/svg+xml"},
      {"zirfo://localhost/breltoZIRFO.svg", "/breltoZIRFO.svg", "image/svg+xml"},
      // The root, with or without its "/".
      {"zirfo://localhost", "/index.html", "text/html"},
      {"zirfo://localhost/", "/index.html", "text/html"},
      // Second candidate (P.html) and last (index.html).
      {"zirfo://localhost/index", "/index.html", "text/html"},
      {"zirfo://localhost/assets/", "/index.html", "text/html"},
      // Query, fragment, percent escapes and a doubled "/".
      {"zirfo://localhost/favicon.svg?v=2", "/favicon.svg", "image/svg+xml"},
      {"zirfo://localhost/favicon.svg#mark", "/favicon.svg", "image/svg+xml"},
      {"zirfo://localhost/assets/index%2DD1oxfW9g.js", "/assets/index-D1oxfW9g.js", "text/javascript"},
      {"zirfo://localhost//index.html", "/index.html", "text/html"},
      // Missing files: the index document, typed by its signature, except that ".svg" decides alone.
      {"zirfo://localhost/missing.css", "/index.html", "text/html"},
      {"zirfo://localhost/missing.svg", "/index.html", "image/svg+xml"},
      {"zirfo://localhost/FAVICON.SVG", "/index.html", "text/html"},
      // Another host under the scheme.
      {"zirfo://elsewhere/favicon.svg", "/index.html", "text/html"},
  };
  for (const auto& [url, served_key, type] : cases) {
    SCOPED_TRACE(url);
    const Response response = handle_request(embedded_assets(), url, kOrigin);
    EXPECT_EQ(response.status, 200);
    // Comparing the whole list fixes the order of the headers and rules out extra ones.
    EXPECT_EQ(response.headers,
              (Headers{{"Access-Control-Allow-Origin", std::string(kOrigin)}, {"Content-Type", std::string(type)}}));
    const AssetEntry* entry = embedded_entry(served_key);
    ASSERT_NE(entry, nullptr);
    // This holds for the index document too as long as it is valid UTF-8, which the handler's
    // re-encoding of HTML leaves unchanged.
    EXPECT_EQ(response.body, decompress(entry->compressed).value());
  }
}

// The origin goes into the header as given; "null" is what window_origin() returns for a page
// without a usable origin.
TEST(HandleRequest, SendsTheWindowOriginItIsGiven) {
  const Response response = handle_request(embedded_assets(), "zirfo://localhost/", "null");
  EXPECT_EQ(response.header("Access-Control-Allow-Origin"), "null");
}

// A missing URL gives an error and no response at all, unlike a missing asset, which gives a
// response with status 500. With a URL, the body is the one handle_request() returns.
TEST(AnswerRequest, ARequestWithoutAUrlFailsBeforeTheHandler) {
  const auto failed = answer_request(embedded_assets(), std::nullopt, kOrigin);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message, "Could not get uri.");
  const auto answered = answer_request(embedded_assets(), "zirfo://localhost/favicon.svg", kOrigin);
  ASSERT_TRUE(answered.ok());
  EXPECT_EQ(answered->body, handle_request(embedded_assets(), "zirfo://localhost/favicon.svg", kOrigin).body);
}

TEST(Decompress, ReadsStreamsLongerThanOneBufferInAndOut) {
  // The fixed seed makes the same noise on every run.
  std::mt19937 random(7);  // noise barely compresses, so the stream spans many input windows
  std::string plain(100'000, '\0');
  for (char& c : plain) c = static_cast<char>(random());
  const Bytes stream = brotli(plain);
  // Guards the test's premise: a stream that compressed too well would fit in a few buffers and
  // prove little.
  ASSERT_GT(stream.size(), 3 * 4096u);
  EXPECT_EQ(decompress(stream), bytes_of(plain));
  // A stream of empty text decompresses to no bytes, which is a success and distinct from nullopt.
  EXPECT_EQ(decompress(brotli("")), Bytes{});
}

// The intact stream is read first, so that a refusal below is due to the damage. An input of no
// bytes is refused as well, although a valid stream may hold empty text.
TEST(Decompress, RefusesDamagedStreams) {
  const std::string plain = std::string(10'000, 'z') + "end";
  const Bytes good = brotli(plain);
  ASSERT_EQ(decompress(good), bytes_of(plain));
  const std::pair<std::string_view, Bytes> cases[] = {
      {"empty", {}},
      {"not brotli", kNotBrotli},
      {"cut short", cut_short(good)},
      {"trailing byte", with_trailing_byte(good)},
  };
  for (const auto& [name, stream] : cases) EXPECT_EQ(decompress(stream), std::nullopt) << name;
}

// For a path P the candidates are P, P.html, P/index.html and index.html, and a damaged entry
// counts as absent. "docs" has no entry of its own and its docs.html is cut short, so
// docs/index.html answers. All three entries for "gone" are damaged, so the home page does, still
// with status 200.
TEST(HandleRequest, TriesTheCandidatesInOrderAndSkipsDamagedEntries) {
  struct Case {
    std::string_view url;
    std::string_view body;
  };
  FixtureTable fixture;
  fixture.add_plain("/index.html", "<p>home</p>")
      .add_plain("/guide", "guide")
      .add_plain("/guide.html", "<p>guide page</p>")
      .add("/broken", kNotBrotli)
      .add_plain("/broken.html", "<p>broken page</p>")
      .add("/docs.html", cut_short(brotli("<p>docs page</p>")))
      .add_plain("/docs/index.html", "<p>docs index</p>")
      .add("/gone", with_trailing_byte(brotli("gone")))
      .add("/gone.html", kNotBrotli)
      .add("/gone/index.html", kNotBrotli);
  const Case cases[] = {
      {"zirfo://localhost/guide", "guide"},
      {"zirfo://localhost/guide.html", "<p>guide page</p>"},
      {"zirfo://localhost/broken", "<p>broken page</p>"},
      {"zirfo://localhost/docs", "<p>docs index</p>"},
      {"zirfo://localhost/docs/", "<p>docs index</p>"},
      {"zirfo://localhost/gone", "<p>home</p>"},
  };
  for (const auto& [url, body] : cases) {
    const Response response = handle_request(fixture.table(), url, kOrigin);
    EXPECT_EQ(response.status, 200) << url;
    EXPECT_EQ(text_of(response.body), body) << url;
  }
}

// The message names the decoded path that was looked up, without query or leading "/": "/a/b?x" is
// reported as a/b, not as the index document that was tried last.
TEST(HandleRequest, AnswersFiveHundredWhenNoCandidateIsFound) {
  FixtureTable damaged_index;
  damaged_index.add("/index.html", cut_short(brotli("<!doctype html><p>home</p>")));
  const FixtureTable empty;
  const std::tuple<std::string_view, AssetTable, std::string_view, std::string_view> cases[] = {
      {"damaged index, root", damaged_index.table(), "zirfo://localhost/", "asset not found: index.html"},
      {"damaged index, path", damaged_index.table(), "zirfo://localhost/a/b?x", "asset not found: a/b"},
      {"empty table", empty.table(), "zirfo://localhost/caf%C3%A9", "asset not found: caf\xC3\xA9"},
  };
  for (const auto& [name, table, url, message] : cases) {
    SCOPED_TRACE(name);
    const Response response = handle_request(table, url, "zirfo://localhost");
    EXPECT_EQ(response.status, 500);
    // The two headers come in the opposite order to those of a successful response.
    EXPECT_EQ(response.headers,
              (Headers{{"Content-Type", "text/plain"}, {"Access-Control-Allow-Origin", "zirfo://localhost"}}));
    EXPECT_EQ(text_of(response.body), message);
  }
}

TEST(HandleRequest, ReencodesOnlyHtmlDocumentsAsUtf8) {
  using namespace std::string_literals;  // the documents hold a NUL byte, which is valid UTF-8
  // The s suffix keeps the text after the NUL, where a conversion from a plain literal would stop.
  // The lone FF and the C3 with no continuation byte each become one U+FFFD, while the complete
  // pair C3 A9 stays.
  const std::string with_invalid_bytes = "<p>\xFF caf\xC3\xA9 \xC3</p>\0end"s;
  const std::string repaired = "<p>\xEF\xBF\xBD caf\xC3\xA9 \xEF\xBF\xBD</p>\0end"s;
  FixtureTable fixture;
  fixture.add_plain("/index.html", with_invalid_bytes).add_plain("/data.bin", with_invalid_bytes);

  EXPECT_EQ(text_of(handle_request(fixture.table(), "zirfo://localhost/", kOrigin).body), repaired);
  // The key that was served decides, not the path that was asked for.
  EXPECT_EQ(text_of(handle_request(fixture.table(), "zirfo://localhost/missing.bin", kOrigin).body), repaired);
  EXPECT_EQ(text_of(handle_request(fixture.table(), "zirfo://localhost/data.bin", kOrigin).body), with_invalid_bytes);

  // An empty document is still a found asset: it is served with status 200 and as HTML, and does
  // not count as missing.
  FixtureTable empty_document;
  empty_document.add_plain("/index.html", "");
  const Response response = handle_request(empty_document.table(), "zirfo://localhost/", kOrigin);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.header("Content-Type"), "text/html");
  EXPECT_TRUE(response.body.empty());
}

// Path, query and fragment are dropped, while an explicit port and the brackets of an IPv6 host
// are kept. URLs without a host, and the empty string, give the word "null".
TEST(WindowOrigin, IsSchemeHostAndPortOrNull) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"zirfo://localhost", "zirfo://localhost"},
      {"zirfo://localhost/index.html?x=1#top", "zirfo://localhost"},
      {"https://example.com/", "https://example.com"},
      {"http://example.com:8080/a", "http://example.com:8080"},
      {"http://[::1]:3000/", "http://[::1]:3000"},
      {"data:text/html,<p>hi</p>", "null"},
      {"file:///tmp/page.html", "null"},
      {"about:blank", "null"},
      {"", "null"},
  };
  for (const auto& [url, origin] : cases) EXPECT_EQ(window_origin(url), origin) << url;
}

}  // namespace
}  // namespace zirfo::assets
