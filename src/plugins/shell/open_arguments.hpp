#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace zirfo::plugins::shell {

inline constexpr std::string_view kInvalidPathArgument = "invalid args `path` for command `open`: ";
inline constexpr std::string_view kInvalidWithArgument = "invalid args `with` for command `open`: ";
inline constexpr std::string_view kMissingPath = "command open missing required key path";
inline constexpr std::string_view kUnknownProgram = "unknown program ";
// A program's arguments and name end at their first NUL, so a text holding one would start
// something other than what was checked.
inline constexpr std::string_view kHoldsNul = "holds a NUL character, which no program can be given";

// The programs a caller may name in `with`, by their lower-case name.
enum class Program { Open, Start, XdgOpen, Gio, GnomeOpen, KdeOpen, WslView, Firefox, Chrome, Chromium, Safari };

// The arguments of `open` once decoded: the target as sent, and the program if one was named.
struct OpenArguments {
  std::string path;
  std::optional<Program> program;
};

// Decodes {"path": string, "with"?: string | null}; other keys are ignored, and a `path` or
// `with` holding a NUL is refused. The errors are the texts the caller receives.
Result<OpenArguments> decode_open_arguments(const nlohmann::json& arguments);

// The program a `with` value selects, compared in lower case; none for a name not in the table.
std::optional<Program> program_named(std::string_view name);

}  // namespace zirfo::plugins::shell
