#include "plugins/shell/detached_start.hpp"

#include <glib.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "common/glib_ptr.hpp"

namespace zirfo::plugins::shell {
namespace {

// Runs in the started program's process just before it is executed. That process is the
// grandchild, never a process-group leader, so setsid cannot fail there.
void leave_host_session(gpointer) { setsid(); }

// GLib reports an exec failure by a code of its own; each stands for one errno value.
std::optional<int> errno_of_spawn_error(const GError& error) {
  if (error.domain != G_SPAWN_ERROR) return std::nullopt;
  switch (error.code) {
    case G_SPAWN_ERROR_ACCES:
      return EACCES;
    case G_SPAWN_ERROR_PERM:
      return EPERM;
    case G_SPAWN_ERROR_TOO_BIG:
      return E2BIG;
    case G_SPAWN_ERROR_NOEXEC:
      return ENOEXEC;
    case G_SPAWN_ERROR_NAMETOOLONG:
      return ENAMETOOLONG;
    case G_SPAWN_ERROR_NOENT:
      return ENOENT;
    case G_SPAWN_ERROR_NOMEM:
      return ENOMEM;
    case G_SPAWN_ERROR_NOTDIR:
      return ENOTDIR;
    case G_SPAWN_ERROR_LOOP:
      return ELOOP;
    case G_SPAWN_ERROR_TXTBUSY:
      return ETXTBSY;
    case G_SPAWN_ERROR_IO:
      return EIO;
    case G_SPAWN_ERROR_NFILE:
      return ENFILE;
    case G_SPAWN_ERROR_MFILE:
      return EMFILE;
    case G_SPAWN_ERROR_INVAL:
      return EINVAL;
    case G_SPAWN_ERROR_ISDIR:
      return EISDIR;
    case G_SPAWN_ERROR_LIBBAD:
      return ELIBBAD;
    default:
      return std::nullopt;  // a failed fork or pipe read: GLib keeps only its message
  }
}

}  // namespace

std::string describe_os_error(int error_number) {
  // The untranslated description, whatever locale the toolkit has switched the process to.
  const char* description = strerrordesc_np(error_number);
  const std::string text = description ? description : "Unknown error " + std::to_string(error_number);
  return text + " (os error " + std::to_string(error_number) + ")";
}

Status start_detached(const CommandLine& command_line) {
  std::vector<char*> argv;
  argv.reserve(command_line.size() + 1);
  for (const auto& argument : command_line) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // Without G_SPAWN_DO_NOT_REAP_CHILD, GLib forks an intermediate child that forks the
  // program and exits, reaps that intermediate itself, and reports exec errors back.
  const auto flags = GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDOUT_TO_DEV_NULL |
                                 G_SPAWN_STDERR_TO_DEV_NULL);
  GUniquePtr<GError> error;
  if (g_spawn_async(nullptr, argv.data(), nullptr, flags, leave_host_session, nullptr, nullptr, out_ptr(error))) {
    return success();
  }
  if (const auto error_number = errno_of_spawn_error(*error)) return Error{describe_os_error(*error_number)};
  return Error{error->message};
}

}  // namespace zirfo::plugins::shell
