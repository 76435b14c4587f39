#include <gtest/gtest.h>

#include "harness.hpp"

namespace zirfo::testing {

TEST(PageLoad, ServesTheEntryDocumentAndRunsThePageScript) {
  HostSession host;
  EXPECT_EQ(host.eval("location.origin"), "\"zirfo://localhost\"");
  EXPECT_EQ(host.eval("document.title"), "\"kordap\"");
  EXPECT_EQ(host.eval("document.getElementById('root').childElementCount > 0"), "true");
}

}  // namespace zirfo::testing
