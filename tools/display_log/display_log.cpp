// display-log: plays the show on the virtual machine and writes a log of what
// its display showed, for comparing two builds of the show or a real-time
// machine's pictures with the virtual machine's. Run where gfxdata/ is.
//
//   display-log --log FILE [--dump FILE --every TIME] [--scaled WxH]
//               [--esc-at TIME] [--seed N] [--final FILE]
//
// (display-log --help says what each option does.)
// The log holds one line a refresh, "refresh N HASH", the hash of the whole
// display (mode, video memory, DAC, text screen); with --scaled, instead one
// line for each wait of the show that leaves a new picture, "wait TIME HASH",
// the hash of the picture as a window of W x H shows it, and "final HASH",
// the picture left when the program has ended. Then each console write
// "console TIME TEXT", each error line "error LINE", the trigonometry tables'
// bits "trig DEGREE COS SIN", and "exit CODE" and "end TIME". Times are in
// the machine's exact units (kUnitsPerSecond a second). --dump writes the raw
// display at every multiple of --every's TIME; --final FILE the display the program
// left, as the monitor shows it: its width and height in decimal, a newline,
// then its RGB pixels, row by row. The times of the command line are
// written as every program of the show writes them (83.5, 1:23.5, 1m23.5s).
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/options/option_table.h"
#include "platform/options/option_values.h"
#include "platform/pc/display_render.h"
#include "platform/virtual/show_settings.h"
#include "sequencer/program_frame.h"
#include "tools/display_log/picture_hash.h"
#include "wire3d/trig_tables.h"

namespace {
constexpr int kOutputExitCode = 73;  // EX_CANTCREAT
// The displays are dumped up to here, far past any show's end; the probes
// the run never reaches do nothing.
constexpr TimeUnits kDumpHorizon = 600 * kUnitsPerSecond;
constexpr int kLargestSide = 16384;

struct Options {
  std::string log, dump, final_picture;
  std::optional<TimeUnits> every;
  int width = 0, height = 0;
  ShowSettings show;
};

constexpr OptionRow<Options> kRows[] = {
    {"--log", "FILE", "where the log goes (needed)",
     [](std::string_view value, Options& options) {
       options.log = value;
       return std::string();
     }},
    {"--dump", "FILE", "the raw display at every multiple of --every",
     [](std::string_view value, Options& options) {
       options.dump = value;
       return std::string();
     }},
    {"--every", "TIME", "the interval of --dump",
     [](std::string_view value, Options& options) {
       std::string problem = ReadTimeOption(value, &options.every);
       if (problem.empty() && *options.every == 0) problem = RefusedValue(value, "is no interval");
       return problem;
     }},
    {"--scaled", "WxH",
     "logs, instead of every refresh, each wait that leaves a new picture as a window of W x H "
     "shows it",
     [](std::string_view value, Options& options) {
       return ReadSizeOption(value, kLargestSide, &options.width, &options.height);
     }},
    {"--esc-at", "TIME", "presses Esc at TIME, releases it 0.1 s later",
     [](std::string_view value, Options& options) {
       return ReadTimeOption(value, &options.show.esc_at);
     }},
    {"--seed", "N", "the time of day that seeds the random generator, as demo-capture's --seed",
     [](std::string_view value, Options& options) {
       return ReadSeedOption(value, &options.show.seed);
     }},
    {"--final", "FILE", "the display the program left, as the monitor shows it",
     [](std::string_view value, Options& options) {
       options.final_picture = value;
       return std::string();
     }},
};

std::string CheckTogether(const Options& options) {
  if (options.log.empty()) return "--log FILE is needed";
  if (!options.dump.empty() && !options.every) return "--dump needs --every";
  return "";
}

constexpr ProgramOptions<Options> kCommandLine = {"display-log", kRows, &CheckTogether};

constexpr const char* kDescription =
    "Plays the show on the virtual machine and writes a log of what its display\n"
    "showed, for comparing two builds of the show or a real-time machine's pictures\n"
    "with the virtual machine's. Run where gfxdata/ is.\n";

std::string Help() {
  return HelpText(kCommandLine, kDescription, "");
}

// The display's fields one after another, without the padding between them.
void WriteDisplay(std::FILE* out, const DisplayState& state) {
  std::fwrite(&state.mode, 1, 1, out);
  std::fwrite(state.video_memory, 1, sizeof state.video_memory, out);
  std::fwrite(state.dac, 1, sizeof state.dac, out);
  std::fwrite(state.text.chars, 1, sizeof state.text.chars, out);
  const int32_t cursor[2] = {state.text.cursor_row, state.text.cursor_column};
  std::fwrite(cursor, 1, sizeof cursor, out);
}

uint32_t DisplayHash(const DisplayState& state) {
  uint32_t hash = kPictureHashStart;
  hash = PictureHash(hash, &state.mode, 1);
  hash = PictureHash(hash, state.video_memory, sizeof state.video_memory);
  hash = PictureHash(hash, &state.dac[0][0], sizeof state.dac);
  hash = PictureHash(hash, &state.text.chars[0][0], sizeof state.text.chars);
  const uint8_t cursor[2] = {static_cast<uint8_t>(state.text.cursor_row),
                             static_cast<uint8_t>(state.text.cursor_column)};
  return PictureHash(hash, cursor, sizeof cursor);
}

// Console text with its control bytes spelled out, one event a line.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const unsigned char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  const ParsedCommandLine<Options> parsed =
      ReadCommandLine(kCommandLine, std::vector<std::string_view>(argv + 1, argv + argc));
  if (const std::optional<int> code = AnswerCommandLine(kCommandLine, parsed, &Help)) {
    // A refusal shows the usage under it, for the log of the script that ran it.
    if (!parsed.error.empty())
      std::fprintf(stderr, "%s\n", UsageLine(kCommandLine.program, FormsOf(kCommandLine)).c_str());
    return *code;
  }
  const Options& options = parsed.options;
  std::FILE* log = std::fopen(options.log.c_str(), "wb");
  std::FILE* dump = options.dump.empty() ? nullptr : std::fopen(options.dump.c_str(), "wb");
  if (log == nullptr || (!options.dump.empty() && dump == nullptr)) {
    std::fputs("display-log: cannot write the output files\n", stderr);
    return kOutputExitCode;
  }

