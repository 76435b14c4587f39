/*
 * Checks the shell plugin through its public calls: create() makes it, setup() turns the optional
 * shell section into the scope for open, and handle() answers with a result whose error text is
 * compared whole. Each well-formed open call here names a target the scope refuses, so the
 * expected answers are errors.
 */
#include "plugins/shell/shell_plugin.hpp"

#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "plugins/shell/open_scope.hpp"

namespace zirfo::plugins::shell {
namespace {

TEST(ShellPlugin, RunsOpenOnAWorkerAndAnswersWithTheCommandsTexts) {
  const auto plugin = create();
  EXPECT_EQ(plugin->name(), "shell");
  EXPECT_EQ(plugin->execution("open"), Execution::kWorker);
  ASSERT_TRUE(plugin->setup(std::nullopt).ok());

  const Caller caller{"main", "main", nullptr};
  EXPECT_EQ(plugin->handle("open", Json::object(), caller).error().message,
            "invalid args `path` for command `open`: command open missing required key path");
  EXPECT_EQ(plugin->handle("execute", {{"program", "sh"}}, caller).error().message, "Command execute not found");

  // Calls share the scope and may run at once.
  std::vector<std::future<CommandResult>> calls;
  for (int i = 0; i < 8; ++i) {
    // The lambda borrows plugin and caller. Both are declared before calls, so they outlive the
    // futures, whose destructors wait for their threads.
    calls.push_back(std::async(std::launch::async,
                               [&] { return plugin->handle("open", {{"path", "file:///etc/passwd"}}, caller); }));
  }
  for (auto& call : calls) {
    EXPECT_EQ(call.get().error().message, std::string(kScopeValidationFailed) + std::string(kDefaultScopeExpression));
  }
}

TEST(ShellPlugin, SetupBuildsTheScopeFromTheShellSection) {
  const Caller caller{"main", "main", nullptr};
  const auto disabled = create();
  ASSERT_TRUE(disabled->setup(Json{{"open", false}}).ok());
  EXPECT_EQ(disabled->handle("open", {{"path", "https://brelto.ch/"}}, caller).error().message,
            std::string(kScopeValidationFailed) + std::string(kNeverMatchingExpression));

  EXPECT_EQ(create()->setup(Json{{"open", 5}}).error().message, std::string(kInvalidOpenSetting) + "integer `5`");
  // The pattern is anchored before it is compiled: ( becomes ^($, and the error quotes that
  // anchored form.
  EXPECT_EQ(create()->setup(Json{{"open", "("}}).error().message, "invalid regex ^($: missing ): ^($");
}

TEST(ShellPlugin, InstallsTheLinkInterceptor) {
  const auto scripts = create()->scripts();
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_NE(scripts.front().find("plugin:shell|open"), std::string::npos);
}

}  // namespace
}  // namespace zirfo::plugins::shell
