// The Matroska element IDs the capture writes and reads back, as the format
// numbers them (their length marker included).
#pragma once

#include <cstdint>

namespace matroska_id {
// AppendId drops leading zero bytes, so this goes out as four bytes and kTrackEntry as one.
inline constexpr uint32_t kEbml = 0x1A45DFA3;
inline constexpr uint32_t kEbmlVersion = 0x4286;
inline constexpr uint32_t kEbmlReadVersion = 0x42F7;
inline constexpr uint32_t kEbmlMaxIdLength = 0x42F2;
inline constexpr uint32_t kEbmlMaxSizeLength = 0x42F3;
inline constexpr uint32_t kDocType = 0x4282;
inline constexpr uint32_t kDocTypeVersion = 0x4287;
inline constexpr uint32_t kDocTypeReadVersion = 0x4285;
// Written with an unknown size, as the stream's length is not known at its start; the reader steps
// inside without using the size.
inline constexpr uint32_t kSegment = 0x18538067;
inline constexpr uint32_t kInfo = 0x1549A966;
// Nanoseconds per timestamp tick. The stream header writes 1; the reader takes 1000000 when the
// element is absent.
inline constexpr uint32_t kTimestampScale = 0x2AD7B1;
inline constexpr uint32_t kMuxingApp = 0x4D80;
inline constexpr uint32_t kWritingApp = 0x5741;
inline constexpr uint32_t kTracks = 0x1654AE6B;
inline constexpr uint32_t kTrackEntry = 0xAE;
inline constexpr uint32_t kTrackNumber = 0xD7;
inline constexpr uint32_t kTrackUid = 0x73C5;
inline constexpr uint32_t kTrackType = 0x83;
inline constexpr uint32_t kCodecId = 0x86;
inline constexpr uint32_t kDefaultDuration = 0x23E383;
inline constexpr uint32_t kVideo = 0xE0;
inline constexpr uint32_t kPixelWidth = 0xB0;
inline constexpr uint32_t kPixelHeight = 0xBA;
// Holds the FourCC of the pixels' layout, not a colour standard.
inline constexpr uint32_t kColourSpace = 0x2EB524;
inline constexpr uint32_t kColour = 0x55B0;
inline constexpr uint32_t kMatrixCoefficients = 0x55B1;
inline constexpr uint32_t kRange = 0x55B9;
inline constexpr uint32_t kTransferCharacteristics = 0x55BA;
inline constexpr uint32_t kPrimaries = 0x55BB;
// The stream puts one frame in each.
inline constexpr uint32_t kCluster = 0x1F43B675;
// Multiplied by the scale when read: 40 at the default scale is 40000000 ns.
inline constexpr uint32_t kTimestamp = 0xE7;
// Its own 16-bit time is relative to the cluster's, and is written as zero.
inline constexpr uint32_t kSimpleBlock = 0xA3;
}  // namespace matroska_id
