#include <gtest/gtest.h>

#include "harness.hpp"

namespace zirfo::test {

TEST(PageLoad, ServesTheEntryDocumentAndRunsThePageScript) {
  HostSession host;
  EXPECT_EQ(host.eval("location.origin"), "\"zirfo://localhost\"");
  EXPECT_EQ(host.eval("document.title"), "\"kordap\"");
  EXPECT_EQ(host.eval("document.getElementById('root').childElementCount > 0"), "true");
}

}  // namespace zirfo::test

namespace zirfo::test {

TEST(PageLoad, AnswersEveryMethodAlikeWithTheAssetAndItsType) {
  HostSession host;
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

}  // namespace zirfo::test
