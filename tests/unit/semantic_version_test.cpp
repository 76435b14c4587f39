/*
 * Checks that valid versions parse into their parts and print back unchanged, and that invalid
 * ones are refused with an exact message. Errors come in two kinds: one for the three numbers and
 * one that names the faulty identifier after "-" or "+".
 */
#include "config/semantic_version.hpp"

#include <gtest/gtest.h>

namespace zirfo::config {
namespace {

TEST(SemanticVersion, ParsesValidVersions) {
  // The two lists hold the identifiers after "-" and after "+", split at dots. Leading zeros are
  // kept in the second, as in "001". The last row is the largest value of 64 bits.
  const struct {
    std::string text;
    SemanticVersion version;
  } cases[] = {
      {"1.5.3", {1, 5, 3, {}, {}}},
      {"0.0.0", {0, 0, 0, {}, {}}},
      {"10.20.30", {10, 20, 30, {}, {}}},
      {"1.0.0-alpha.1", {1, 0, 0, {"alpha", "1"}, {}}},
      {"1.0.0-0.3.7", {1, 0, 0, {"0", "3", "7"}, {}}},
      {"1.0.0-x-y-z.--", {1, 0, 0, {"x-y-z", "--"}, {}}},
      {"1.0.0+20130313144700", {1, 0, 0, {}, {"20130313144700"}}},
      {"1.0.0-beta+exp.sha.5114f85", {1, 0, 0, {"beta"}, {"exp", "sha", "5114f85"}}},
      {"1.0.0+001", {1, 0, 0, {}, {"001"}}},
      {"18446744073709551615.0.0", {18446744073709551615ull, 0, 0, {}, {}}},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_semantic_version(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error().message;
    EXPECT_EQ(*parsed, c.version) << c.text;
    EXPECT_EQ(to_string(*parsed), c.text);
  }
}

TEST(SemanticVersion, RefusesInvalidVersions) {
  // The last text is one above the 64-bit maximum, so overflow is refused and does not wrap to 0.
  for (const std::string text : {"", "1", "1.5", "1.5.3.0", "v1.5.3", "01.5.3", "1.05.3", "1.5.03", "1.5.-3", " 1.5.3",
                                 "1.5.3 ", "1.5.x", "1..3", "18446744073709551616.0.0"}) {
    const auto parsed = parse_semantic_version(text);
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_EQ(parsed.error().message, "version \"" + text + "\" is not MAJOR.MINOR.PATCH");
  }
  // The three numbers are valid here, so the error is about an identifier. Only the first "+"
  // separates, which leaves "a+b" as one identifier with a character that is not allowed.
  const struct {
    std::string text;
    std::string error;
  } identifiers[] = {
      {"1.5.3-", "invalid identifier \"\" in version \"1.5.3-\""},
      {"1.5.3-alpha..1", "invalid identifier \"\" in version \"1.5.3-alpha..1\""},
      {"1.5.3-01", "invalid identifier \"01\" in version \"1.5.3-01\""},
      {"1.5.3-al_pha", "invalid identifier \"al_pha\" in version \"1.5.3-al_pha\""},
      {"1.5.3+", "invalid identifier \"\" in version \"1.5.3+\""},
      {"1.5.3+a+b", "invalid identifier \"a+b\" in version \"1.5.3+a+b\""},
  };
  for (const auto& c : identifiers) {
    const auto parsed = parse_semantic_version(c.text);
    ASSERT_FALSE(parsed.ok()) << c.text;
    EXPECT_EQ(parsed.error().message, c.error);
  }
}

}  // namespace
}  // namespace zirfo::config
