#include "platform/pc/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/files.h"

namespace {
int ErrorOfOpen(int error, const std::string& path) {
  switch (error) {
    case ENOENT: {
      const std::filesystem::path parent = std::filesystem::path(path).parent_path();
      std::error_code ignored;
      return parent.empty() || std::filesystem::is_directory(parent, ignored) ? kFileNotFound
                                                                              : kPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kNoHandleLeft;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kAccessDenied;
    default:
      return error != 0 ? error : kAccessDenied;
  }
}

int LastError() {
  return errno != 0 ? errno : EIO;
}
}  // namespace

int OpenRegularFile(const std::string& host_path, std::FILE** file) {
  // Opened without waiting, so a FIFO or a device in place of a file cannot
  // hold the open up; only a regular file is taken. Anything else (a
  // directory, a device, a FIFO, a socket) is what the PC refuses as access
  // denied.
  errno = 0;
  const int descriptor = ::open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return ErrorOfOpen(errno, host_path);
  struct stat status;
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return kAccessDenied;
  }
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = LastError();
    ::close(descriptor);
    return error;
  }
  *file = ::fdopen(descriptor, "rb");
  if (*file == nullptr) {
    const int error = LastError();
    ::close(descriptor);
    return error;
  }
  return 0;
}

std::string HostPathText(const std::filesystem::path& path) {
  return path.string();
}
