/*
 * Builds applications from fake plugins and checks which setups ran, in what order and with which
 * configuration. The fakes of one build write to one shared list, which the test can still read
 * after the plugins have moved into the builder, even when the build fails and yields no
 * application.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/application.hpp"
#include "fake_plugin.hpp"

namespace zirfo::app {
namespace {

using test::FakePlugin;

// The default context with one entry added to its plugin configuration, keyed by the plugin's
// name.
ApplicationContext context_with_plugin_entry(const std::string& name, plugins::Json entry) {
  ApplicationContext context = build_application_context({}).value();
  context.config.plugins[name] = std::move(entry);
  return context;
}

TEST(ApplicationBuilder, SetsUpEveryPluginInOrderWithItsOwnEntry) {
  const auto setups = std::make_shared<FakePlugin::Setups>();
  Builder builder;
  builder.plugin(std::make_unique<FakePlugin>("first", std::nullopt, setups))
      .plugin(std::make_unique<FakePlugin>("second", std::nullopt, setups));
  const auto application = std::move(builder).build(context_with_plugin_entry("second", {{"level", 2}}));
  ASSERT_TRUE(application.ok()) << application.error().message;
  // "first" has no entry, so its record is the bare name; "second" gets its own object, not the
  // whole plugin configuration.
  EXPECT_EQ(*setups, (FakePlugin::Setups{"first", R"(second {"level":2})"}));
  EXPECT_NE((*application)->plugins().find("app"), nullptr) << "the built-in plugins come after those given";
}

TEST(ApplicationBuilder, StopsAtATakenNameOrAFailedSetupWithItsReason) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::optional<std::string>>> plugins;  // name, setup failure
    std::string error;
    FakePlugin::Setups setups;
  };
  // The empty setup lists show that a taken name is found before a plugin is set up. In the last
  // case "broken" is recorded because its setup ran, while "last" is never reached.
  const Case cases[] = {
      {"a name given twice",
       {{"probe", std::nullopt}, {"probe", std::nullopt}},
       "plugin probe is already registered",
       {}},
      {"a built-in plugin's name", {{"window", std::nullopt}}, "plugin window is already registered", {}},
      {"a failed setup",
       {{"first", std::nullopt}, {"broken", "no device"}, {"last", std::nullopt}},
       "plugin broken failed to set up: no device",
       {"first", "broken"}},
  };
  for (const auto& [what, plugins, error, expected_setups] : cases) {
    SCOPED_TRACE(what);
    const auto setups = std::make_shared<FakePlugin::Setups>();
    Builder builder;
    for (const auto& [name, failure] : plugins) builder.plugin(std::make_unique<FakePlugin>(name, failure, setups));
    const auto application = std::move(builder).build(build_application_context({}).value());
    ASSERT_FALSE(application.ok());
    EXPECT_EQ(application.error().message, error);
    EXPECT_EQ(*setups, expected_setups);
  }
}

}  // namespace
}  // namespace zirfo::app
