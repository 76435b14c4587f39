/*
 * Fixes which targets an OpenScope accepts and how a configuration setting becomes its regular
 * expression. A setting enters through from_open_setting, or inside its section through
 * from_shell_section, and yields a scope or a configuration error. The scope's check then accepts
 * a target or refuses it with a message that names the expression. The last tests cover the
 * treatment of \w and \W, both through whole scopes and directly through
 * with_unicode_word_classes.
 */
#include "plugins/shell/open_scope.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zirfo::plugins::shell {
namespace {

using nlohmann::json;

// The refusal text of the default scope holds a fixed prefix and the expression, but not the
// target.
const std::string kRefused = std::string(kScopeValidationFailed) + std::string(kDefaultScopeExpression);

struct TargetCase {
  std::string target;
  bool accepted;
};

TEST(OpenScope, DefaultExpressionDecidesEachTarget) {
  const auto scope = OpenScope::from_open_setting(nullptr);
  ASSERT_TRUE(scope.ok()) << scope.error().message;
  const std::vector<TargetCase> cases = {
      {"https://brelto.ch/breltozirfo?utm_source=breltozirfo&utm_medium=app", true},
      {"http://ab", true},
      {"https://a", false},  // nothing after the one word character
      {"https://ab", true},
      {"https://a/", true},
      {"https://ä", false},
      {"https://äb", true},  // a word character outside ASCII
      {"https://日本", true},
      {"https://é/", true},
      {"https://\u00A0b", false},  // a no-break space is no word character
      {"HTTPS://ab", false},       // matching is case-sensitive
      {"Https://ab", false},
      {"file:///etc/passwd", false},
      {"ftp://ab", false},
      {"javascript:alert(1)", false},
      {" https://ab", false},
      {"https://-ab", false},
      {"https:///ab", false},
      {"", false},
      {"mailto:a", false},
      {"mailto:ab", true},
      {"mailto:a@b", true},
      {"tel:1", false},
      {"tel:12", true},
      {"tel:\u0661\u0662", true},  // Arabic-Indic digits
      {"https://a\nb", false},     // a line feed straight after the first word character
      {"https://a\n", false},
      {"https://ab\n", true},  // the expression is anchored at the start only
      {"https://ab\ncd", true},
      {"https://a\rb", true},  // only the line feed stops "."
  };
  for (const auto& [target, accepted] : cases) {
    const auto verdict = scope->check(target);
    // Dumping the target as JSON writes line feeds and carriage returns as escapes, so a failing
    // row stays readable.
    EXPECT_EQ(verdict.ok(), accepted) << "target: " << json(target).dump();
    if (!verdict.ok()) {
      EXPECT_EQ(verdict.error().message, kRefused);
    }
  }
}

TEST(OpenScope, SettingChoosesTheExpression) {
  struct SettingCase {
    json setting;
    std::string named;
    bool enabled;
  };
  // Null and true both select the default expression, and false selects the one that matches
  // nothing and turns the scope off. A string is shown with "^" and "$" put around it.
  const std::vector<SettingCase> cases = {
      {nullptr, std::string(kDefaultScopeExpression), true},
      {true, std::string(kDefaultScopeExpression), true},
      {false, std::string(kNeverMatchingExpression), false},
      {R"(https://brelto\.ch/.*)", R"(^https://brelto\.ch/.*$)", true},
  };
  for (const auto& [setting, named, enabled] : cases) {
    const auto scope = OpenScope::from_open_setting(setting);
    ASSERT_TRUE(scope.ok()) << setting.dump() << ": " << scope.error().message;
    EXPECT_EQ(scope->expression(), named);
    EXPECT_EQ(scope->enabled(), enabled);
  }
}

TEST(OpenScope, DisabledScopeRefusesEveryTargetNamingTheNeverMatchingExpression) {
  const auto scope = OpenScope::from_open_setting(false);
  ASSERT_TRUE(scope.ok());
  // The empty target is included because an expression that merely matched nothing but empty text
  // would let it through.
  for (const std::string target : {"https://brelto.ch/breltozirfo", "mailto:ab", ""}) {
    const auto verdict = scope->check(target);
    ASSERT_FALSE(verdict.ok());
    EXPECT_EQ(verdict.error().message, std::string(kScopeValidationFailed) + std::string(kNeverMatchingExpression));
  }
}

TEST(OpenScope, StringSettingMustMatchTheWholeTarget) {
  // The dots of the host name are escaped in the setting; an unescaped one would match any
  // character except a line feed.
  const auto scope = OpenScope::from_open_setting(R"(https://brelto\.ch/.*|mailto:info@brelto\.ch)");
  ASSERT_TRUE(scope.ok()) << scope.error().message;
  EXPECT_TRUE(scope->check("https://brelto.ch/breltozirfo").ok());
  EXPECT_TRUE(scope->check("mailto:info@brelto.ch").ok());
  EXPECT_FALSE(scope->check("xhttps://brelto.ch/").ok());
  // The "." does not take the line feed, and the end anchor does not overlook one at the end of
  // the text.
  EXPECT_FALSE(scope->check("https://brelto.ch/\n").ok());
  // Each alternative is anchored at both ends, not only the first at the start.
  EXPECT_FALSE(scope->check("https://evil.example/?mailto:info@brelto.ch").ok());
  // The message shows one "^" and one "$" around the whole setting, although matching holds each
  // alternative to both ends.
  EXPECT_EQ(scope->check("https://evil.example/").error().message,
            std::string(kScopeValidationFailed) + R"(^https://brelto\.ch/.*|mailto:info@brelto\.ch$)");
}

TEST(OpenScope, InvalidSettingsAreConfigurationErrors) {
  struct InvalidCase {
    json setting;
    std::string error;
  };
  // Expressions are reported in their anchored form, so the setting "(" appears as "^($". Settings
  // of other JSON types are refused with the kind of value found, and an integer also shows its
  // value.
  const std::vector<InvalidCase> cases = {
      {"(", "invalid regex ^($: missing ): ^($"},
      {"(?=a)b", "invalid regex ^(?=a)b$: invalid perl operator: (?="},       // no look-around
      {R"((a)\1)", R"(invalid regex ^(a)\1$: invalid escape sequence: \1)"},  // no back-references
      {5, std::string(kInvalidOpenSetting) + "integer `5`"},
      {json::array({"https"}), std::string(kInvalidOpenSetting) + "array"},
      {json::object({{"https", true}}), std::string(kInvalidOpenSetting) + "object"},
  };
  for (const auto& [setting, error] : cases) {
    const auto scope = OpenScope::from_open_setting(setting);
    ASSERT_FALSE(scope.ok()) << setting.dump();
    EXPECT_EQ(scope.error().message, error);
  }
}

TEST(OpenScope, ShellSectionProvidesTheOpenSetting) {
  // A null section and a section without "open" both give the default scope, just as a null
  // setting does.
  EXPECT_EQ(OpenScope::from_shell_section(nullptr)->expression(), kDefaultScopeExpression);
  EXPECT_EQ(OpenScope::from_shell_section(json::object())->expression(), kDefaultScopeExpression);
  EXPECT_FALSE(OpenScope::from_shell_section({{"open", false}})->enabled());
  // A section that is not an object is refused as a section, with a different prefix from the one
  // for a wrong "open" value.
  EXPECT_EQ(OpenScope::from_shell_section("open").error().message,
            std::string(kInvalidShellSection) + "string \"open\"");
}

// \w and \W mean Unicode's word characters wherever they stand; other escapes stay as written.
TEST(OpenScope, WordClassesAreUnicodeAwareInsideAndOutsideBrackets) {
  // A setting has to match the whole target, so "é x" fails for [\w-]+ although each side of the
  // space would match by itself.
  struct ClassCase {
    std::string setting;
    std::vector<std::string> matching;
    std::vector<std::string> not_matching;
  };
  // In \\w the backslash itself is escaped, and between \Q and \E everything is literal, so both
  // match the text "\w" and not a word character. A "]" standing first in a class is a member and
  // does not close it. In [!-[:]\w] the closed class leaves \w and a literal "]" to follow, so
  // "!é]" matches, while "!-]" fails because "-" is not a word character. [^\W] excludes the
  // non-word characters and so equals \w.
  const std::vector<ClassCase> cases = {
      {R"(\w+)", {"abc", "äöü", "日本", "a_1", "\u0661", "e\u0301", "\u24B6"}, {"a-b", " ", "€", ""}},
      {R"(\W)", {"-", " ", "€", "\n"}, {"é", "_", "7"}},
      {R"([\w-]+)", {"é-x", "--"}, {"é x"}},
      {R"([^\w]+)", {"- €"}, {"é", "a"}},
      {R"([\W]+)", {"€ -"}, {"é"}},
      {R"([^\W]+)", {"é1_"}, {"-"}},
      {R"(\\w)", {R"(\w)"}, {"é", "w"}},
      {R"(\Q\w\E)", {R"(\w)"}, {"é"}},
      {R"([]\w]+)", {"]é"}, {"-"}},
      {R"([[:digit:]\w]+)", {"1é"}, {"-"}},
      // A range ends at the character after its "-", even a "[": this class closes before \w.
      {R"([!-[:]\w])", {"!é]", ":_]"}, {"!-]", "é]"}},
      {R"([à-é-[:digit:]\w]+)", {"è-1ж"}, {"+"}},
      {R"(\x{E9}\pL\p{Greek})", {"ééα"}, {"éé1"}},
  };
  for (const auto& [setting, matching, not_matching] : cases) {
    const auto scope = OpenScope::from_open_setting(setting);
    ASSERT_TRUE(scope.ok()) << setting << ": " << scope.error().message;
    // Failures are noted without stopping, so one run shows all targets that went wrong.
    for (const auto& target : matching) EXPECT_TRUE(scope->check(target).ok()) << setting << " on " << target;
    for (const auto& target : not_matching) EXPECT_FALSE(scope->check(target).ok()) << setting << " on " << target;
  }
}

TEST(OpenScope, RewriteLeavesEverythingButWordClassesAlone) {
  // The second expression contains the characters "\w" twice, yet neither is a class: one follows
  // an escaped backslash, the other stands between \Q and \E. The escaped "]" also checks that the
  // class end is found correctly.
  for (const std::string expression : {R"(^https?://[a-z]+\.ch/\d+$)", R"(\\w\Q\w\E[\]])", "(?i)x{2,3}"}) {
    EXPECT_EQ(with_unicode_word_classes(expression), expression);
  }
}

}  // namespace
}  // namespace zirfo::plugins::shell
