/*
 * Decides whether high contrast is wanted and writes the script that makes the page's mark match.
 */
#include "app/desktop_contrast.hpp"

namespace zirfo::app {

bool high_contrast_asked(std::string_view gtk_theme_name, bool desktop_high_contrast) {
  return desktop_high_contrast || gtk_theme_name == "HighContrast" || gtk_theme_name == "HighContrastInverse";
}

std::string contrast_mark_script(bool high_contrast) {
  const std::string on = high_contrast ? "true" : "false";
  // The second argument of toggleAttribute forces the state, so running the script again changes
  // nothing. The observer disconnects before marking, so it marks once.
  return "(() => {\n"
         "  const mark = () => document.documentElement.toggleAttribute(\"data-high-contrast\", " +
         on +
         ");\n"
         "  if (document.documentElement) return mark();\n"
         "  new MutationObserver((_, observer) => {\n"
         "    if (!document.documentElement) return;\n"
         "    observer.disconnect();\n"
         "    mark();\n"
         "  }).observe(document, {childList: true});\n"
         "})();\n";
}

}  // namespace zirfo::app
