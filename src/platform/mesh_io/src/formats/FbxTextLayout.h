#pragma once

#include <string>
#include <string_view>

namespace Mavix::IO::Formats {

// Checks the text form of an FBX file the way the importer will split it
// (its tokens end at the first zero byte): braces balanced and nested at
// most 128 deep, every array "*N { a: ... }" holding exactly the N values it
// declares (the importer reserves N before it counts), numbers finite and at
// most 31 characters (the importer copies them into a buffer of that size),
// at most 2^27 tokens, and the object connections free of loops (see
// checkFbxConnections). Files must pass this before they reach the importer,
// which can otherwise overflow its stack or abort. False with the line and
// the problem in `error`.
bool checkFbxTextLayout(std::string_view bytes, std::string& error);

} // namespace Mavix::IO::Formats
