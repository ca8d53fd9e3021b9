#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Mavix::IO::Formats {

// One "C" record of an FBX file: `child` hangs below `parent` (id 0 is the scene root).
struct FbxConnection {
    uint64_t child = 0;
    uint64_t parent = 0;
};

// The importer walks the connections recursively from the root, once for
// every path that reaches an object: a loop overflows its stack, a long chain
// too, and shared objects stacked on each other multiply the walk. Refuses
// loops, chains deeper than 1024 and more than 2^20 paths in all. The same
// graph, whether the file is binary or text. False with the problem in `error`.
bool checkFbxConnections(const std::vector<FbxConnection>& connections, std::string& error);

} // namespace Mavix::IO::Formats
