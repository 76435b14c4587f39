/*
 * Checks that a key is the Z85 text of its bytes, that generated keys differ, and that only the
 * complete text matches. Known bytes are used for encoding and matching, while generated keys are
 * judged only by length, alphabet and distinctness.
 */
#include "ipc/invoke_key.hpp"

#include <gtest/gtest.h>

#include <set>

namespace zirfo::ipc {
namespace {

constexpr std::string_view kZ85Alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

TEST(InvokeKey, EncodesBytesInZ85) {
  // The reference vector published with the Z85 encoding.
  const std::uint8_t hello[] = {0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85_encode(hello), "HelloWorld");
  // The second word, 4294967295, has the base-85 digits 82, 23, 54, 12 and 0, which are "%nSc0" in
  // the alphabet above; the zero word keeps all five digits.
  const std::uint8_t extremes[] = {0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff};
  EXPECT_EQ(z85_encode(extremes), "00000%nSc0");
}

TEST(InvokeKey, IsTwentyZ85CharactersFreshForEveryLaunch) {
  std::set<std::string> keys;
  for (int i = 0; i < 8; ++i) {
    auto key = InvokeKey::generate();
    ASSERT_TRUE(key.ok()) << key.error().message;
    const std::string& text = key->script_text();
    EXPECT_EQ(text.size(), 20u);
    EXPECT_EQ(text.find_first_not_of(kZ85Alphabet), std::string::npos) << text;
    keys.insert(text);
  }
  EXPECT_EQ(keys.size(), 8u);
}

TEST(InvokeKey, MatchesOnlyTheWholeKey) {
  const auto key = InvokeKey::from_bytes(
      {0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B, 0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B});
  EXPECT_TRUE(key.matches("HelloWorldHelloWorld"));
  for (const char* other : {"", "HelloWorldHelloWorl", "HelloWorldHelloWorlD", "HelloWorldHelloWorld ",
                            "helloWorldHelloWorld", "HelloWorldHelloWorldHelloWorld"}) {
    EXPECT_FALSE(key.matches(other)) << other;
  }
  // The explicit length keeps the final NUL in the view; without it the text would end at the NUL
  // and equal the key.
  EXPECT_FALSE(key.matches(std::string_view("HelloWorldHelloWorld\0", 21)));
}

}  // namespace
}  // namespace zirfo::ipc
