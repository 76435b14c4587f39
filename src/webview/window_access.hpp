#pragma once

#include <gtk/gtk.h>

#include "plugins/plugin.hpp"

typedef struct _ZirfoWebView ZirfoWebView;

namespace zirfo::webview {

// The window plugin's view of a live GTK window and the host's view in it. Main thread only.
class GtkWindowAccess final : public plugins::WindowAccess {
 public:
  GtkWindowAccess(GtkWindow* window, ZirfoWebView* view) : window_(window), view_(view) {}

  std::string title() const override;
  plugins::PixelSize inner_size() const override;
  double scale_factor() const override;
  bool is_resizable() const override;
  void announce(const std::string& text) const override;
  void show() const override;
  void set_theme(plugins::Theme theme) const override;
  bool set_background_color(const std::string& css_colour) const override;

 private:
  GtkWindow* window_;
  ZirfoWebView* view_;  // the host's view in it, whose page sent the command
};

}  // namespace zirfo::webview
