#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Mavix::IO {
struct ZipEntry;
class ZipReader;
} // namespace Mavix::IO

namespace Mavix::IO::Package {

struct PackageManifest;

// One array entry a manifest promises, with its size in bytes.
struct ExpectedArray {
    const char* name;
    uint64_t bytes;
};

// The rules the reader and the check share about a package's arrays, so that
// a package the check calls sound is one the reader can load.

// Why the manifest's element counts cannot be loaded; empty when they can.
std::string CountsProblem(const PackageManifest& manifest);

// Every array entry the manifest promises: positions and faces always, the
// others as its flags say.
std::vector<ExpectedArray> ExpectedArrays(const PackageManifest& manifest);

// Why the zip's entry cannot be the array `name` of `bytes` bytes; empty when
// it can, with `entry` set. Only a stored array has a size the file bounds: a
// deflated one could claim any size and have it allocated before a byte is
// inflated. Its data must lie inside the file's `fileBytes`.
std::string ArrayEntryProblem(const ZipReader& zip, const PackageManifest& manifest, const char* name, uint64_t bytes,
                              uint64_t fileBytes, const ZipEntry*& entry);

} // namespace Mavix::IO::Package
