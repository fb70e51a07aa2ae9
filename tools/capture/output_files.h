// The capture's outputs appear whole or not at all: each is written to a
// temporary file beside its final name, and the temporary files are put in
// place only once every output is complete and the run has succeeded, all
// of them or none. Until then the user's files stay as they were.
#pragma once

#include <set>
#include <string>
#include <vector>

class OutputFiles {
 public:
  OutputFiles() = default;
  ~OutputFiles();  // removes the temporary files not committed
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;

  // Checks that the output `name` (as the user wrote it; `what` is "shot"
  // or "video", for messages) can be written, makes an empty temporary file
  // for it in the directory it goes to and sets `*temporary` to its path.
  // A name that is a symbolic link is the file it points to. The first time
  // a directory is named, the temporaries that captures no longer running
  // left in it are removed. Returns "" or the problem, with the system's
  // reason, in one line.
  std::string Prepare(const std::string& name, const std::string& what, std::string* temporary);

  // Makes an empty temporary file for intermediate data beside the output
  // `name`, named with none of the user's characters, and sets `*scratch`
  // to its path; it is removed by RemoveScratch, Commit or Discard. Returns
  // "" or the problem.
  std::string PrepareScratch(const std::string& name, std::string* scratch);
  void RemoveScratch(const std::string& scratch);

  // Puts every output in place, all or none: what can be checked is checked
  // first, and when a later one still cannot be put in place, those put in
  // place already get back the files they replaced. Returns "" or the
  // problem. The temporary files are gone either way.
  std::string Commit();
  // Removes every temporary file.
  void Discard();

 private:
  struct Output {
    std::string name;       // as the user wrote it
    std::string final;      // the path it is renamed to
    std::string temporary;  // the path it is written to
  };
  // Removes the stale temporaries of `directory`, the first time it is named.
  void CleanOnce(const std::string& directory);
  std::vector<Output> outputs_;
  std::vector<std::string> scratch_;
  std::set<std::string> directories_;  // those cleaned of stale temporaries
};

// The directory `path` is in: "." for a name alone.
std::string DirectoryOf(const std::string& path);

// The first two of `names` that are the same file: the same device and inode
// for files that exist, the same path once resolved for the others. Returns
// "" or the problem.
std::string SameFileNamedTwice(const std::vector<std::string>& names);
