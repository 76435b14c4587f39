#pragma once

#include <gtk/gtk.h>

#include "plugins/plugin.hpp"

namespace zirfo::webview {

// The window plugin's view of a live GTK window. Main thread only.
class GtkWindowAccess final : public plugins::WindowAccess {
 public:
  explicit GtkWindowAccess(GtkWindow* window) : window_(window) {}

  std::string title() const override;
  plugins::PixelSize inner_size() const override;
  double scale_factor() const override;
  bool is_resizable() const override;
  void announce(const std::string& text) const override;

 private:
  GtkWindow* window_;
};

}  // namespace zirfo::webview
