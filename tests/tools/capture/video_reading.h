// Reads back the videos demo-capture writes, through ffprobe and ffmpeg.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The first video stream's properties as ffprobe reports them (codec_name,
// width, height, pix_fmt, r_frame_rate, nb_read_frames), frames counted by
// decoding. Empty when ffprobe cannot read the file.
std::map<std::string, std::string> ProbeVideo(const std::string& path);

// A digest of every decoded frame, as rgb24 of width x height, in order,
// through the ffmpeg filters `filter` if not empty (fps=RATE gives a video
// of timed frames as one frame per 1 / RATE s). Empty when ffmpeg cannot
// decode the file.
std::vector<uint64_t> DecodedFrameDigests(const std::string& path, int width, int height,
                                          const std::string& filter = "");

// The decoded frames, as rgb24 of width x height, through `filter`.
std::vector<std::vector<uint8_t>> DecodedFrames(const std::string& path, int width, int height,
                                                const std::string& filter);

// A digest of one rgb24 frame.
uint64_t FrameDigest(const std::vector<uint8_t>& pixels);
