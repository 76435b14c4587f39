// The page's three images: served as SVG images, and only the site icon is ever asked for.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "harness.hpp"

namespace zirfo::test {
namespace {

void record_request(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*, gpointer requested) {
  static_cast<std::vector<std::string>*>(requested)->push_back(webkit_web_resource_get_uri(resource));
}

TEST(StaticImages, ThePageLoadsItsFilesAndNeverTheSpriteOrTheLogo) {
  HostSession host;
  std::vector<std::string> requested;
  const gulong handler = g_signal_connect(host.view(), "resource-load-started", G_CALLBACK(record_request), &requested);
  host.reload();
  // Once the page has loaded and come to rest it asks for nothing more, and its own record of
  // what it fetched names every request the view must then have seen start.
  ASSERT_TRUE(host.wait_for("document.readyState === 'complete' && document.getAnimations().length === 0"));
  const auto fetched =
      nlohmann::json::parse(host.eval("performance.getEntriesByType('resource').map((entry) => entry.name)"));
  const bool all_seen = pump_until([&] {
    return std::all_of(fetched.begin(), fetched.end(), [&](const nlohmann::json& uri) {
      return std::find(requested.begin(), requested.end(), uri.get<std::string>()) != requested.end();
    });
  });
  g_signal_handler_disconnect(host.view(), handler);
  EXPECT_TRUE(all_seen) << fetched.dump() << " against " << ::testing::PrintToString(requested);

  for (const char* expected : {"zirfo://localhost", "zirfo://localhost/assets/index-D1oxfW9g.js",
                               "zirfo://localhost/assets/index-BH4ujeMQ.css"}) {
    EXPECT_NE(std::find(requested.begin(), requested.end(), expected), requested.end())
        << expected << " not among " << ::testing::PrintToString(requested);
  }
  for (const std::string& uri : requested) {
    EXPECT_EQ(uri.find("icons.svg"), std::string::npos) << uri;
    EXPECT_EQ(uri.find("breltoZIRFO.svg"), std::string::npos) << uri;
  }
}

TEST(StaticImages, EachImageIsServedAsSvgAndDrawsAsAnImage) {
  HostSession host;
  // An <img> only draws an SVG that arrives as image/svg+xml.
  EXPECT_EQ(host.eval_async(R"(
      const seen = [];
      for (const path of ['/favicon.svg', '/icons.svg', '/breltoZIRFO.svg']) {
        const response = await fetch(path);
        const image = new Image();
        image.src = path;
        const drawn = await image.decode().then(() => true, () => false);
        seen.push([path, response.headers.get('content-type'), drawn, image.naturalWidth, image.naturalHeight]);
      }
      return seen;)"),
            R"([["/favicon.svg","image/svg+xml",true,48,46],["/icons.svg","image/svg+xml",true,300,150],)"
            R"(["/breltoZIRFO.svg","image/svg+xml",true,666,666]])");
}

}  // namespace
}  // namespace zirfo::test
