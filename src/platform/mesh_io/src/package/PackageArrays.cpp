/*
 * Turns a manifest's counts and flags into the list of array entries a package must hold, and
 * tests a zip entry against such a promise. The names and byte sizes ExpectedArrays gives are what
 * ArrayEntryProblem takes. Problems come back as text, an empty string meaning none.
 */
#include "package/PackageArrays.h"

#include "package/PackageLayout.h"
#include "package/PackageManifest.h"

#include <Mavix/IO/ZipReader.h>

#include <limits>

namespace Mavix::IO::Package {

std::string CountsProblem(const PackageManifest& manifest)
{
    if (manifest.vertices == 0 && manifest.faces > 0)
        return "faces without vertices";
    // Mesh handles are int: 715827882 faces give 2147483646 and pass, while one face more gives
    // 2147483649 and is refused.
    if (3 * manifest.faces >= uint64_t(std::numeric_limits<int>::max()))
        return "more faces than the in-memory mesh can address";
    return {};
}

std::vector<ExpectedArray> ExpectedArrays(const PackageManifest& manifest)
{
    std::vector<ExpectedArray> arrays{{kPositions, manifest.vertices * kPositionBytes},
                                      {kFaces, manifest.faces * kFaceBytes}};
    if (manifest.normals)
        arrays.push_back({kNormals, manifest.vertices * kNormalBytes});
    if (manifest.colors)
        arrays.push_back({kColors, manifest.vertices * kColorBytes});
    if (manifest.uvs)
        arrays.push_back({kUVs, manifest.faces * kUVBytes});
    if (manifest.faceTextures)
        arrays.push_back({kFaceTextures, manifest.faces * kFaceTextureBytes});
    if (manifest.twins)
        arrays.push_back({kTwins, manifest.faces * kTwinBytes});
    return arrays;
}

std::string ArrayEntryProblem(const ZipReader& zip, const PackageManifest& manifest, const char* name, uint64_t bytes,
                              uint64_t fileBytes, const ZipEntry*& entry)
{
    entry = zip.find(name);
    if (!entry)
        return std::string("missing entry ") + name;
    if (entry->method != ZipEntry::eStored || entry->compressedSize != entry->size)
        return std::string(name) + " is compressed (arrays must be stored)";
    // The size is tested first, so the subtraction cannot wrap; the sum of offset and size could,
    // and a huge offset would then pass.
    if (entry->size > fileBytes || entry->dataOffset > fileBytes - entry->size)
        return std::string(name) + " lies beyond the end of the file";
    const auto listed = manifest.entries.find(name);
    // The size must agree three ways: computed from the counts, in the zip and in the manifest's
    // entry list.
    if (entry->size != bytes || listed == manifest.entries.end() || listed->second.size != bytes)
        return std::string("wrong size of ") + name;
    return {};
}

} // namespace Mavix::IO::Package
