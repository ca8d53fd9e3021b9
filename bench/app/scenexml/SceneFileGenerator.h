#pragma once

#include <cstdint>
#include <string>

namespace Kvl::Bench {

// Writes a scene-description file shaped like a surveyed site: locators,
// cameras with response curves, shots with image planes, markers and
// equalisation tables, animation paths, dense meshes and binary blobs.
// The same targetBytes always yields the same file; the size lands within a
// few percent of targetBytes. Returns the bytes written, 0 on an I/O failure.
std::uint64_t GenerateSceneFile(const std::string& path, std::uint64_t targetBytes);

} // namespace Kvl::Bench
