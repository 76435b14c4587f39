// The page reaches nothing but the host's own two schemes: every other request the page's
// script can make is refused by the engine before it leaves, while the page works as ever.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/glib_ptr.hpp"
#include "config/configuration.hpp"
#include "harness.hpp"

namespace zirfo::test {
namespace {

// A server on 127.0.0.1 that writes down the first line of every request it receives and
// then closes the connection, so that a request that does arrive ends at once.
class RecordingServer {
 public:
  RecordingServer() : service_(GRefPtr<GSocketService>::adopt(g_socket_service_new())) {
    auto loopback = GRefPtr<GInetAddress>::adopt(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
    auto address = GRefPtr<GSocketAddress>::adopt(g_inet_socket_address_new(loopback.get(), 0));
    GSocketAddress* bound = nullptr;  // transfer full
    GUniquePtr<GError> error;
    g_socket_listener_add_address(G_SOCKET_LISTENER(service_.get()), address.get(), G_SOCKET_TYPE_STREAM,
                                  G_SOCKET_PROTOCOL_TCP, nullptr, &bound, out_ptr(error));
    EXPECT_EQ(error, nullptr) << error->message;
    if (bound) {
      port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
      g_object_unref(bound);
    }
    g_signal_connect(service_.get(), "incoming", G_CALLBACK(on_incoming), this);
    g_socket_service_start(service_.get());
  }
  ~RecordingServer() { g_socket_service_stop(service_.get()); }

  std::string origin() const { return "127.0.0.1:" + std::to_string(port_); }
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  static gboolean on_incoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer data) {
    auto* server = static_cast<RecordingServer*>(data);
    // A request is short: its head arrives in one read, and its first line names it.
    char head[4096] = {};
    GInputStream* input = g_io_stream_get_input_stream(G_IO_STREAM(connection));
    const gssize got = g_input_stream_read(input, head, sizeof head - 1, nullptr, nullptr);
    const std::string text(head, got > 0 ? static_cast<std::size_t>(got) : 0);
    server->requests_.push_back(text.substr(0, text.find("\r\n")));
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    return TRUE;
  }

  GRefPtr<GSocketService> service_;
  guint16 port_ = 0;
  std::vector<std::string> requests_;
};

TEST(NetworkBlock, NoRequestOfThePageLeavesForAnythingButTheHostsSchemes) {
  RecordingServer server;
  HostSession host;
  host.run("localStorage.setItem('zirfo-theme', 'light')");
  // Each way a script has to send something out, and what each of them ends in.
  const std::string outcomes = host.eval_async(R"(
    const http = 'http://)" + server.origin() + R"(';
    const ended = (start) => new Promise((settle) => start(() => settle('arrived'), () => settle('refused')));
    navigator.sendBeacon(http + '/beacon', JSON.stringify({ ...localStorage }));
    return Promise.all([
      fetch(http + '/fetch', { method: 'POST', body: JSON.stringify({ ...localStorage }) })
        .then(() => 'arrived', () => 'refused'),
      ended((arrived, refused) => {
        const request = new XMLHttpRequest();
        request.open('GET', http + '/xhr');
        request.onload = arrived;
        request.onerror = refused;
        request.send();
      }),
      ended((arrived, refused) => {
        const image = new Image();
        image.onload = arrived;
        image.onerror = refused;
        image.src = http + '/image.png';
      }),
      ended((arrived, refused) => {
        const sheet = document.createElement('link');
        sheet.rel = 'stylesheet';
        sheet.onload = arrived;
        sheet.onerror = refused;
        sheet.href = http + '/style.css';
        document.head.append(sheet);
      }),
      ended((arrived, refused) => {
        const socket = new WebSocket('ws://)" + server.origin() +
                                               R"(/socket');
        socket.onopen = arrived;
        socket.onerror = refused;
      }),
      fetch('file:///etc/hostname').then(() => 'arrived', () => 'refused'),
    ]);
  )");
  EXPECT_EQ(outcomes, R"(["refused","refused","refused","refused","refused","refused"])");
  EXPECT_EQ(server.requests(), std::vector<std::string>{});

  // The page's own requests still go: its assets drew it, and the bridge answers.
  EXPECT_EQ(host.eval_async("return window.__ZIRFO_BRIDGE__.invoke('plugin:app|version')"),
            "\"" + std::string(config::kVersion) + "\"");
  EXPECT_EQ(
      host.eval(
          "[...document.styleSheets].some((sheet) => sheet.href.startsWith('zirfo:') && sheet.cssRules.length > 0)"),
      "true");
}

}  // namespace
}  // namespace zirfo::test
