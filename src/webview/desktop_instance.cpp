#include "webview/desktop_instance.hpp"

namespace zirfo::webview {
namespace {

GRefPtr<GtkApplication> new_application(const char* application_id) {
  return GRefPtr<GtkApplication>::adopt(gtk_application_new(application_id, G_APPLICATION_DEFAULT_FLAGS));
}

}  // namespace

DesktopInstance register_on_desktop(const std::optional<std::string>& application_id, std::ostream& err) {
  if (application_id) {
    g_set_prgname(application_id->c_str());
    // Both halves of WM_CLASS the same, where GDK would capitalise the class half.
    gdk_set_program_class(application_id->c_str());
  }
  auto application = new_application(application_id ? application_id->c_str() : nullptr);
  GUniquePtr<GError> error;
  if (!g_application_register(G_APPLICATION(application.get()), nullptr, out_ptr(error))) {
    err << "could not register " << application_id.value_or("the program")
        << " on the session bus, so a second start opens a second window: " << error->message << std::endl;
    application = new_application(nullptr);
  }
  const bool another_runs = g_application_get_is_remote(G_APPLICATION(application.get()));
  return {std::move(application), another_runs};
}

int run_desktop_instance(const DesktopInstance& instance) {
  // No arguments: the first process gets "activate", and a later start sends it one (with the
  // start's notification ID, for the window manager's focus rules) and ends without a loop.
  return g_application_run(G_APPLICATION(instance.application.get()), 0, nullptr);
}

}  // namespace zirfo::webview
