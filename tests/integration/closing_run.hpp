#pragma once

// A change made right before the real executable is closed is never lost: the run that the
// tests of the ways to close it share.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "child_process.hpp"
#include "harness.hpp"
#include "host_process.hpp"

namespace zirfo::test::closing_run {

// The centre of the first element matching `selector`, in the window's pixels.
std::pair<int, int> centre_of(HostSession& host, const std::string& selector);

// Starts the executable on folders named after `name` (so it starts dark), switches the theme
// with a real click on `toggle`, lets `close` close the window at once, and expects status 0,
// nothing on standard error and the light theme stored for the next run.
void expect_theme_switch_kept(const std::string& name, std::pair<int, int> toggle,
                              const std::function<void(HostProcess& host, unsigned long window)>& close);

}  // namespace zirfo::test::closing_run
