# Writes a C++ source that holds every bridge script as a string constant, keyed by its path
# under src/. Run as: cmake -DSOURCE_ROOT=<src> -DOUTPUT=<file.cpp> -DSCRIPTS=<a.js;b.js> -P embed_scripts.cmake
set(delimiter "zirfo_js")
set(entries "")
foreach(script IN LISTS SCRIPTS)
  file(READ ${script} text)
  if(text MATCHES "\\)${delimiter}\"")
    message(FATAL_ERROR "${script} contains the raw string delimiter )${delimiter}\"")
  endif()
  file(RELATIVE_PATH key ${SOURCE_ROOT} ${script})
  string(APPEND entries "    {\"${key}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()
file(WRITE ${OUTPUT} "// Generated from the bridge scripts under src/; do not edit.
#include \"common/embedded_scripts.hpp\"

namespace zirfo {
namespace {

struct EmbeddedScript {
  std::string_view key;
  std::string_view text;
};

constexpr EmbeddedScript kScripts[] = {
${entries}};

}  // namespace

std::optional<std::string_view> embedded_script(std::string_view key) {
  for (const auto& script : kScripts) {
    if (script.key == key) return script.text;
  }
  return std::nullopt;
}

}  // namespace zirfo
")
