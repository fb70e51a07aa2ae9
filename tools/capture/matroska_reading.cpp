#include "tools/capture/matroska_reading.h"

#include <fstream>

#include "tools/capture/matroska_ids.h"

namespace {
// Matroska's timestamps count milliseconds unless the file says otherwise.
constexpr uint64_t kDefaultTimestampScale = 1000000;
// A part's first cluster comes right after its header.
constexpr size_t kHeaderBytesRead = 1 << 20;
constexpr int kFirstByteBit = 0x80;

// An EBML number of 1 to 8 bytes at `at`, its length marker kept (an ID) or
// not (a size). False when the data ends first.
bool ReadNumber(const std::string& data, size_t& at, bool keep_marker, uint64_t* value) {
  if (at >= data.size()) return false;
  const auto first = static_cast<uint8_t>(data[at]);
  int length = 1;
  while (length <= 8 && !(first & (kFirstByteBit >> (length - 1))))
    ++length;
  if (length > 8 || at + length > data.size()) return false;
  uint64_t number = keep_marker ? first : first & ((kFirstByteBit >> (length - 1)) - 1);
  for (int i = 1; i < length; ++i)
    number = number << 8 | static_cast<uint8_t>(data[at + i]);
  at += length;
  *value = number;
  return true;
}

uint64_t ReadUnsigned(const std::string& data, size_t at, uint64_t size) {
  uint64_t value = 0;
  for (uint64_t i = 0; i < size && at + i < data.size(); ++i)
    value = value << 8 | static_cast<uint8_t>(data[at + i]);
  return value;
}

}  // namespace

// The instant of the first cluster of the Matroska file `path`, in
// nanoseconds, or -1 when it cannot be read.
int64_t FirstClusterNanoseconds(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string data(kHeaderBytesRead, '\0');
  file.read(data.data(), static_cast<std::streamsize>(data.size()));
  data.resize(static_cast<size_t>(file.gcount()));
  uint64_t scale = kDefaultTimestampScale;
  size_t at = 0;
  uint64_t id, size;
  while (ReadNumber(data, at, true, &id) && ReadNumber(data, at, false, &size)) {
    // The segment and the first cluster are entered, the rest passed over.
    if (id == matroska_id::kSegment || id == matroska_id::kCluster) continue;
    if (id == matroska_id::kTimestamp)
      return static_cast<int64_t>(ReadUnsigned(data, at, size) * scale);
    if (id == matroska_id::kInfo) {
      const size_t end = at + size;
      size_t inner = at;
      uint64_t inner_id, inner_size;
      while (inner < end && ReadNumber(data, inner, true, &inner_id) &&
             ReadNumber(data, inner, false, &inner_size)) {
        if (inner_id == matroska_id::kTimestampScale) scale = ReadUnsigned(data, inner, inner_size);
        inner += inner_size;
      }
    }
    if (size > data.size() - at) return -1;
    at += size;
  }
  return -1;
}
