/*
 * Builds the bridge's scripts from a fixed key, two labels, a freeze flag and a list of extra
 * scripts, then searches the resulting texts. Nothing runs as JavaScript here: order shows in the
 * scripts' indices and, within one script, in the positions that find returns.
 */
#include "ipc/bridge_scripts.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace zirfo::ipc {
namespace {

// The same eight bytes twice, so the key's text is one ten-character half twice and a search for
// the half finds part of a key too.
const InvokeKey kKey = InvokeKey::from_bytes(
    {0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B, 0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B});

// Counts overlapping matches as well, because the search resumes one character on: "aa" is in
// "aaa" twice.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

TEST(BridgeScripts, AreInstalledInTheirOrderWithThisLaunchsValues) {
  auto scripts = bridge_scripts({kKey, "main", "view", false, {"/* link interceptor */"}});
  ASSERT_TRUE(scripts.ok()) << scripts.error().message;
  // Four scripts of the bridge itself, then the one interceptor passed in.
  ASSERT_EQ(scripts->size(), 5u);
  const auto& all = *scripts;
  EXPECT_NE(all[0].find("'__ZIRFO_HOST__'"), std::string::npos);
  EXPECT_EQ(count(all[1], "\"HelloWorldHelloWorld\""), 1u);
  EXPECT_NE(all[1].find("\"zirfo-ipc://localhost\""), std::string::npos);
  EXPECT_NE(all[1].find("\"linux\""), std::string::npos);
  EXPECT_NE(all[1].find("\"plugin:__zirfo_channel__|fetch\""), std::string::npos);
  EXPECT_NE(all[2].find("label: \"main\""), std::string::npos);
  EXPECT_NE(all[2].find("label: \"view\""), std::string::npos);
  EXPECT_EQ(all[3].find("Object.freeze(Object.prototype)"), std::string::npos);
  EXPECT_LT(all[3].find("'pattern'"), all[3].find("'ipc'"));
  EXPECT_LT(all[3].find("'ipc'"), all[3].find("transformCallback"));
  EXPECT_LT(all[3].find("transformCallback"), all[3].find("'event'"));
  EXPECT_EQ(all[4], "/* link interceptor */");
  // The key is in the transport only, and no placeholder is left anywhere.
  const std::regex placeholder("__[A-Z_]+__");
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i != 1) {
      EXPECT_EQ(all[i].find("HelloWorld"), std::string::npos) << i;
    }
    // Names that start with __ZIRFO_ belong in the finished scripts; another match would be a
    // placeholder left unfilled.
    for (std::sregex_iterator it(all[i].begin(), all[i].end(), placeholder), end; it != end; ++it) {
      EXPECT_TRUE(it->str().starts_with("__ZIRFO_")) << it->str();
    }
  }
}

TEST(BridgeScripts, FreezeThePrototypeFirstWhenAsked) {
  auto scripts = bridge_scripts({kKey, "main", "main", true, {}});
  ASSERT_TRUE(scripts.ok());
  ASSERT_EQ(scripts->size(), 4u);
  // The shorter text matches a freeze of any object, so an earlier freeze of something else would
  // give a smaller position and fail.
  EXPECT_EQ(scripts->at(3).find("Object.freeze(Object.prototype)"), scripts->at(3).find("Object.freeze("));
}

TEST(BridgeScripts, NameTheMessageHandlerInTheChannelObject) {
  auto script = message_channel_script();
  ASSERT_TRUE(script.ok());
  EXPECT_NE(script->find("window.webkit.messageHandlers[\"zirfoIpc\"]"), std::string::npos);
}

}  // namespace
}  // namespace zirfo::ipc
