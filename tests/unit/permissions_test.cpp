// The permission tables, the check and the dispatch texts over every command the manifests
// know, plus names they do not.

#include <gtest/gtest.h>

#include <set>
#include <variant>

#include "acl/authority.hpp"
#include "acl/capability.hpp"
#include "acl/manifests.hpp"
#include "acl/origin.hpp"
#include "app/application.hpp"
#include "common/command_name.hpp"
#include "config/configuration.hpp"
#include "fake_window.hpp"
#include "plugins/builtin_plugins.hpp"

namespace zirfo {
namespace {

using plugins::Json;

// The zirfo scheme counts as local only on the host localhost, while zirfo-ipc counts on any host;
// the origin test at the end holds both rules. This constant must stay above the two origins,
// because namespace-scope constants are initialised in the order they stand and both are built
// from it.
const acl::LocalSchemes kLocal{"zirfo", "localhost", {"zirfo-ipc"}};
const acl::Origin kLocalOrigin = acl::classify_origin("zirfo://localhost/", kLocal);
const acl::Origin kRemoteOrigin = acl::classify_origin("https://brelto.ch/breltozirfo", kLocal);
const CommandName kAppVersion("app", "version");

// Each test that calls this gets an application of its own. The error text after the second check
// is read only when that check fails, because gtest evaluates a streamed message only then.
std::unique_ptr<app::Application> program() {
  auto context = app::build_application_context({});
  EXPECT_TRUE(context.ok());
  auto application = app::default_builder().build(std::move(context).value());
  EXPECT_TRUE(application.ok()) << application.error().message;
  return std::move(application).value();
}

// Every command the manifests name, with whether the program's capability grants it.
struct KnownCommand {
  CommandName name;
  // Worked out from the manifests and the rule in every_manifest_command(), not from the resolved
  // tables, so comparing the two checks the resolution against a second source.
  bool granted;
};

// Walks only the allowed lists. The manifest test below holds each permission to exactly one
// command, allowed or denied, so a denying permission adds nothing here and a command enters
// through the permission that allows it.
std::vector<KnownCommand> every_manifest_command() {
  std::vector<KnownCommand> commands;
  for (const auto& manifest : acl::permission_manifests()) {
    // A manifest that allows a command needs this set: the search below reads its members before
    // the key is looked at, even where the result is then ignored, as for shell.
    const acl::PermissionSet* defaults = manifest.set(acl::kDefaultSet);
    for (const auto& permission : manifest.permissions) {
      for (const auto& command : permission.allowed) {
        // Only direct members of the default set are compared. A permission reached through
        // another set inside it would count as not granted here.
        const bool in_defaults = std::find(defaults->members.begin(), defaults->members.end(), permission.identifier) !=
                                 defaults->members.end();
        // The core default gathers every built-in plugin's default set; the log plugin is not
        // built in, and of the shell plugin only open is granted.
        const bool granted =
            manifest.key.starts_with("core:") ? in_defaults : manifest.key == "shell" && command == "open";
        // The command carries the plugin's name, not the manifest's key: title comes from a
        // manifest whose key starts with "core:" but is called as plugin:window|title.
        commands.push_back({CommandName(manifest.plugin(), command), granted});
      }
    }
  }
  return commands;
}

// The two counts belong together: a command has one permission that allows it and one that denies
// it, so 166 commands make 2 x 166 = 332 permissions. A new manifest command with its pair moves
// them by 1 and 2.
TEST(PermissionManifests, Know166CommandsThrough332Permissions) {
  std::set<CommandName> commands;
  std::size_t permissions = 0;
  for (const auto& manifest : acl::permission_manifests()) {
    permissions += manifest.permissions.size();
    for (const auto& permission : manifest.permissions) {
      // One command for each permission is what lets every_manifest_command() pair a command with
      // a single permission identifier.
      EXPECT_EQ(permission.allowed.size() + permission.denied.size(), 1u) << permission.identifier;
      for (const auto& command : permission.allowed) {
        commands.emplace(manifest.plugin(), command);
        // Looks for the denying twin by its derived identifier, so a command that can be allowed
        // but not denied fails here by name.
        EXPECT_NE(manifest.permission(acl::deny_identifier(command)), nullptr) << command;
      }
    }
  }
  EXPECT_EQ(commands.size(), 166u);
  EXPECT_EQ(permissions, 332u);
  // Identifiers replace the underscores of a command with hyphens; a permission named with
  // underscores would not be found by these functions.
  EXPECT_EQ(acl::allow_identifier("set_title"), "allow-set-title");
  EXPECT_EQ(acl::deny_identifier("create_webview_window"), "deny-create-webview-window");
}

TEST(PermissionTables, GrantNinetyCommandsToTheMainWindowForLocalPages) {
  auto tables = acl::resolve(acl::program_capability(), acl::permission_manifests());
  ASSERT_TRUE(tables.ok()) << tables.error().message;
  EXPECT_EQ(tables->allowed.size(), 90u);
  // Grants are compared whole and as a list of exactly one, so a second grant for a command,
  // another window or an added restriction fails the test even if the command would still pass.
  const acl::Grant expected{true, "", {"main"}, {}, std::nullopt};
  for (const auto& [command, grants] : tables->allowed) {
    EXPECT_EQ(grants, std::vector<acl::Grant>{expected}) << command.text();
  }
  for (const auto& command : every_manifest_command()) {
    // Checks both directions: a granted command must be in the table, and one that is known but
    // not granted must be absent from it.
    EXPECT_EQ(tables->allowed.count(command.name), command.granted ? 1u : 0u) << command.name.text();
  }
  // With nothing denied, a refusal under the program's own capability comes from a missing grant
  // and not from a denial.
  EXPECT_TRUE(tables->denied.empty());
  EXPECT_TRUE(tables->command_scopes.empty());
  EXPECT_TRUE(tables->global_scopes.empty());
  EXPECT_FALSE(tables->has_app_manifest);
}

TEST(PermissionTables, AnUnknownReferenceFailsTheResolution) {
  // A copy, as auto drops any reference, so the bad name added next stays inside this test.
  auto capability = acl::program_capability();
  // The part before the last colon names a manifest that exists; only the permission is unknown.
  // One such name fails the whole resolution instead of being skipped.
  capability.permissions.push_back("shell:allow-teleport");
  auto tables = acl::resolve(capability, acl::permission_manifests());
  ASSERT_FALSE(tables.ok());
  EXPECT_EQ(tables.error().message, "unknown permission shell:allow-teleport");
}

// The title command is granted by the unchanged capability, as the answers further down show, so
// the added denial alone can cause the refusal.
TEST(PermissionTables, ADenyingPermissionRefusesEvenAGrantedCommand) {
  auto capability = acl::program_capability();
  capability.permissions.push_back("core:window:deny-title");
  acl::Authority authority(acl::resolve(capability, acl::permission_manifests()).value());
  auto verdict = authority.check({CommandName("window", "title"), "main", "main", kLocalOrigin});
  ASSERT_FALSE(verdict.ok());
  // The text is the same as for a command without a grant; it does not tell the caller that a
  // denial was the reason.
  EXPECT_EQ(verdict.error().message, "Command plugin:window|title not allowed by ACL");
}

// The answer a command gets from the check and the dispatch, run with a live window.
std::string answer(const app::Application& application, const std::string& command, const acl::Origin& origin,
                   const std::string& window_label = "main") {
  ipc::CommandRouter router(application.context().permissions, application.plugins());
  auto decision = router.route(command, Json::object(), {window_label, window_label, origin});
  // A result at this point is final: the router has refused the command or found nothing to run.
  // Otherwise the variant holds a prepared command, which still has to be run with a window.
  if (auto* result = std::get_if<plugins::CommandResult>(&decision)) {
    return *result ? "ok " + result->value().dump() : "error " + result->error().message;
  }
  const auto& prepared = std::get<ipc::PreparedCommand>(decision);
  // Stops before running, since the shell plugin's open would try to start a program on the
  // machine that runs the tests.
  if (prepared.plugin->name() == "shell") return "passes to shell " + prepared.command;
  const test::FakeWindow window({.inner_size = {1000, 960}, .scale_factor = 2});  // the window on a screen at scale 2
  // Answers are compared as dumped JSON, so a string keeps its quotes: the title reads ok
  // "breltoZIRFO", quotes included.
  auto result = prepared.run({window_label, window_label, &window});
  return result ? "ok " + result->dump() : "error " + result.error().message;
}

TEST(CommandCheck, AnswersEveryManifestCommandFromTheMainWindow) {
  const auto application = program();
  // Granted commands that a plugin handles. The router is given empty arguments, so announce gets
  // past the check and then fails on its missing text. The inner size is the fake window's 1000 by
  // 960, not doubled by its scale of 2.
  const std::map<std::string, std::string> answered = {
      {"plugin:app|version", "ok \"" + std::string(config::kVersion) + "\""},
      {"plugin:app|name", "ok \"breltoZIRFO\""},
      {"plugin:app|identifier", "ok \"ch.brelto.zirfo\""},
      {"plugin:window|title", "ok \"breltoZIRFO\""},
      {"plugin:window|inner_size", "ok {\"height\":960,\"width\":1000}"},
      {"plugin:window|scale_factor", "ok 2.0"},
      {"plugin:window|is_resizable", "ok false"},
      {"plugin:window|announce", "error invalid args for command announce: expected {\"text\": string}"},
      {"plugin:shell|open", "passes to shell open"},
  };
  for (const auto& command : every_manifest_command()) {
    const std::string name = command.name.text();
    std::string expected;
    // The branches follow the order in which a command can fail: first the check, then the lookup
    // of the plugin, then the lookup of the command in it. A command that is not granted must be
    // refused even if nothing would handle it.
    if (!command.granted) {
      expected = "error Command " + name + " not allowed by ACL";
    } else if (answered.count(name)) {
      expected = answered.at(name);
    } else if (command.name.plugin() == "tray") {
      // The tray commands are granted but no plugin of that name is registered, so the answer
      // names the plugin and not the command.
      expected = "error plugin tray not found";
    } else {
      // Granted, with its plugin present, but not handled by it. This text holds the bare command
      // name, while a refusal holds the full plugin:name|command form.
      expected = "error Command " + std::string(command.name.command()) + " not found";
    }
    EXPECT_EQ(answer(*application, name, kLocalOrigin), expected) << name;
  }
}

TEST(CommandCheck, AnnouncesOnlyOneTextToTheCallingWindow) {
  const auto application = program();
  ipc::CommandRouter router(application->context().permissions, application->plugins());
  const std::string refusal = "invalid args for command announce: expected {\"text\": string}";
  // A longer text is cut at the limit, counted in characters: the one on the limit is two bytes.
  const std::string cut = std::string(plugins::kAnnouncedCharacters - 1, 'x') + "\u00e9";
  // The second value has three meanings: empty for a text announced unchanged, "cut" for one
  // shortened to the limit, and otherwise the refusal expected. The cut case puts a two-byte
  // character exactly on the limit, so counting bytes would split it; the character after it and
  // 1,048,576 newlines must all go. An unexpected extra key or an array is refused, not ignored.
  const std::vector<std::pair<Json, std::string>> cases = {
      {Json{{"text", "IS (D) 6"}}, ""},
      {Json{{"text", cut + "\u00fc" + std::string(1 << 20, '\n')}}, "cut"},
      {Json{{"text", ""}}, ""},
      {Json{{"text", std::string(plugins::kAnnouncedCharacters, 'x')}}, ""},
      {Json::object(), refusal},
      {Json{{"text", 6}}, refusal},
      {Json{{"text", "IS (D) 6"}, {"politely", true}}, refusal},
      {Json::array({"IS (D) 6"}), refusal},
  };
  for (const auto& [arguments, error] : cases) {
    auto decision = router.route("plugin:window|announce", arguments, {"main", "main", kLocalOrigin});
    const auto& prepared = std::get<ipc::PreparedCommand>(decision);
    // A new window for each case, so the announcements compared below come from this call alone.
    const test::FakeWindow window;
    auto result = prepared.run({"main", "main", &window});
    if (error.empty()) {
      ASSERT_TRUE(result.ok()) << result.error().message;
      EXPECT_EQ(window.announced(), std::vector<std::string>{arguments["text"].get<std::string>()});
    } else if (error == "cut") {
      ASSERT_TRUE(result.ok()) << result.error().message;
      // The failure text is limited to 80 characters because these arguments hold more than a
      // million.
      EXPECT_EQ(window.announced(), std::vector<std::string>{cut}) << arguments.dump().substr(0, 80);
    } else {
      ASSERT_FALSE(result.ok()) << arguments.dump();
      EXPECT_EQ(result.error().message, error);
      // A refused call must fail before it reaches the window, not after announcing something.
      EXPECT_TRUE(window.announced().empty());
    }
  }
}

// The window's own script reaches the window's look, colour and show commands, which the page
// does not (above), and nothing else.
TEST(WindowScriptReport, TakesOnlyTheWindowsLookColourAndShow) {
  const auto application = program();
  const ipc::ViewIdentity view{"main", "main", "zirfo://localhost/"};
  const std::string theme_refusal = "invalid args for command set_theme: expected {\"theme\": \"dark\" or \"light\"}";
  const std::string colour_refusal =
      "invalid args for command set_background_color: expected {\"color\": a CSS colour}";
  const std::string malformed = "the window's script sent a report that names no command and its arguments";
  struct Case {
    Json report;
    std::string asked;  // what the window was asked to do, or nothing for the refusal
    std::string error;
  };
  // Builds the two-field form a report must have; the malformed cases below are written out by
  // hand because they leave a field out or are an array.
  const auto report = [](const std::string& command, Json arguments) {
    return Json{{"cmd", "plugin:window|" + command}, {"payload", std::move(arguments)}};
  };
  // Values must match exactly: "Dark" is not "dark", and an added key spoils an otherwise good
  // theme. A colour must be a string that can be read as CSS, so the number 0x1e1e1e is refused.
  // The title and announce cases show that a grant to the page gives the window's script nothing.
  const std::vector<Case> cases = {
      {report("set_theme", {{"theme", "dark"}}), "theme dark", ""},
      {report("set_theme", {{"theme", "light"}}), "theme light", ""},
      {report("set_theme", {{"theme", "Dark"}}), "", theme_refusal},
      {report("set_theme", {{"theme", "dark"}, {"now", true}}), "", theme_refusal},
      {report("set_theme", Json::object()), "", theme_refusal},
      {report("set_background_color", {{"color", "rgb(30, 30, 30)"}}), "background rgb(30, 30, 30)", ""},
      {report("set_background_color", {{"color", "no colour"}}), "", colour_refusal},
      {report("set_background_color", {{"color", 0x1e1e1e}}), "", colour_refusal},
      {report("set_background_color", Json::array({"rgb(30, 30, 30)"})), "", colour_refusal},
      {report("show", Json::object()), "show", ""},
      {report("title", Json::object()), "", "Command plugin:window|title not allowed by ACL"},
      {report("announce", {{"text", "IS (D) 6"}}), "", "Command plugin:window|announce not allowed by ACL"},
      {Json{{"cmd", "plugin:shell|open"}, {"payload", {{"path", "https://brelto.ch"}}}}, "",
       "Command plugin:shell|open not allowed by ACL"},
      {Json{{"cmd", "plugin:window|show"}}, "", malformed},
      {Json{{"payload", Json::object()}}, "", malformed},
      {Json::array({"plugin:window|show", Json::object()}), "", malformed},
  };
  for (const auto& [message, asked, error] : cases) {
    auto command = application->transport().handle_window_script_report(message.dump(), view);
    const test::FakeWindow window;
    // A bad report can fail while it is read or only when its command runs. Turning the first kind
    // into a CommandResult lets one comparison cover both.
    auto result = command ? command->run({"main", "main", &window}) : plugins::CommandResult(command.error());
    if (error.empty()) {
      ASSERT_TRUE(result.ok()) << result.error().message;
      // Exactly one request: a command that asked the window twice, or asked for something more,
      // would fail here.
      EXPECT_EQ(window.asked(), std::vector<std::string>{asked});
    } else {
      ASSERT_FALSE(result.ok()) << message.dump();
      EXPECT_EQ(result.error().message, error);
      EXPECT_TRUE(window.asked().empty());
    }
  }
  // A report from a page the host does not own takes nothing either.
  const ipc::ViewIdentity elsewhere{"main", "main", "https://example.org/"};
  // The same show report is accepted above under the same labels; only the view's address differs,
  // so it must be what causes the refusal.
  EXPECT_FALSE(
      application->transport().handle_window_script_report(report("show", Json::object()).dump(), elsewhere).ok());
}

TEST(CommandCheck, AnswersNamesNoManifestKnows) {
  const auto application = program();
  // The exact lower-case prefix "plugin:" sends a name to the permission check, even without a
  // command after it, and a name with no grant is refused there. A name without that prefix skips
  // the check and is answered as not found, with its whole text. The tray and __zirfo_channel__
  // names get past the check and fail at the plugin lookup. Case counts throughout: APP is not
  // app.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plugin:shell|execute", "error Command plugin:shell|execute not allowed by ACL"},
      {"plugin:window|set_title", "error Command plugin:window|set_title not allowed by ACL"},
      {"plugin:log|log", "error Command plugin:log|log not allowed by ACL"},
      {"plugin:tray|new", "error plugin tray not found"},
      {"plugin:window|teleport", "error Command plugin:window|teleport not allowed by ACL"},
      {"plugin:nothing|here", "error Command plugin:nothing|here not allowed by ACL"},
      {"plugin:app", "error Command plugin:app not allowed by ACL"},
      {"plugin:APP|version", "error Command plugin:APP|version not allowed by ACL"},
      {"version", "error Command version not found"},
      {"plugin-app|version", "error Command plugin-app|version not found"},
      {"Plugin:app|version", "error Command Plugin:app|version not found"},
      {"plugin:__zirfo_channel__|fetch", "error plugin __zirfo_channel__ not found"},
  };
  for (const auto& [command, expected] : cases) {
    EXPECT_EQ(answer(*application, command, kLocalOrigin), expected) << command;
  }
}

TEST(CommandCheck, RefusesEveryPluginCommandToRemotePagesAndOtherWindows) {
  const auto application = program();
  for (const auto& command : every_manifest_command()) {
    const std::string name = command.name.text();
    const std::string refusal = "error Command " + name + " not allowed by ACL";
    // Each call changes one condition only: first the origin with the window main, then the window
    // with a local origin. Granted commands are included, so either condition alone must be enough
    // to refuse.
    EXPECT_EQ(answer(*application, name, kRemoteOrigin), refusal) << name;
    EXPECT_EQ(answer(*application, name, kLocalOrigin, "settings"), refusal) << name;
  }
  // Names without the plugin prefix are not checked and answered as not found.
  EXPECT_EQ(answer(*application, "version", kRemoteOrigin), "error Command version not found");
}

TEST(CommandCheck, MatchesWindowLabelsAsWholeLabelGlobs) {
  auto capability = acl::program_capability();
  // A question mark stands for exactly one character and a star for any number, even none. So
  // "maxn" passes but "man" does not, "tool-" passes with nothing after the hyphen, and "tools"
  // fails for want of it. The pattern must cover the whole label, which rules out "mainx" and
  // "xmain".
  capability.windows = {"ma?n", "tool-*"};
  acl::Authority authority(acl::resolve(capability, acl::permission_manifests()).value());
  const std::vector<std::pair<std::string, bool>> labels = {
      {"main", true},   {"maxn", true},   {"moin", false}, {"tool-", true},  {"tool-palette", true},
      {"mainx", false}, {"xmain", false}, {"man", false},  {"tools", false}, {"", false}};
  for (const auto& [label, passes] : labels) {
    // The second label stays "none", which neither pattern matches, so the outcome rests on the
    // first.
    EXPECT_EQ(authority.check({kAppVersion, label, "none", kLocalOrigin}).ok(), passes) << label;
  }
}

TEST(CommandCheck, MatchesRemoteGrantsByUrlPattern) {
  auto capability = acl::program_capability();
  // Replaces the context instead of adding to it: local pages lose their grant, and just the
  // listed pattern remains. The last check below holds that loss.
  capability.context = acl::ExecutionContext{false, {"https://brelto.ch/*"}};
  acl::Authority authority(acl::resolve(capability, acl::permission_manifests()).value());
  EXPECT_TRUE(authority.check({kAppVersion, "main", "main", kRemoteOrigin}).ok());
  const auto elsewhere = acl::classify_origin("https://example.org/", kLocal);
  EXPECT_FALSE(authority.check({kAppVersion, "main", "main", elsewhere}).ok());
  EXPECT_FALSE(authority.check({kAppVersion, "main", "main", kLocalOrigin}).ok());
}

TEST(OriginClassification, CallsTheHostsOwnSchemesLocal) {
  // Scheme and host are compared without regard to case, and the host as a whole, so a longer name
  // that begins with localhost is not local. A zirfo address without a host is not local either,
  // and text that is no URL gives a remote origin instead of an error.
  const std::vector<std::pair<std::string, bool>> urls = {
      {"zirfo://localhost", true},
      {"zirfo://localhost/", true},
      {"zirfo://localhost/index.html?x=1#y", true},
      // The engine keeps a lone "%" of a page's address as it is.
      {"zirfo://localhost/?q=100%", true},
      {"zirfo://localhost/100%/x#50%", true},
      {"https://brelto.ch/?q=100%", false},
      {"ZIRFO://LocalHost/", true},
      {"zirfo-ipc://localhost/plugin%3Aapp%7Cversion", true},
      {"zirfo-ipc://elsewhere/", true},
      {"zirfo://elsewhere/", false},
      {"zirfo://localhost.brelto.ch/", false},
      {"zirfo:index.html", false},
      {"https://localhost/", false},
      {"https://brelto.ch/breltozirfo", false},
      {"about:blank", false},
      {"data:text/html,hi", false},
      {"", false},
      {"not a url", false},
  };
  for (const auto& [url, local] : urls) {
    const auto origin = acl::classify_origin(url, kLocal);
    EXPECT_EQ(origin.local, local) << url;
    // The address is kept as it was given, with its upper-case letters and lone percent signs,
    // even when it cannot be read as a URL.
    EXPECT_EQ(origin.url, url);
  }
}

}  // namespace
}  // namespace zirfo
