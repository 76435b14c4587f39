#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace zirfo::plugins {

using Json = nlohmann::json;

// A command's outcome: its JSON result, or the text the page's promise rejects with.
using CommandResult = Result<Json>;

// Physical pixels, as the window system reports them times the scale factor.
struct PixelSize {
  int width = 0;
  int height = 0;
};

enum class Theme { kDark, kLight };

// The live window a command was sent from. The web view layer implements it; its methods
// are called on the main thread only.
class WindowAccess {
 public:
  virtual ~WindowAccess() = default;
  virtual std::string title() const = 0;
  virtual PixelSize inner_size() const = 0;
  virtual double scale_factor() const = 0;
  virtual bool is_resizable() const = 0;
  // Has the desktop's screen reader speak `text` at once, wherever the keyboard focus is.
  virtual void announce(const std::string& text) const = 0;
  // Shows the window, which waits hidden until its page has been drawn once.
  virtual void show() const = 0;
  // The title bar and borders in the dark or the light look.
  virtual void set_theme(Theme theme) const = 0;
  // Every layer under the page in `css_colour` (as a stylesheet writes it); false, with
  // nothing changed, for a text that names no colour.
  virtual bool set_background_color(const std::string& css_colour) const = 0;
};

// Who sent a command.
struct Caller {
  std::string window_label;
  std::string webview_label;
  // The calling window; null for commands that run on a worker (window calls belong to the
  // main thread).
  const WindowAccess* window = nullptr;
};

// Where a command runs.
enum class Execution {
  kMainThread,  // at once, inside the request handler
  kWorker,      // on a thread of the host's task pool; the answer is delivered on the main thread
};

// A named group of host commands; a call names one as "plugin:" + name() + "|" + command
// (CommandName).
class Plugin {
 public:
  virtual ~Plugin() = default;

  virtual std::string_view name() const = 0;

  // Runs once at start-up, before any window opens, with the plugin's entry of the
  // configuration's plugin group, or nothing when there is no entry (never an error).
  // An error stops the start with status 101.
  virtual Status setup(const std::optional<Json>& configuration) {
    (void)configuration;
    return success();
  }

  // Where `command` runs. Commands that run on a worker may run several at once, so
  // handle() must be safe to call concurrently for them.
  virtual Execution execution(std::string_view command) const {
    (void)command;
    return Execution::kMainThread;
  }

  // Runs `command` (the part after "|") with the request's arguments (a JSON object; a raw
  // byte body arrives as an array of byte values). The permission check has passed already.
  // A command the plugin does not have answers command_not_found(command).
  virtual CommandResult handle(std::string_view command, const Json& arguments, const Caller& caller) const = 0;

  // Scripts installed in every document after the bridge core, in this order.
  virtual std::vector<std::string> scripts() const { return {}; }
};

// The answer for a command that no handler takes: "Command " + name + " not found".
Error command_not_found(std::string_view name);

}  // namespace zirfo::plugins
