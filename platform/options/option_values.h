// The values that more than one program's options take, read as an option
// table's row reads them (see option_table.h): into the option's field,
// returning "" or the refusal's problem, the value named in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/options/instant_text.h"

// The seed of the random generator (ParseSeed).
std::string ReadSeedOption(std::string_view value, std::optional<uint32_t>* seed);

// An instant of the show, "end" included (ParseInstant).
std::string ReadInstantOption(std::string_view value, Instant* instant);

// An instant that is a time, not "end" (ParseTime).
std::string ReadTimeOption(std::string_view value, std::optional<TimeUnits>* time);

// A size WxH, each side from 1 to `most_side` (ParseSize).
std::string ReadSizeOption(std::string_view value, int most_side, int* width, int* height);

// --pictures DIR: a directory that exists (ParsePictureDirectory), and what
// the option does, in the words of every program that takes it.
std::string ReadPicturesOption(std::string_view value,
                               std::optional<std::filesystem::path>* directory);
inline constexpr std::string_view kPicturesOptionText =
    "reads every picture from the directory DIR and nowhere else, rather than from the places "
    "under Files below";
