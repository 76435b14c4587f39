/*
 * Builds the configuration record from values compiled in and from two texts that the caller may
 * replace. The development server address is parsed into its parts first, and a failure there ends
 * the build before a record exists. Fields not assigned here keep the defaults of their structs.
 */
#include "config/configuration.hpp"

#include <glib.h>

#include "common/glib_ptr.hpp"
#include "config/version.hpp"

namespace zirfo::config {

const char* const kVersion = kProjectVersion;

namespace {

Result<ServerAddress> parse_server_address(std::string_view text) {
  // g_uri_parse() needs a terminated string, which a view does not promise.
  const std::string url(text);
  GUniquePtr<GError> error;
  GUniquePtr<GUri> uri(g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, out_ptr(error)));  // transfer full
  if (!uri) return Error{"development server address \"" + url + "\" is not a URL: " + error->message};
  const char* host = g_uri_get_host(uri.get());
  if (!host || !*host) return Error{"development server address \"" + url + "\" names no host"};
  return ServerAddress{g_uri_get_scheme(uri.get()), host, g_uri_get_port(uri.get()), g_uri_get_path(uri.get())};
}

}  // namespace

WindowEntry main_window_entry() {
  WindowEntry entry;
  entry.title = kProductName;
  entry.width = 500;
  entry.height = 480;
  entry.resizable = false;
  return entry;
}

// Returns a copy, so changing it leaves the record alone. The map's transparent comparison lets
// the view be looked up without building a string.
std::optional<nlohmann::json> Configuration::plugin_configuration(std::string_view plugin) const {
  const auto found = plugins.find(plugin);
  if (found == plugins.end()) return std::nullopt;
  return found->second;
}

Result<Configuration> build_configuration(const RecordTexts& texts) {
  auto development_server = parse_server_address(texts.development_server_url);
  if (!development_server) return development_server.error();

  Configuration record;
  record.product_name = kProductName;
  record.version = texts.version;
  record.identifier = kIdentifier;
  // The desktop ties the window to its entry, icon and name by this ID (ch.brelto.zirfo.desktop).
  record.gtk_application_id = true;
  record.windows = {main_window_entry()};
  record.build.development_server = std::move(development_server).value();
  record.build.frontend_folder = "../dist";
  record.bundle.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                         "icons/icon.ico"};
  return record;
}

}  // namespace zirfo::config