  VirtualMachine machine;
  SetUpShow(machine, options.show);
  // With --scaled, only the pictures that differ from the one before are logged.
  auto last = std::make_unique<DisplayState>();
  bool any = false;
  uint32_t last_hash = 0;
  RgbImage picture;
  AspectScaler scaler;
  if (options.width > 0) {
    machine.OnWait([&](const DisplayFrame& frame) {
      if (any && SameView(*last, frame.state)) return;
      std::memcpy(last.get(), &frame.state, sizeof(DisplayState));
      RenderDisplay(frame.state, picture);
      const RgbImage& scaled = scaler.Scale(picture, options.width, options.height);
      const uint32_t hash =
          PictureHash(kPictureHashStart, scaled.pixels.data(), scaled.pixels.size());
      if (any && hash == last_hash) return;
      any = true;
      last_hash = hash;
      std::fprintf(log, "wait %" PRId64 " %08" PRIx32 "\n", frame.time, hash);
    });
  } else {
    machine.OnRefresh([&](const DisplayFrame& frame) {
      std::fprintf(log, "refresh %" PRId64 " %08" PRIx32 "\n", frame.refresh,
                   DisplayHash(frame.state));
    });
  }
  if (dump != nullptr) {
    for (TimeUnits at = *options.every; at < kDumpHorizon; at += *options.every) {
      machine.ProbeAt(at, [&](const DisplayFrame& frame) { WriteDisplay(dump, frame.state); });
    }
  }
  const int code = machine.Run(RunProgram);
  if (options.width > 0) {
    // What stays on the screen once the program has ended.
    RenderDisplay(machine.Display(), picture);
    const RgbImage& scaled = scaler.Scale(picture, options.width, options.height);
    std::fprintf(log, "final %08" PRIx32 "\n",
                 PictureHash(kPictureHashStart, scaled.pixels.data(), scaled.pixels.size()));
  }
  if (!options.final_picture.empty()) {
    const RgbImage final_picture = RenderDisplay(machine.Display());
    std::FILE* out = std::fopen(options.final_picture.c_str(), "wb");
    const bool written =
        out != nullptr &&
        std::fprintf(out, "%d %d\n", final_picture.width, final_picture.height) > 0 &&
        std::fwrite(final_picture.pixels.data(), 1, final_picture.pixels.size(), out) ==
            final_picture.pixels.size();
    if (out == nullptr || std::fclose(out) != 0 || !written) {
      std::fputs("display-log: cannot write the final picture\n", stderr);
      return kOutputExitCode;
    }
  }
  for (const ConsoleEvent& event : machine.ConsoleLog()) {
    std::fprintf(log, "console %" PRId64 " %s\n", event.time, Escaped(event.text).c_str());
  }
  std::string_view errors = machine.ErrorTranscript();
  while (!errors.empty()) {
    const size_t end = errors.find('\n');
    std::fprintf(log, "error %.*s\n", static_cast<int>(end), errors.data());
    errors.remove_prefix(end + 1);
  }
  // The tables the wireframe was drawn with, bit for bit.
  for (int degree = 0; degree <= kFullTurnDegrees; ++degree) {
    uint64_t cosine, sine;
    std::memcpy(&cosine, &CosTable[degree], sizeof cosine);
    std::memcpy(&sine, &SinTable[degree], sizeof sine);
    std::fprintf(log, "trig %d %016" PRIx64 " %016" PRIx64 "\n", degree, cosine, sine);
  }
  std::fprintf(log, "exit %d\nend %" PRId64 "\n", code, machine.Now());
  const bool written = std::fclose(log) == 0 && (dump == nullptr || std::fclose(dump) == 0);
  if (!written) {
    std::fputs("display-log: the output files could not be written\n", stderr);
    return kOutputExitCode;
  }
  return code;
}
