// Files put in place together or not at all: each new file replaces its
// final name atomically, and the file it replaced is kept under a hidden
// name until every one is in place, so that a failure part-way can put the
// earlier ones back as they were.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct Replacement {
  std::string temporary;  // the new file, beside its final name
  std::string final;
};

// Puts every temporary at its final name, in order. Returns 0, or the
// system's error for the replacement `*failed`, after giving the final names
// before it back what they held (a name that held nothing holds nothing
// again). The temporaries are gone either way, and so are the files kept.
int ReplaceAll(const std::vector<Replacement>& replacements, size_t* failed);
