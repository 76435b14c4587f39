/*
 * Answers queries straight from the GTK window and passes changes on to the announcer and reveal
 * functions.
 */
#include "webview/window_access.hpp"

#include "webview/announcer.hpp"
#include "webview/window_reveal.hpp"

namespace zirfo::webview {

std::string GtkWindowAccess::title() const {
  const char* title = gtk_window_get_title(window_);
  // A window without a title gives null, which std::string must not be built from.
  return title ? title : "";
}

plugins::PixelSize GtkWindowAccess::inner_size() const {
  int width = 0;
  int height = 0;
  gtk_window_get_size(window_, &width, &height);
  // GTK counts logical pixels: 800 by 600 at scale 2 becomes 1600 by 1200.
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  return {width * scale, height * scale};
}

double GtkWindowAccess::scale_factor() const { return gtk_widget_get_scale_factor(GTK_WIDGET(window_)); }

bool GtkWindowAccess::is_resizable() const { return gtk_window_get_resizable(window_); }

// Unqualified, the name would find this one-argument member, not the namespace's function.
void GtkWindowAccess::announce(const std::string& text) const { webview::announce(window_, text); }

void GtkWindowAccess::show() const { show_window(view_); }

void GtkWindowAccess::set_theme(plugins::Theme theme) const { follow_theme(view_, theme); }

bool GtkWindowAccess::set_background_color(const std::string& css_colour) const { return fill_with(view_, css_colour); }

}  // namespace zirfo::webview
