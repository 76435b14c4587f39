// The start stops with status 101 and the reason on one line when the application cannot be
// built: a plugin whose name is taken, or one whose setup fails.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/startup.hpp"
#include "assets/asset_table.hpp"
#include "fake_plugin.hpp"
#include "standard_error_capture.hpp"
#include "webview/application.hpp"

namespace zirfo::test {
namespace {

TEST(StartupFailure, ATakenPluginNameOrAFailedSetupEndsTheStartWith101AndItsReason) {
  struct Case {
    const char* plugin;
    std::optional<std::string> setup_failure;
    std::string line;
  };
  const Case cases[] = {
      {"shell", std::nullopt, "error while running the application: plugin shell is already registered\n"},
      {"probe", "no device", "error while running the application: plugin probe failed to set up: no device\n"},
  };
  for (const auto& [plugin, setup_failure, line] : cases) {
    SCOPED_TRACE(plugin);
    app::Builder builder = app::default_builder();
    builder.plugin(std::make_unique<FakePlugin>(plugin, setup_failure));
    StandardErrorCapture err;
    EXPECT_EQ(
        webview::run_application(std::move(builder), app::build_application_context(assets::embedded_assets()).value()),
        app::kExitStartupFailure);
    EXPECT_EQ(err.text(), line);
  }
}

}  // namespace
}  // namespace zirfo::test
