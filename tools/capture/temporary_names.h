// The names of the capture's hidden temporary files. Each says whose it is,
// the host's name and the capture's process number, so that a later capture
// in the same directory can remove those of captures that no longer run (one
// killed with SIGKILL, or a machine that lost its power): nothing else can.
#pragma once

#include <cstddef>
#include <string>

// The mkstemp pattern of the temporary for the output `name` (a file name,
// without its directory) in a directory whose names hold at most
// `longest_name` bytes: "." + `name`, cut if need be, + a tail that names
// the capture and ends in "XXXXXX".
std::string OutputTemporaryPattern(const std::string& name, size_t longest_name);

// The mkstemp pattern of a part of a video, or of other data of the
// capture's own: none of the user's characters, only letters, digits, dots
// and dashes.
std::string PartTemporaryPattern();

// Removes from `directory` the temporary files of this host's captures that
// no longer run: regular files of this user only, named by the patterns
// above. Returns how many it removed.
int RemoveStaleTemporaries(const std::string& directory);
