/*
 * Reads option text into the caller's field through a parser that returns "" or a problem, which
 * RefusedValue then reports with the value. Where the field is optional, the parse goes into a
 * local first, so a refusal leaves the field as it was.
 */
#include "platform/options/option_values.h"

#include "platform/options/command_line.h"
#include "platform/options/option_table.h"

std::string ReadSeedOption(std::string_view value, std::optional<uint32_t>* seed) {
  uint32_t read;
  // Until the parse succeeds, the local may hold no value at all, so it is copied out only past
  // this check.
  if (const std::string problem = ParseSeed(value, &read); !problem.empty())
    return RefusedValue(value, problem);
  *seed = read;
  return "";
}

std::string ReadInstantOption(std::string_view value, Instant* instant) {
  // The parser gets the caller's field itself, so what a refusal leaves in it is up to
  // ParseInstant.
  if (const std::string problem = ParseInstant(value, instant); !problem.empty())
    return RefusedValue(value, problem);
  return "";
}

std::string ReadTimeOption(std::string_view value, std::optional<TimeUnits>* time) {
  TimeUnits read;
  if (const std::string problem = ParseTime(value, &read); !problem.empty())
    return RefusedValue(value, problem);
  *time = read;
  return "";
}

std::string ReadSizeOption(std::string_view value, int most_side, int* width, int* height) {
  if (const std::string problem = ParseSize(value, most_side, width, height); !problem.empty())
    return RefusedValue(value, problem);
  return "";
}

std::string ReadPicturesOption(std::string_view value,
                               std::optional<std::filesystem::path>* directory) {
  std::filesystem::path read;
  if (const std::string problem = ParsePictureDirectory(value, &read); !problem.empty())
    return RefusedValue(value, problem);
  *directory = read;
  return "";
}
