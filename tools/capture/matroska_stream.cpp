#include "tools/capture/matroska_stream.h"

#include <initializer_list>

#include "tools/capture/matroska_ids.h"

namespace {
using namespace matroska_id;

// BT.709 in the limited ("broadcast") range, as the frames are laid out.
constexpr uint8_t kBt709 = 1;
constexpr uint8_t kBroadcastRange = 1;

constexpr uint8_t kVideoTrackType = 1;
constexpr uint8_t kTrack = 1;
// A size of 8 bytes: the marker byte and 7 bytes of value.
constexpr int kSizeBytes = 8;
constexpr uint8_t kEightByteSizeMarker = 0x01;
// The segment's size, all ones: unknown, the stream goes on to its end.
constexpr char kUnknownSize[] = "\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF";
// A simple block: the track number (as a one-byte number), a timestamp
// relative to the cluster's (16 bits), and the flags: a key frame.
constexpr uint8_t kBlockTrack = 0x80 | kTrack;
constexpr uint8_t kKeyFrame = 0x80;
constexpr int kBlockHeaderBytes = 4;
// The pixels' layouts, as FourCCs: ffmpeg's bgr0 and yuv420p.
constexpr char kBgr0[] = {'B', 'G', 'R', 0};
constexpr char kI420[] = {'I', '4', '2', '0'};

void AppendId(std::string& out, uint32_t id) {
  bool started = false;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto byte = static_cast<uint8_t>(id >> shift);
    if (byte != 0 || started) {
      out += static_cast<char>(byte);
      started = true;
    }
  }
}

void AppendSize(std::string& out, uint64_t size) {
  out += static_cast<char>(kEightByteSizeMarker);
  for (int shift = 48; shift >= 0; shift -= 8)
    out += static_cast<char>(static_cast<uint8_t>(size >> shift));
}

std::string Element(uint32_t id, const std::string& payload) {
  std::string out;
  AppendId(out, id);
  AppendSize(out, payload.size());
  return out + payload;
}

std::string Unsigned(uint32_t id, uint64_t value) {
  std::string payload;
  for (int shift = 56; shift >= 0; shift -= 8)
    payload += static_cast<char>(static_cast<uint8_t>(value >> shift));
  return Element(id, payload);
}

std::string Elements(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& part : parts)
    out += part;
  return out;
}
}  // namespace

std::string MatroskaStreamHeader(int width, int height, FrameLayout layout,
                                 int64_t frame_nanoseconds) {
  const char* fourcc = layout == FrameLayout::kBgr0 ? kBgr0 : kI420;
  const std::string header = Element(
      kEbml, Elements({Unsigned(kEbmlVersion, 1), Unsigned(kEbmlReadVersion, 1),
                       Unsigned(kEbmlMaxIdLength, 4), Unsigned(kEbmlMaxSizeLength, kSizeBytes),
                       Element(kDocType, "matroska"), Unsigned(kDocTypeVersion, 4),
                       Unsigned(kDocTypeReadVersion, 2)}));
  std::string segment;
  AppendId(segment, kSegment);
  segment.append(kUnknownSize, kSizeBytes);
  // Timestamps in nanoseconds: a frame's instant is exact to within half of one.
  const std::string info =
      Element(kInfo, Elements({Unsigned(kTimestampScale, 1), Element(kMuxingApp, "demo-capture"),
                               Element(kWritingApp, "demo-capture")}));
  const std::string video =
      Element(kVideo, Elements({Unsigned(kPixelWidth, static_cast<uint64_t>(width)),
                                Unsigned(kPixelHeight, static_cast<uint64_t>(height)),
                                Element(kColourSpace, std::string(fourcc, sizeof kBgr0))}));
  const std::string track = Element(
      kTrackEntry,
      Elements({Unsigned(kTrackNumber, kTrack), Unsigned(kTrackUid, kTrack),
                Unsigned(kTrackType, kVideoTrackType), Element(kCodecId, "V_UNCOMPRESSED"),
                Unsigned(kDefaultDuration, static_cast<uint64_t>(frame_nanoseconds)), video}));
  return header + segment + info + Element(kTracks, track);
}

std::string MatroskaFrameHeader(int64_t timestamp_nanoseconds, size_t frame_bytes) {
  const std::string timestamp = Unsigned(kTimestamp, static_cast<uint64_t>(timestamp_nanoseconds));
  std::string block;
  AppendId(block, kSimpleBlock);
  AppendSize(block, kBlockHeaderBytes + frame_bytes);
  block += static_cast<char>(kBlockTrack);
  block += '\0';  // the block's instant is the cluster's
  block += '\0';
  block += static_cast<char>(kKeyFrame);
  std::string cluster;
  AppendId(cluster, kCluster);
  AppendSize(cluster, timestamp.size() + block.size() + frame_bytes);
  return cluster + timestamp + block;
}
