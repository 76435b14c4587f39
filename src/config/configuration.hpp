#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.hpp"
#include "config/window_entry.hpp"

namespace zirfo::config {

inline constexpr const char* kProductName = "breltoZIRFO";
// The project version of CMakeLists.txt, defined where the build's generated header is read.
extern const char* const kVersion;
// The maker's web domain brelto.ch reversed, then the product's short name.
inline constexpr const char* kIdentifier = "ch.brelto.zirfo";
inline constexpr const char* kDevelopmentServerUrl = "http://localhost:5173/";

struct SecuritySettings {
  std::optional<std::string> content_security_policy;
  std::optional<std::string> development_content_security_policy;
  bool freeze_prototypes = false;
  bool policy_modification_disabled = false;
  bool file_asset_protocol_enabled = false;
  std::vector<std::string> file_asset_allowed_paths;
  bool isolation_frame = false;  // off: the page talks to the host directly
  std::vector<std::string> capabilities;
  std::vector<std::pair<std::string, std::string>> extra_response_headers;
};

// The development server address, parsed.
struct ServerAddress {
  std::string scheme;
  std::string host;
  int port = -1;
  std::string path;
};

// Recorded only: this build always serves the page from the embedded asset table.
struct BuildSettings {
  ServerAddress development_server;
  std::string frontend_folder;
  std::optional<std::string> before_development_command;
  std::optional<std::string> before_build_command;
  std::optional<std::string> before_bundle_command;
  std::vector<std::string> features;
  std::vector<std::string> extra_watched_folders;
  std::optional<std::string> custom_runner;
  bool remove_ungranted_commands = false;
};

// Read only by the packaging tool, never at run time.
struct BundleSettings {
  bool active = true;
  std::string targets = "all";
  std::vector<std::string> icons;
  std::optional<std::string> publisher;
  std::optional<std::string> home_page;
  std::optional<std::string> rights_notice;
  std::optional<std::string> licence;
  std::optional<std::string> licence_file;
  std::optional<std::string> category;
  std::optional<std::string> short_description;
  std::optional<std::string> long_description;
  std::vector<std::string> file_associations;
  std::vector<std::string> external_binaries;
  std::vector<std::string> resources;
  bool updater_artefacts = false;
  bool local_tools_folder = false;
  int android_min_sdk_version = 24;
};

// The compiled-in configuration record.
struct Configuration {
  // identity
  std::string product_name;
  std::string version;
  std::string identifier;
  std::optional<std::string> main_executable_name;
  // application
  std::vector<WindowEntry> windows;
  std::optional<std::string> tray_icon;
  bool global_script_object = false;
  bool gtk_application_id = false;  // the identifier as GTK's application ID (window properties, bus name)
  bool private_desktop_interfaces = false;
  SecuritySettings security;

  BuildSettings build;
  BundleSettings bundle;
  std::map<std::string, nlohmann::json, std::less<>> plugins;

  // A plugin's own configuration; absent (not an error) when the record has none for it.
  std::optional<nlohmann::json> plugin_configuration(std::string_view plugin) const;
};

// The texts that building the record parses; tests replace them to see a failure.
struct RecordTexts {
  std::string_view version = kVersion;
  std::string_view development_server_url = kDevelopmentServerUrl;
};

// The window entry "main" as compiled in.
WindowEntry main_window_entry();

// Builds the record; fails when the development server address does not parse as a URL.
Result<Configuration> build_configuration(const RecordTexts& texts = {});

}  // namespace zirfo::config
