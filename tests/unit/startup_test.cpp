/*
 * Checks how the application context is built and handed over at startup. build_on_context_thread
 * runs a builder on a separate thread and returns its result; run_startup calls a builder and
 * then, only on success, the application, whose status it returns. A builder that fails leads to
 * one line on the error stream and status 101.
 */
#include "app/startup.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <sstream>

namespace zirfo::app {
namespace {

ApplicationContext empty_context() { return build_application_context({}).value(); }

TEST(Startup, BuildsTheContextOnANamedThreadWithAnEightMebibyteStack) {
  // The builder writes these through references from the other thread. They can be read afterwards
  // because the call returns the builder's own result and so has to wait for it.
  size_t stack_size = 0;
  // Linux limits a thread name to 16 bytes including the terminating NUL; "app-context" needs 12.
  char thread_name[16] = {};
  bool on_main_thread = true;
  const pthread_t main_thread = pthread_self();
  auto context = build_on_context_thread([&]() -> Result<ApplicationContext> {
    pthread_attr_t attributes;
    // Reads the attributes of the running thread, so the size checked is the one really in use.
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack_size);
    pthread_attr_destroy(&attributes);
    pthread_getname_np(pthread_self(), thread_name, sizeof thread_name);
    on_main_thread = pthread_equal(pthread_self(), main_thread);
    return empty_context();
  });
  ASSERT_TRUE(context.ok());
  EXPECT_EQ(stack_size, 8u * 1024 * 1024);
  EXPECT_STREQ(thread_name, "app-context");
  EXPECT_FALSE(on_main_thread);
}

TEST(Startup, HandsTheContextToTheApplicationAndReturnsItsStatus) {
  std::ostringstream err;
  std::string product;
  const int status = run_startup({[] { return Result<ApplicationContext>(empty_context()); },
                                  [&](ApplicationContext context) {
                                    product = context.config.product_name;
                                    return 0;
                                  }},
                                 err);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(product, "breltoZIRFO");
  EXPECT_EQ(err.str(), "");
}

TEST(Startup, AContextFailureWritesOneLineAndNeverStartsTheApplication) {
  // The builder returns an error in the first round and throws in the second; both must end in the
  // same line and status.
  for (bool throws : {false, true}) {
    std::ostringstream err;
    bool application_started = false;
    const int status = run_startup({[throws]() -> Result<ApplicationContext> {
                                      if (throws) throw std::runtime_error("version does not parse");
                                      return Error{"version does not parse"};
                                    },
                                    [&](ApplicationContext) {
                                      application_started = true;
                                      return 0;
                                    }},
                                   err);
    EXPECT_EQ(status, 101);
    EXPECT_FALSE(application_started);
    EXPECT_EQ(err.str(), "generated application context failed during creation: version does not parse\n");
  }
}

}  // namespace
}  // namespace zirfo::app
