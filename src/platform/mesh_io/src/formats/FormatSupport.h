#pragma once

#include <Mavix/IO/ModelData.h>

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

class QSaveFile;

// Helpers shared by the interchange-format readers and writers: whole-file
// reading, atomic writing, texture files, path pieces and the warning log.
namespace Mavix::IO::Formats {

// Upper bound on triangles in one model: face indices are stored as 32-bit
// signed values downstream.
constexpr uint64_t kMaxFaces = uint64_t(1) << 31;

std::string utf8Path(const std::wstring& path);
std::wstring folderOf(const std::wstring& path);      // with no trailing separator; "." for a bare name
std::wstring baseNameOf(const std::wstring& path);    // file name without the last suffix
std::wstring lowerSuffixOf(const std::wstring& path); // ".obj", or empty
std::wstring joinPath(const std::wstring& folder, const std::wstring& name);
bool fileExists(const std::wstring& path);

// Reads the whole file in one go; false with a message naming the file.
bool readWholeFile(const std::wstring& path, std::string& bytes, std::string& error);

// A parse of a file's bytes as a private mapping: `unmap` gives the mapping
// back once the parse is done with the text (it may be called more than once).
using MappedParse = std::function<bool(std::string_view bytes, const std::function<void()>& unmap)>;
// Parses the file through a private mapping where one can be had; where none
// can (an empty file, a file system without mappings), the whole file is read
// and handed to `parseOwned`, so that the reading names the problem.
bool parseMappedFile(const std::wstring& path, const MappedParse& parse,
                     const std::function<bool(std::string&& bytes)>& parseOwned, std::string& error);
// Writes to a temporary file next to `path` and renames it over `path`, so a
// failure leaves an existing file untouched and no partial file behind.
bool writeFileAtomically(const std::wstring& path, const char* data, size_t size, std::string& error);
// The same for a file whose bytes are the pieces one after the other.
bool writeFileAtomically(const std::wstring& path, const std::vector<std::string>& pieces, std::string& error);
// Writes all `size` bytes to the open file, in calls of at most 1 GiB; false
// when a call writes nothing.
bool writeAllTo(QSaveFile& file, const char* data, size_t size);
// Records of one size, `count` of them, that fill(at, begin, end) lays out
// for [begin, end) from `at` on; called on several threads at once.
struct RecordSection {
    size_t count;
    size_t bytes;
    std::function<void(char* at, size_t begin, size_t end)> fill;
};
// The same for a file of `head` and the sections' records, filled a piece at
// a time on several threads while earlier pieces are written
// (writeSectionsAtomically), so the file never sits whole in memory.
bool writeRecordsAtomically(const std::wstring& path, const std::string& head,
                            const std::vector<RecordSection>& sections, std::string& error);
inline bool writeFileAtomically(const std::wstring& path, const std::string& data, std::string& error)
{
    return writeFileAtomically(path, data.data(), data.size(), error);
}

void logWarning(const std::string& text);

// PNG and JPEG bytes are kept verbatim; any other image Qt decodes is
// re-encoded as PNG. False when the bytes are no image.
bool textureFromBytes(const QByteArray& bytes, const std::string& name, Texture& out, std::string& error);
bool loadTextureFile(const std::wstring& path, Texture& out, std::string& error);
// The texture as PNG bytes: verbatim when it already is PNG.
bool encodeTexturePng(const Texture& texture, QByteArray& png, std::string& error);
// Looks a referenced image up in each folder in turn, first with its
// relative path, then by its file name alone. Empty when not found.
std::wstring findReferencedFile(const std::string& reference, const std::vector<std::wstring>& folders);

// Shortest text that reads back to the same float.
void appendFloat(std::string& out, float value);
void appendInt(std::string& out, int64_t value);

// Coordinates a package can hold: a NaN or infinite one is refused at import.
inline bool isFinitePoint(const OpenMesh::Vec3f& p)
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}
// A double that stays finite as a float.
inline bool fitsFiniteFloat(double value)
{
    return std::isfinite(value) && std::fabs(value) <= double(std::numeric_limits<float>::max());
}

// Z-up to Y-up for writers: (x, y, z) -> (x, z, -y).
inline OpenMesh::Vec3f exportedVector(const OpenMesh::Vec3f& v, bool yUp)
{
    return yUp ? OpenMesh::Vec3f(v[0], v[2], -v[1]) : v;
}

} // namespace Mavix::IO::Formats
