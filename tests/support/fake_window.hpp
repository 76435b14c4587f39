#pragma once

// A window for the commands that ask about the live window, where there is no display.

#include <string>
#include <utility>
#include <vector>

#include "config/configuration.hpp"
#include "plugins/plugin.hpp"

namespace zirfo::test {

class FakeWindow final : public plugins::WindowAccess {
 public:
  // What the window answers; by default, the window the program opens, on a screen at scale 1.
  struct Properties {
    std::string title = config::kProductName;
    plugins::PixelSize inner_size = {static_cast<int>(config::main_window_entry().width),
                                     static_cast<int>(config::main_window_entry().height)};
    double scale_factor = 1.0;
    bool resizable = false;
  };

  FakeWindow() = default;
  explicit FakeWindow(Properties properties) : properties_(std::move(properties)) {}

  std::string title() const override { return properties_.title; }
  plugins::PixelSize inner_size() const override { return properties_.inner_size; }
  double scale_factor() const override { return properties_.scale_factor; }
  bool is_resizable() const override { return properties_.resizable; }
  void announce(const std::string& text) const override { announced_.push_back(text); }
  void show() const override { asked_.push_back("show"); }
  void set_theme(plugins::Theme theme) const override {
    asked_.push_back(theme == plugins::Theme::kDark ? "theme dark" : "theme light");
  }
  // Takes what a stylesheet's rgb() writes, the form the page reports.
  bool set_background_color(const std::string& css_colour) const override {
    if (!css_colour.starts_with("rgb")) return false;
    asked_.push_back("background " + css_colour);
    return true;
  }

  // What the window was asked to announce, in order.
  const std::vector<std::string>& announced() const { return announced_; }
  // What else the window was asked to do, in order ("show", "theme dark", "background rgb(0, 0, 0)").
  const std::vector<std::string>& asked() const { return asked_; }

 private:
  Properties properties_;
  mutable std::vector<std::string> announced_;
  mutable std::vector<std::string> asked_;
};

}  // namespace zirfo::test
