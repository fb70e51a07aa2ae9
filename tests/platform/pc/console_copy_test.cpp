// The console's copy on standard output: text arrives as UTF-8, once a write
// fails the copy stops for good, whatever the stream does afterwards, and
// the copy knows whether its text stops in the middle of a line.
#include "platform/pc/console_copy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

namespace {
// A stream of the test's own that counts the writes that reach it and fails
// them while told to.
struct Sink {
  int writes = 0;
  bool failing = false;
  std::string received;
  // What the copy says of its line while each write reaches the stream.
  const ConsoleCopy* copy = nullptr;
  std::vector<bool> open_while_written;
};

ssize_t WriteToSink(void* cookie, const char* data, size_t size) {
  Sink* sink = static_cast<Sink*>(cookie);
  ++sink->writes;
  if (sink->copy != nullptr) sink->open_while_written.push_back(sink->copy->LineOpen());
  if (sink->failing) {
    errno = EPIPE;
    return -1;
  }
  sink->received.append(data, size);
  return static_cast<ssize_t>(size);
}

std::FILE* OpenSink(Sink* sink) {
  cookie_io_functions_t functions = {};
  functions.write = WriteToSink;
  return fopencookie(sink, "w", functions);
}

TEST(ConsoleCopy, AfterAFailedWriteNothingMoreIsWrittenEvenWhenTheStreamWouldTakeIt) {
  Sink sink;
  std::FILE* stream = OpenSink(&sink);
  ASSERT_NE(stream, nullptr);
  ConsoleCopy copy(stream);
  copy.Write("\x84hh\r\n");
  EXPECT_EQ(sink.received, "\xC3\xA4hh\n");
  EXPECT_FALSE(copy.Stopped());

  sink.failing = true;
  copy.Write("lost");
  EXPECT_TRUE(copy.Stopped());
  const int writes_when_it_failed = sink.writes;

  sink.failing = false;
  copy.Write("never");
  copy.WriteUtf8("^C\n");
  EXPECT_EQ(sink.writes, writes_when_it_failed);
  EXPECT_EQ(sink.received, "\xC3\xA4hh\n");
  std::fclose(stream);
}

TEST(ConsoleCopy, StopsOnAPipeWhoseReaderHasGoneAndOnAFullDevice) {
  std::signal(SIGPIPE, SIG_IGN);  // as the programs do, so the write fails instead
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  struct Case {
    const char* what;
    std::FILE* stream;
  };
  const Case cases[] = {{"a pipe with no reader", fdopen(ends[1], "w")},
                        {"/dev/full", std::fopen("/dev/full", "w")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.stream, nullptr);
    ConsoleCopy copy(c.stream);
    copy.Write("Probing for music-hardware ... \r\n");
    EXPECT_TRUE(copy.Stopped());
    std::fclose(c.stream);
  }
}

TEST(ConsoleCopy, KnowsWhetherItsTextStopsInTheMiddleOfALine) {
  Sink sink;
  std::FILE* stream = OpenSink(&sink);
  ASSERT_NE(stream, nullptr);
  ConsoleCopy copy(stream);
  EXPECT_FALSE(copy.LineOpen());
  struct Step {
    const char* cp437;
    bool open_after;
  };
  const Step steps[] = {
      {"Probing for music-hardware ... \r\n", false},
      {"Looking for GUS ...", true},
      {"", true},
      {"Failed\r\n", false},
      {"\r\n\r\nThanks", true},
  };
  for (const Step& step : steps) {
    copy.Write(step.cp437);
    EXPECT_EQ(copy.LineOpen(), step.open_after) << "after \"" << step.cp437 << "\"";
  }
  std::fclose(stream);
}

// A break's notice reads the line from a signal handler the moment the text
// is on the terminal: a line the text leaves open is open by then, and one
// it ends is still open until its end is out, so the notice never shares a
// line with the text.
TEST(ConsoleCopy, ALineIsOpenAsSoonAsTextThatLeavesItOpenIsOut) {
  Sink sink;
  std::FILE* stream = OpenSink(&sink);
  ASSERT_NE(stream, nullptr);
  ConsoleCopy copy(stream);
  sink.copy = &copy;
  copy.Write("Looking for GUS ...");
  copy.Write("Failed\r\n");
  EXPECT_EQ(sink.open_while_written, (std::vector<bool>{true, true}));
  EXPECT_FALSE(copy.LineOpen());
  std::fclose(stream);
}

TEST(ConsoleCopy, OnlyTheCopyOnStandardOutputTellsStandardOutputsLine) {
  Sink sink;
  std::FILE* stream = OpenSink(&sink);
  ASSERT_NE(stream, nullptr);
  ConsoleCopy elsewhere(stream);
  ConsoleCopy on_standard_output;
  testing::internal::CaptureStdout();
  on_standard_output.Write("Looking for GUS ...");
  const bool open_after_question = StandardOutputLineOpen();
  elsewhere.Write("Failed\r\n");
  const bool open_after_elsewhere = StandardOutputLineOpen();
  // A notice on the same terminal ends the line for every copy on it.
  StandardOutputLineEnded();
  const bool open_after_notice = on_standard_output.LineOpen();
  on_standard_output.Write("^C\r\n");
  const bool open_at_end = StandardOutputLineOpen();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Looking for GUS ...^C\n");
  EXPECT_TRUE(open_after_question);
  EXPECT_TRUE(open_after_elsewhere);
  EXPECT_FALSE(open_after_notice);
  EXPECT_FALSE(open_at_end);
  EXPECT_FALSE(elsewhere.LineOpen());
  std::fclose(stream);
}
}  // namespace
