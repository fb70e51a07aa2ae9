// The capture's outputs appear whole or not at all: each is written to a
// temporary file beside its final name, and the temporary files are renamed
// into place only once every output is complete and the run has succeeded.
// Until then the user's files stay as they were.
#pragma once

#include <string>
#include <vector>

class OutputFiles {
 public:
  OutputFiles() = default;
  ~OutputFiles();  // removes the temporary files not committed
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // Makes an empty temporary file for the output `name` (as the user wrote
  // it; `what` is "shot" or "video", for messages) in the directory the
  // output goes to, and sets `*temporary` to its path. A name that is a
  // symbolic link is the file it points to. Returns "" or the problem, with
  // the system's reason.
  std::string Prepare(const std::string& name, const std::string& what, std::string* temporary);

  // Makes an empty temporary file for intermediate data beside the output
  // `name`, and sets `*scratch` to its path; it is removed by RemoveScratch,
  // Commit or Discard. Returns "" or the problem.
  std::string PrepareScratch(const std::string& name, std::string* scratch);
  void RemoveScratch(const std::string& scratch);

  // Renames every temporary file to its final name. Returns "" or the
  // problem; the files not renamed are removed.
  std::string Commit();
  // Removes every temporary file.
  void Discard();

 private:
  struct Output {
    std::string name;       // as the user wrote it
    std::string final;      // the path it is renamed to
    std::string temporary;  // the path it is written to
  };
  std::vector<Output> outputs_;
  std::vector<std::string> scratch_;
};

// The first two of `names` that are the same file: the same device and inode
// for files that exist, the same path once resolved for the others. Returns
// "" or the problem.
std::string SameFileNamedTwice(const std::vector<std::string>& names);
