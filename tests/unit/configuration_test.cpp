/*
 * Pins the values of the built-in configuration record and follows them into what is built from
 * it. The record from build_configuration() is checked by itself first, then passed to
 * build_package_info, and last the whole application context is built, which carries the package
 * and the window icon. The closing test hands the context replacement texts for the version and
 * the development server address, and expects the error message to name the text at fault.
 */
#include "config/configuration.hpp"

#include <gtest/gtest.h>

#include "app/application_context.hpp"
#include "config/package_info.hpp"

namespace zirfo::config {
namespace {

TEST(Configuration, IdentityAndTheOneWindow) {
  const Configuration record = build_configuration().value();
  EXPECT_EQ(record.product_name, "breltoZIRFO");
  EXPECT_EQ(record.version, kVersion);
  EXPECT_EQ(record.identifier, "ch.brelto.zirfo");
  EXPECT_EQ(record.main_executable_name, std::nullopt);
  // An assertion, since front() on an empty list is undefined behaviour.
  ASSERT_EQ(record.windows.size(), 1u);
  const WindowEntry& main = record.windows.front();
  // The record holds the same entry that main_window_entry() gives on its own, so the checks below
  // hold for both.
  EXPECT_EQ(main, main_window_entry());
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.url, "index.html");
  EXPECT_EQ(main.title, "breltoZIRFO");
  EXPECT_FALSE(main.resizable);
  // Five flags share one expectation: a failure here, or in the line below, does not tell which
  // flag changed.
  EXPECT_TRUE(main.create && main.visible && main.focus && main.decorations && main.closable);
  EXPECT_FALSE(main.center || main.javascript_disabled || main.zoom_hotkeys_enabled || main.incognito);
  EXPECT_EQ(main.devtools, std::nullopt);
  EXPECT_EQ(main.user_agent, std::nullopt);
  EXPECT_EQ(main.data_directory, std::nullopt);
  EXPECT_TRUE(main.drag_drop_enabled);
  EXPECT_EQ(record.tray_icon, std::nullopt);
  EXPECT_TRUE(record.gtk_application_id);
  EXPECT_FALSE(record.global_script_object || record.private_desktop_interfaces);
}

TEST(Configuration, SecurityLeavesThePageAlone) {
  // Copied out of the temporary result, so the settings remain usable after this statement.
  const SecuritySettings security = build_configuration().value().security;
  EXPECT_EQ(security.content_security_policy, std::nullopt);
  EXPECT_EQ(security.development_content_security_policy, std::nullopt);
  EXPECT_FALSE(security.freeze_prototypes);
  EXPECT_FALSE(security.policy_modification_disabled);
  EXPECT_FALSE(security.file_asset_protocol_enabled);
  EXPECT_TRUE(security.file_asset_allowed_paths.empty());
  EXPECT_FALSE(security.isolation_frame);
  EXPECT_TRUE(security.capabilities.empty());
  EXPECT_TRUE(security.extra_response_headers.empty());
}

TEST(Configuration, BuildBundleAndPlugins) {
  const Configuration record = build_configuration().value();
  EXPECT_EQ(record.build.development_server.scheme, "http");
  EXPECT_EQ(record.build.development_server.host, "localhost");
  EXPECT_EQ(record.build.development_server.port, 5173);
  EXPECT_EQ(record.build.development_server.path, "/");
  EXPECT_EQ(record.build.frontend_folder, "../dist");
  EXPECT_EQ(record.build.before_development_command, std::nullopt);
  EXPECT_FALSE(record.build.remove_ungranted_commands);

  EXPECT_TRUE(record.bundle.active);
  EXPECT_EQ(record.bundle.targets, "all");
  // The comparison covers order as well as content, so reordering the icons fails it too.
  EXPECT_EQ(record.bundle.icons,
            (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                                      "icons/icon.ico"}));
  EXPECT_EQ(record.bundle.publisher, std::nullopt);
  EXPECT_EQ(record.bundle.android_min_sdk_version, 24);

  EXPECT_TRUE(record.plugins.empty());
  // Looking up a plugin that the record does not list gives no value, as opposed to an empty
  // configuration.
  EXPECT_EQ(record.plugin_configuration("shell"), std::nullopt);
}

TEST(Configuration, PackageInformation) {
  const PackageInfo package = build_package_info(build_configuration().value()).value();
  EXPECT_EQ(package.name, "breltoZIRFO");
  // Compared in parsed form with the same constant, so a new version number needs no change here.
  EXPECT_EQ(package.version, parse_semantic_version(kVersion).value());
  EXPECT_EQ(package.authors, "you");
  EXPECT_FALSE(package.description.empty());
  // The description has to stay on a single line.
  EXPECT_EQ(package.description.find('\n'), std::string::npos);
  EXPECT_EQ(package.package_name, "app");
}

TEST(Configuration, TheContextCarriesPackageAndIcon) {
  const auto context = app::build_application_context({});
  // Stops here on failure and prints the reason, because the lines below read through the result.
  ASSERT_TRUE(context.ok()) << context.error().message;
  EXPECT_EQ(context->package.version, parse_semantic_version(kVersion).value());
  EXPECT_EQ(context->default_window_icon.width, 32);
  // Four bytes a pixel: 32 x 32 x 4 = 4096, which with the width above fixes the height at 32 too.
  EXPECT_EQ(context->default_window_icon.rgba.size(), 4096u);
}

// Either constant failing to parse fails the whole context. The URL parser's own reason
// follows the texts given here.
TEST(Configuration, AnUnparsableVersionOrServerAddressFailsTheContext) {
  // Each case spoils one text and keeps the other valid, so the error can come from that one
  // alone. "1.5.3-" has an empty identifier after its hyphen, "localhost:5173" reads as scheme
  // "localhost" with no host, and 99999 is above the highest port, 65535.
  const struct {
    RecordTexts texts;
    std::string error_start;
  } cases[] = {
      {{"1.5", kDevelopmentServerUrl}, "version \"1.5\" is not MAJOR.MINOR.PATCH"},
      {{"v1.5.3", kDevelopmentServerUrl}, "version \"v1.5.3\" is not MAJOR.MINOR.PATCH"},
      {{"1.5.3-", kDevelopmentServerUrl}, "invalid identifier \"\" in version \"1.5.3-\""},
      {{kVersion, "localhost:5173"}, "development server address \"localhost:5173\" names no host"},
      {{kVersion, "localhost"}, "development server address \"localhost\" is not a URL: "},
      {{kVersion, "http://[::1/"}, "development server address \"http://[::1/\" is not a URL: "},
      {{kVersion, "http://localhost:99999/"}, "development server address \"http://localhost:99999/\" is not a URL: "},
  };
  for (const auto& c : cases) {
    const auto context = app::build_application_context({}, c.texts);
    ASSERT_FALSE(context.ok()) << c.texts.version << " " << c.texts.development_server_url;
    // A text ending in ": " is only the beginning of the message, and something must follow it;
    // the other texts must match in full.
    if (c.error_start.ends_with(": ")) {
      EXPECT_TRUE(context.error().message.starts_with(c.error_start)) << context.error().message;
      EXPECT_GT(context.error().message.size(), c.error_start.size()) << "gives the parser's reason";
    } else {
      EXPECT_EQ(context.error().message, c.error_start);
    }
  }
}

}  // namespace
}  // namespace zirfo::config
