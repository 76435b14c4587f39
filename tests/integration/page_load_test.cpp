/*
 * Loads the page through a HostSession and checks, with scripts run inside it, what the zirfo
 * scheme answers. Each test opens a session of its own, and results come back as JSON text, so an
 * expected string carries its own quotes.
 */
#include <gtest/gtest.h>

#include "harness.hpp"

namespace zirfo::test {

TEST(PageLoad, ServesTheEntryDocumentAndRunsThePageScript) {
  HostSession host;
  EXPECT_EQ(host.eval("location.origin"), "\"zirfo://localhost\"");
  EXPECT_EQ(host.eval("document.title"), "\"breltoZIRFO\"");
  EXPECT_EQ(host.eval("document.getElementById('root').childElementCount > 0"), "true");
}

}  // namespace zirfo::test

namespace zirfo::test {

TEST(PageLoad, AnswersEveryMethodAlikeWithTheAssetAndItsType) {
  HostSession host;
  // Compares status, type and body length, not the body itself; the query must not keep the path
  // from finding the asset.
  const std::string answers = host.eval_async(R"(
    const read = async (init) => {
      const response = await fetch('/favicon.svg?v=2', init);
      return [response.status, response.headers.get('Content-Type'), (await response.text()).length];
    };
    const get = await read({});
    const post = await read({ method: 'POST', body: 'ignored' });
    return { same: JSON.stringify(get) === JSON.stringify(post), status: get[0], type: get[1] };)");
  EXPECT_EQ(answers, R"({"same":true,"status":200,"type":"image/svg+xml"})");
}

TEST(PageLoad, AssetAnswersKeepTheOriginTheViewWasCreatedFor) {
  HostSession host;
  // The test itself sends the view to another host of the application scheme (whose requests
  // the asset handler answers with the index document), past the host's navigation policy,
  // which would refuse the move.
  allow_every_navigation(host.view());
  bool finished = false;
  const gulong handler = g_signal_connect(host.view(), "load-changed",
                                          G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer done) {
                                            if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(done) = true;
                                          }),
                                          &finished);
  webkit_web_view_load_uri(host.view(), "zirfo://elsewhere/");
  const bool loaded = pump_until([&] { return finished; }, 20s);
  // The handler writes to the local `finished`, so it goes before ASSERT_TRUE, which returns from
  // the test on failure.
  g_signal_handler_disconnect(host.view(), handler);
  ASSERT_TRUE(loaded);
  // A failed load ends with WEBKIT_LOAD_FINISHED too, so it is the origin that shows the move took
  // place.
  ASSERT_EQ(host.eval("location.origin"), "\"zirfo://elsewhere\"");
  EXPECT_EQ(host.eval_async("return (await fetch('/favicon.svg')).headers.get('Access-Control-Allow-Origin');"),
            "\"zirfo://localhost\"");
}

}  // namespace zirfo::test
