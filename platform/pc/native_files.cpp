/*
 * Serves numbered file handles from a fixed table of C streams. Open turns a backslash path into a
 * host path, opens it and stores the stream in the lowest free slot; Size, Seek, Read and Close
 * find it again through FileOf. Each returns 0 or an error code. The picture places are worked out
 * once per object and shared by its later opens.
 */
#include "platform/pc/native_files.h"

#include <cerrno>
#include <filesystem>

#include "platform/files.h"
#include "platform/pc/picture_search.h"
#include "platform/pc/regular_file.h"

namespace {
// The handle numbers of a PC program start after the five standard handles.
constexpr int kFirstHandle = 5;
// A bad handle number is what the PC reports as error 6.
constexpr int kInvalidHandle = 6;

int LastError() {
  // A failure that left errno at 0 still needs a nonzero code, since 0 means success to the
  // callers.
  return errno != 0 ? errno : EIO;
}
}  // namespace

NativeFiles::~NativeFiles() {
  for (std::FILE*& file : open_) {
    if (file != nullptr) std::fclose(file);
  }
}

int NativeFiles::HostPath(std::string_view path, std::string* host) {
  *host = path;
  for (char& c : *host) {
    if (c == '\\') c = static_cast<char>(std::filesystem::path::preferred_separator);
  }
  // Backslashes were replaced one for one, so an index found in `path` also fits `*host`:
  // "gfxdata\opener.pcx" splits at 7 and the name starts at 8.
  const size_t separator = path.find('\\');
  if (separator == std::string_view::npos || path.substr(0, separator) != kPictureFolder) return 0;
  if (!picture_places_) picture_places_ = PictureDirectories(ThisProcessEnvironment());
  const std::string name = host->substr(separator + 1);
  const PictureLookup lookup = FindPicture(name, *picture_places_);
  if (lookup.file) {
    *host = HostPathText(*lookup.file);
    return 0;
  }
  missing_picture_line_ = PictureNotFoundLine(name, *picture_places_);
  return lookup.some_place_exists ? kFileNotFound : kPathNotFound;
}

std::FILE* NativeFiles::FileOf(int handle) const {
  // Handle 5 is slot 0 and handle 19 is slot 14, the last one.
  const int slot = handle - kFirstHandle;
  return slot >= 0 && slot < kMaxOpenFiles ? open_[slot] : nullptr;
}

int NativeFiles::Open(std::string_view path, int* handle) {
  missing_picture_line_.clear();
  std::string host;
  if (const int code = HostPath(path, &host); code != 0) return code;
  int slot = 0;
  while (slot < kMaxOpenFiles && open_[slot] != nullptr)
    ++slot;
  // Checked before the file is opened, so a full table leaves no stream without an owner.
  if (slot == kMaxOpenFiles) return kNoHandleLeft;
  std::FILE* file = nullptr;
  if (const int error = OpenRegularFile(host, &file); error != 0) return error;
  open_[slot] = file;
  *handle = slot + kFirstHandle;
  return 0;
}

int NativeFiles::Size(int handle, uint32_t* size) {
  std::FILE* file = FileOf(handle);
  if (file == nullptr) return kInvalidHandle;
  errno = 0;
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return LastError();
  const long end = std::ftell(file);
  // Puts the read position back where the caller had it.
  if (end < 0 || std::fseek(file, here, SEEK_SET) != 0) return LastError();
  if (static_cast<unsigned long>(end) > UINT32_MAX) return EOVERFLOW;
  *size = static_cast<uint32_t>(end);
  return 0;
}

int NativeFiles::Seek(int handle, uint32_t position) {
  std::FILE* file = FileOf(handle);
  if (file == nullptr) return kInvalidHandle;
  errno = 0;
  return std::fseek(file, static_cast<long>(position), SEEK_SET) == 0 ? 0 : LastError();
}

int NativeFiles::Read(int handle, void* buffer, uint32_t count, uint32_t* read) {
  std::FILE* file = FileOf(handle);
  if (file == nullptr) return kInvalidHandle;
  errno = 0;
  const size_t got = std::fread(buffer, 1, count, file);
  *read = static_cast<uint32_t>(got);
  // A short count at the end of the file is success; the caller sees it in `*read`.
  return std::ferror(file) ? LastError() : 0;
}

int NativeFiles::Close(int handle) {
  std::FILE* file = FileOf(handle);
  if (file == nullptr) return kInvalidHandle;
  // The slot is freed first because fclose ends the stream even when it fails; the destructor must
  // not close it again.
  open_[handle - kFirstHandle] = nullptr;
  errno = 0;
  return std::fclose(file) == 0 ? 0 : LastError();
}
