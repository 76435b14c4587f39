// The axe-core accessibility audit, run inside the real engine on the page in both themes:
// nothing is reported but the three rules the page's design breaks on purpose.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "calculator_page.hpp"
#include "harness.hpp"
#include "page_motion.hpp"

namespace zirfo::test {
namespace {

namespace cp = calculator_page;

std::string audit_script() {
  std::ifstream in(std::string(ZIRFO_SOURCE_DIR) + "/page/node_modules/axe-core/axe.min.js");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The design's own choices stay out of the audit: its grey-on-white colours (color-contrast),
// the fields' Tab positions 1 to 4 (tabindex) and the maker's link told apart from the text
// around it by colour alone (link-in-text-block). Each violation comes back as its rule and
// the elements it names.
constexpr const char* kAudit = R"js(
  const results = await axe.run(document, {
    rules: { 'color-contrast': { enabled: false }, tabindex: { enabled: false },
             'link-in-text-block': { enabled: false } },
  });
  return results.violations.map((rule) => rule.id + ': ' + rule.nodes.map((node) => node.target.join(' ')).join(', '));
)js";

TEST(AccessibilityAudit, OnlyTheDesignsOwnRulesFailInEitherTheme) {
  const std::string axe = audit_script();
  ASSERT_FALSE(axe.empty()) << "axe-core is missing from page/node_modules: run scripts/setup";
  HostSession host;
  host.run(axe);

  ASSERT_TRUE(page_motion::wait_until_still(host));
  EXPECT_EQ(host.eval_async(kAudit), "[]") << "dark theme, empty fields";

  // The light theme with a result, so that the Result field and its marker are audited too.
  cp::toggle_theme(host);
  cp::type_into(host, 'a', "2");
  cp::type_into(host, 'b', "4");
  cp::type_into(host, 'c', "3");
  ASSERT_TRUE(host.wait_for("document.querySelector(`" + cp::box('d') + "`).value === '6'"));
  ASSERT_TRUE(page_motion::wait_until_still(host));
  EXPECT_EQ(host.eval("document.getElementById('root').firstElementChild.className"), "\"\"");
  EXPECT_EQ(host.eval_async(kAudit), "[]") << "light theme, with a result";
}

}  // namespace
}  // namespace zirfo::test
