#pragma once

#include <string>
#include <string_view>

namespace Mavix::IO::Formats {

// The binary FBX writer of the Assimp release we build against leaves out the
// 25-byte null record that must close every nested node list (its padding
// constant turns into an empty string), so no reader accepts the file.
// Rewrites such a file (version 7500, 64-bit offsets) with the records in
// place, offsets and footer alignment recomputed. A file that has them
// already comes out unchanged. False when the bytes are no such file.
bool restoreFbxNullRecords(const std::string& in, std::string& out);

// Checks the node tree of a binary FBX file: every offset inside its parent,
// every property of a known type and inside its node, arrays as long as they
// claim, and the object connections free of loops (see checkFbxConnections).
// The importer asserts (and so aborts the process) on some such faults, so
// files must pass this before they reach it. False with the problem in `error`.
bool checkFbxBinaryLayout(std::string_view bytes, std::string& error);

} // namespace Mavix::IO::Formats
