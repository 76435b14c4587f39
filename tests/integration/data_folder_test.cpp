// A data folder the engine cannot use: one line on standard error names it and says why, and
// the calculator works on, keeping its preferences for the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "calculator_page.hpp"
#include "harness.hpp"
#include "host_process.hpp"

namespace zirfo::test {
namespace {

TEST(DataFolder, WhenUnusableOneLineSaysWhereAndWhyAndTheCalculatorWorks) {
  // A file where the folder belongs.
  const std::string data_folder = std::string(g_get_user_data_dir()) + "/ch.brelto.zirfo";
  ASSERT_TRUE(g_file_set_contents(data_folder.c_str(), "not a folder", -1, nullptr));

  HostProcess process;
  const unsigned long window = process.wait_for_window("breltoZIRFO");
  ASSERT_NE(window, 0u) << process.standard_error();
  process.request_close(window);
  EXPECT_EQ(process.wait(), 0);
  EXPECT_EQ(process.standard_error(), "Preferences are kept for this run only: cannot use the data folder " +
                                          data_folder + ": Not a directory\n");

  HostSession host;
  calculator_page::type_into(host, 'a', "2");
  calculator_page::type_into(host, 'b', "4");
  calculator_page::type_into(host, 'c', "3");
  EXPECT_EQ(calculator_page::values(host), R"(["2","4","3","6"])");
  calculator_page::toggle_theme(host);
  EXPECT_EQ(host.eval("localStorage.getItem('zirfo-theme')"), "\"light\"");
}

}  // namespace
}  // namespace zirfo::test
