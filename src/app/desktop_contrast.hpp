#pragma once

#include <string>
#include <string_view>

namespace zirfo::app {

// Whether the desktop asks for high contrast: through its accessibility setting, or by a GTK
// theme that is one of the toolkit's own high-contrast themes.
bool high_contrast_asked(std::string_view gtk_theme_name, bool desktop_high_contrast);

// A script that gives the page's root element the mark of the high-contrast look, or takes it
// away. It may run before the root exists (at document start), and then marks it once it does.
std::string contrast_mark_script(bool high_contrast);

}  // namespace zirfo::app
