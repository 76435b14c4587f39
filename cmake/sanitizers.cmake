# -DZIRFO_SANITIZE=ON builds everything with AddressSanitizer (LeakSanitizer included) and
# UndefinedBehaviorSanitizer. Undefined behaviour stops the process at its first report, as a
# memory error does, so no test can pass over one.
option(ZIRFO_SANITIZE "Build with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer" OFF)

set(ZIRFO_TEST_LAUNCHER "")
if(ZIRFO_SANITIZE)
  # Without the vptr check: WebKit is built without RTTI, and its calls into inline standard
  # library code (shared_ptr's release) bind to this build's checked copies, which then take
  # WebKit's own objects for broken ones.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # GCC's own manual warns that the sanitizers raise false "may be used uninitialized" reports
  # (here inside std::regex and std::function), which -Werror would turn into failed builds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  # Every test process (and test discovery) starts through this script, which sets the
  # sanitizer options and the leak suppressions for it and for the processes it starts.
  set(ZIRFO_TEST_LAUNCHER ${PROJECT_SOURCE_DIR}/scripts/with-sanitizers)
endif()

# -DZIRFO_FUZZ=ON (with clang) builds the libFuzzer targets of fuzz/ instead of the tests:
# every object with coverage instrumentation for the fuzzer and the same two sanitizers.
option(ZIRFO_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)
if(ZIRFO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZIRFO_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
