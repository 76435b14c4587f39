/*
 * Parses command names and checks that the parts, and the text put together from them, match what
 * came in. The exact prefix "plugin:" makes a name a plugin's, and the first "|" after it ends the
 * plugin part. Text without the prefix is taken whole as an application's command.
 */
#include "common/command_name.hpp"

#include <gtest/gtest.h>

namespace zirfo {
namespace {

TEST(CommandName, TakesANameApartAndWritesItBackAsItCame) {
  const struct {
    std::string text;
    bool plugin_command;
    std::string plugin;
    std::string command;
  } cases[] = {
      {"plugin:shell|open", true, "shell", "open"},
      {"plugin:__zirfo_channel__|fetch", true, "__zirfo_channel__", "fetch"},
      // Only the first "|" separates: the rest is the command's.
      {"plugin:a|b|c", true, "a", "b|c"},
      {"plugin:|open", true, "", "open"},
      {"plugin:shell|", true, "shell", ""},
      // Without the exact prefix it is a command of the application itself.
      {"version", false, "", "version"},
      {"Plugin:app|version", false, "", "Plugin:app|version"},
      {"plugin-app|version", false, "", "plugin-app|version"},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    const auto name = CommandName::parse(c.text);
    ASSERT_TRUE(name.ok()) << c.text << ": " << name.error().message;
    EXPECT_EQ(name->is_plugin_command(), c.plugin_command) << c.text;
    EXPECT_EQ(name->plugin(), c.plugin) << c.text;
    EXPECT_EQ(name->command(), c.command) << c.text;
    // Holds for empty parts too: "plugin:shell|" keeps its separator though no command follows.
    EXPECT_EQ(name->text(), c.text);
  }
  EXPECT_EQ(CommandName("window", "inner_size").text(), "plugin:window|inner_size");
  // Equality does not depend on whether a name was parsed or made from its parts.
  EXPECT_EQ(CommandName::parse("plugin:window|inner_size").value(), CommandName("window", "inner_size"));
}

TEST(CommandName, RefusesAPluginNameWithoutACommand) {
  // A second colon does not stand in for the separator, so "plugin:app:version" fails like
  // "plugin:app".
  for (const std::string text : {"plugin:", "plugin:app", "plugin:app:version"}) {
    const auto name = CommandName::parse(text);
    ASSERT_FALSE(name.ok()) << text;
    EXPECT_EQ(name.error().message, "command name \"" + text + "\" has no \"|\" between plugin and command");
  }
}

}  // namespace
}  // namespace zirfo
