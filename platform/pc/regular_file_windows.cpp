// Windows: files through the Win32 API, names in UTF-16. The PC's error
// codes for a file are Windows' own (2 file not found, 3 path not found,
// 4 no handle left, 5 access denied), so the system's code is passed on.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/files.h"
#include "platform/pc/regular_file.h"

namespace {
std::wstring Wide(const std::string& utf8) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

int LastError() {
  const DWORD error = GetLastError();
  return error != 0 ? static_cast<int>(error) : kAccessDenied;
}
}  // namespace

int OpenRegularFile(const std::string& host_path, std::FILE** file) {
  // A directory cannot be opened this way (access denied, as on the PC).
  // A device (CON, NUL, COM1, each with any extension too), a pipe or a
  // console is opened at once and refused before anything is read from it.
  const HANDLE handle =
      CreateFileW(Wide(host_path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(handle);
    return kAccessDenied;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    return kNoHandleLeft;
  }
  *file = _fdopen(descriptor, "rb");
  if (*file == nullptr) {
    _close(descriptor);
    return kNoHandleLeft;
  }
  return 0;
}

std::string HostPathText(const std::filesystem::path& path) {
  return Utf8(path.wstring());
}
