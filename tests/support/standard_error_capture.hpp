#pragma once

// Standard error of this process, taken over for a while, for tests of what the host writes
// there.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace zirfo::test {

// Standard error of this process, captured for the object's life and readable as it comes.
class StandardErrorCapture {
 public:
  StandardErrorCapture() {
    int pipe_ends[2];
    EXPECT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
    read_end_ = pipe_ends[0];
    // Read as it comes, so that the pipe never fills and blocks the writer.
    fcntl(read_end_, F_SETFL, O_NONBLOCK);
    fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(pipe_ends[1], STDERR_FILENO);
    close(pipe_ends[1]);
  }
  ~StandardErrorCapture() {
    std::cerr.flush();
    fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(read_end_);
  }
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  // All that was written so far.
  const std::string& text() {
    char chunk[4096];
    for (ssize_t got; (got = read(read_end_, chunk, sizeof chunk)) > 0;) text_.append(chunk, static_cast<size_t>(got));
    return text_;
  }

 private:
  int read_end_ = -1;
  int saved_ = -1;
  std::string text_;
};

}  // namespace zirfo::test
