// File access through the machine: the error codes of each failure.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/virtual/machine.h"
#include "tests/platform/pc/unprivileged_file_access.h"

namespace {
namespace fs = std::filesystem;

// Runs file calls inside a VirtualMachine against a real directory tree built anew for each test,
// and checks the codes and byte counts they give back. SetUp makes the tree and moves the
// process's current directory into it, which is what lets the short backslash paths of the tests
// resolve there; TearDown moves back out before it deletes the tree. Results are copied from the
// run's lambda into locals and mostly checked once Run has returned.
class FilesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep the roots of tests running side by side apart, so
    // that one TearDown cannot delete another's files.
    root_ =
        fs::temp_directory_path() / ("files_test_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "data");
    std::ofstream(root_ / "data" / "ten.bin", std::ios::binary) << "0123456789";
    ASSERT_EQ(::mkfifo((root_ / "data" / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", root_ / "data" / "null");
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    // Deleting the entries of a directory needs the owner's rights on it, so they are added back
    // before remove_all.
    fs::permissions(root_ / "data", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }

  int OpenCode(const char* path) {
    VirtualMachine machine;
    // Starts as no success, so an open that never ran cannot pass for code 0.
    int code = -1;
    machine.Run([&] {
      int handle = 0;
      code = OpenFile(path, &handle);
      if (code == 0) CloseFile(handle);
    });
    return code;
  }

  fs::path root_;
  fs::path previous_;
};

TEST_F(FilesTest, OpeningGivesTheCodeOfEachFailure) {
  struct Case {
    const char* path;
    int code;
  };
  const Case cases[] = {
      {"data\\ten.bin", 0},
      {"data\\missing.bin", kFileNotFound},
      {"nodir\\ten.bin", kPathNotFound},
      {"data", kAccessDenied},        // a directory is not a file
      {"data\\fifo", kAccessDenied},  // nor is a FIFO, which would block the open
      {"data\\null", kAccessDenied},  // nor a device
      {"data\\ten.bin\\x", kPathNotFound},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OpenCode(c.path), c.code) << c.path;
}

TEST_F(FilesTest, AnUnreadableFileIsAccessDenied) {
  fs::permissions(root_ / "data" / "ten.bin", fs::perms::none);
  // Lives to the end of the test body: the capabilities are down while OpenCode runs and back
  // before TearDown. Without it a root run would read the file despite its empty mode.
  const UnprivilegedFileAccess as_a_user;
  ASSERT_TRUE(as_a_user.InEffect()) << "the test could not give up reading every file";
  EXPECT_EQ(OpenCode("data\\ten.bin"), kAccessDenied);
}

TEST_F(FilesTest, SizeSeekAndReadWorkAsAStreamOfBytes) {
  VirtualMachine machine;
  uint32_t size = 0;
  uint32_t got_tail = 0;
  // Starts at 99 so that the 0 expected below must have been written by ReadBytes.
  uint32_t got_past_end = 99;
  char tail[8] = {};
  machine.Run([&] {
    int handle = 0;
    ASSERT_EQ(OpenFile("data\\ten.bin", &handle), 0);
    ASSERT_EQ(FileSize(handle, &size), 0);
    // Three of the ten bytes lie from offset 7 on, so the read of eight below gets 3.
    ASSERT_EQ(SeekFile(handle, 7), 0);
    ASSERT_EQ(ReadBytes(handle, tail, sizeof(tail), &got_tail), 0);  // fewer is not an error
    ASSERT_EQ(SeekFile(handle, 100), 0);
    ASSERT_EQ(ReadBytes(handle, tail, 1, &got_past_end), 0);
    ASSERT_EQ(CloseFile(handle), 0);
  });
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(got_tail, 3u);
  EXPECT_EQ(std::string(tail, 3), "789");
  EXPECT_EQ(got_past_end, 0u);
  EXPECT_EQ(machine.OpenedFiles(), std::vector<std::string>{"data\\ten.bin"});
}

TEST_F(FilesTest, HandlesRunOutAndABadHandleIsRefused) {
  VirtualMachine machine;
  int last_code = 0;
  int bad_handle_code = 0;
  machine.Run([&] {
    int handle = 0;
    // The <= makes one open more than kMaxOpenFiles. No handle is closed in between, so the last
    // open, whose code is the one kept, finds none left.
    for (int i = 0; i <= NativeFiles::kMaxOpenFiles; ++i)
      last_code = OpenFile("data\\ten.bin", &handle);
    uint32_t size = 0;
    bad_handle_code = FileSize(12345, &size);
  });
  EXPECT_EQ(last_code, kNoHandleLeft);
  EXPECT_NE(bad_handle_code, 0);
}
}  // namespace
