#include "formats/StlReader.h"

#include "formats/FormatSupport.h"
#include "formats/MeshBuilder.h"
#include "formats/ParseProblem.h"
#include "formats/TextScanner.h"
#include "formats/TriangleSoupAssembler.h"
#include "package/MeshStorage.h"
#include "package/ParallelFor.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Mavix::IO::Formats {

// The file's bytes, in a string or mapped. The pages of a mapped file can be
// dropped once read: they come back from the page cache should they be read
// again, so a pass over a large file holds only the part it is reading.
class StlInput {
public:
    StlInput(std::string_view bytes, std::function<void()> release, bool mapped)
        : m_bytes(bytes), m_release(std::move(release)), m_mapped(mapped)
    {}
    StlInput(const StlInput&) = delete;
    StlInput& operator=(const StlInput&) = delete;
    ~StlInput() { release(); }

    std::string_view bytes() const { return m_bytes; }

    // Drops the whole pages in [from, to) and the one from starts in.
    void dropPages(const char* from, const char* to) const
    {
#if defined(__linux__)
        static const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
        if (!m_mapped || page == 0)
            return;
        const uintptr_t first = reinterpret_cast<uintptr_t>(from) & ~(page - 1);
        const uintptr_t last = reinterpret_cast<uintptr_t>(to) & ~(page - 1);
        if (last > first)
            madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
        (void)from;
        (void)to;
#endif
    }

    // Nothing reads the bytes after this.
    void release()
    {
        if (m_release)
            std::exchange(m_release, nullptr)();
        m_bytes = std::string_view();
    }

private:
    std::string_view m_bytes;
    std::function<void()> m_release;
    bool m_mapped;
};

namespace {

constexpr size_t kBinaryHeaderBytes = 84;
constexpr size_t kBinaryFacetBytes = 50;
constexpr uint64_t kMinPerSlice = 1 << 16;
constexpr uint32_t kFirstFlag = uint32_t(1) << 31;
// Corners a slice reads before it lets the pages behind it go.
constexpr uint64_t kCornersPerBlock = 1 << 14;

// Runs `body` on the corners [begin, end) block by block, telling `passed`
// after each block which corners it has read.
template<class Body, class Passed>
void forCornerBlocks(uint64_t begin, uint64_t end, const Body& body, const Passed& passed)
{
    for (uint64_t block = begin; block < end;) {
        const uint64_t blockEnd = std::min(end, block + kCornersPerBlock);
        for (uint64_t c = block; c < blockEnd; ++c)
            body(c);
        passed(block, blockEnd);
        block = blockEnd;
    }
}

// A position's bits with -0 taken as +0, so both weld together.
struct PositionKey {
    uint32_t bits[3];
    uint32_t corner;
    bool samePosition(const PositionKey& other) const { return std::memcmp(bits, other.bits, sizeof bits) == 0; }
};

PositionKey keyOf(const OpenMesh::Vec3f& p, uint32_t corner)
{
    PositionKey key{};
    for (int i = 0; i < 3; ++i) {
        const float value = p[i] == 0.0f ? 0.0f : p[i];
        std::memcpy(&key.bits[i], &value, 4);
    }
    key.corner = corner;
    return key;
}

uint64_t hashOf(const PositionKey& key)
{
    uint64_t h = (uint64_t(key.bits[0]) << 32 | key.bits[1]) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(key.bits[2]) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    return h * 0xBF58476D1CE4E5B9ull;
}

// The bucket takes the hash's high bits, the slot in a bucket's table its low ones.
uint32_t bucketOf(const PositionKey& key, unsigned bucketBits)
{
    return bucketBits == 0 ? 0 : uint32_t(hashOf(key) >> (64 - bucketBits));
}

// Shares one vertex among corners at the same position, numbering the
// vertices by the corner that first reaches them, as a welder fed corner by
// corner would. Each slice of corners first meets most repeats of a position
// within a few facets, as facets of a mesh come side by side: a small cache
// of the positions it met lately hands a repeat the slice's first corner
// there. The slices' first corners are then grouped by a hash of their
// position with a stable counting sort, and each small group sorted on its
// own: no map of millions of entries, and every step runs in parallel. The
// corners are read in order, three times; `passed(begin, end)` hears of each
// range read, and `seen(corner, point)` of every corner on the first reading,
// so that a check of the points costs no reading of its own.
// A mapped file that another program rewrites between the readings gives other
// corners the second time: false then, with every write kept in bounds. So
// do points that are not finite.
template<class CornerPoint, class Passed, class Seen>
[[nodiscard]] bool weldCorners(uint64_t cornerCount, const CornerPoint& point, const Passed& passed, const Seen& seen,
                               TriangleSoup& soup)
{
    using Package::ParallelFor;
    // Some ten thousand keys a bucket: few enough buckets that scattering
    // into them stays in the cache, and each bucket sorts in the cache.
    unsigned bucketBits = 0;
    while (bucketBits < 20 && (uint64_t(8192) << bucketBits) < cornerCount)
        ++bucketBits;
    const size_t buckets = size_t(1) << bucketBits;
    const unsigned slices = Package::ParallelSlices(cornerCount, kMinPerSlice);
    constexpr uint32_t kEmpty = std::numeric_limits<uint32_t>::max();
    // Per corner: the slice's first corner at its position, or, for that
    // first corner, itself flagged. The flagged ones go to the buckets.
    std::vector<uint32_t>& rep = soup.triangles;
    Package::MeshStorage::resizeVector(rep, cornerCount);
    uint32_t* corners = rep.data();
    std::vector<uint32_t> cursor(size_t(slices) * buckets, 0);
    ParallelFor(cornerCount, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned slice) {
        uint32_t* counts = &cursor[size_t(slice) * buckets];
        // Direct-mapped: a position pushed out only costs the slice a second first corner.
        constexpr size_t kCacheSlots = 8192;
        std::vector<PositionKey> cache(kCacheSlots, PositionKey{{0, 0, 0}, kEmpty});
        const auto count = [&](uint64_t c) {
            const OpenMesh::Vec3f p = point(c);
            seen(c, p);
            const PositionKey key = keyOf(p, uint32_t(c));
            const uint64_t hash = hashOf(key);
            PositionKey& slot = cache[size_t(hash) & (kCacheSlots - 1)];
            if (slot.corner != kEmpty && slot.samePosition(key)) {
                corners[c] = slot.corner;
                return;
            }
            slot = key;
            corners[c] = uint32_t(c) | kFirstFlag;
            ++counts[bucketBits == 0 ? 0 : size_t(hash >> (64 - bucketBits))];
        };
        forCornerBlocks(begin, end, count, passed);
    });
    std::vector<uint32_t> bucketStart(buckets + 1, 0);
    uint32_t running = 0;
    for (size_t b = 0; b < buckets; ++b) {
        bucketStart[b] = running;
        for (unsigned s = 0; s < slices; ++s) {
            const uint32_t count = cursor[size_t(s) * buckets + b];
            cursor[size_t(s) * buckets + b] = running;
            running += count;
        }
    }
    bucketStart[buckets] = running;
    // Where each slice's range of a bucket ends: the next slice's start, or the bucket's end.
    const auto rangeEnd = [&, starts = cursor](unsigned slice, size_t b) {
        return slice + 1 < slices ? starts[size_t(slice + 1) * buckets + b] : bucketStart[b + 1];
    };
    // Keys go to their buckets whole, so the groups are then read in order.
    // Every key is written by the scatter (checked below): no zeroing pass first.
    // The array lies on large pages where the system has them, so that the
    // scatter's thousands of open runs do not each miss the address cache.
    Package::MeshStorage::ScratchArray<PositionKey> keys = Package::MeshStorage::freshArray<PositionKey>(running);
    std::atomic<bool> changed{false};
    ParallelFor(cornerCount, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned slice) {
        uint32_t* next = &cursor[size_t(slice) * buckets];
        const auto scatter = [&](uint64_t c) {
            if (corners[c] != (uint32_t(c) | kFirstFlag))
                return;
            const PositionKey key = keyOf(point(c), uint32_t(c));
            const uint32_t b = bucketOf(key, bucketBits);
            if (next[b] >= rangeEnd(slice, b)) {
                changed = true;
                return;
            }
            keys[next[b]++] = key;
        };
        forCornerBlocks(begin, end, scatter, passed);
        for (size_t b = 0; b < buckets; ++b)
            if (next[b] != rangeEnd(slice, b))
                changed = true;
    });
    std::vector<uint32_t>().swap(cursor);
    if (changed)
        return false;

    // Each slice's first corner learns the first corner at its position,
    // still flagged. A bucket's keys are in corner order (the scatter is
    // stable), so the first key a small open-addressing table meets at a
    // position is the first corner there.
    ParallelFor(buckets, 1, [&](uint64_t begin, uint64_t end, unsigned) {
        std::vector<uint32_t> table;
        for (uint64_t b = begin; b < end; ++b) {
            const PositionKey* group = keys.get() + bucketStart[b];
            const uint32_t size = bucketStart[b + 1] - bucketStart[b];
            size_t tableSize = 16;
            while (tableSize < 2 * size_t(size))
                tableSize *= 2;
            table.assign(tableSize, kEmpty);
            for (uint32_t i = 0; i < size; ++i) {
                size_t slot = size_t(hashOf(group[i])) & (tableSize - 1);
                while (table[slot] != kEmpty && !group[table[slot]].samePosition(group[i]))
                    slot = (slot + 1) & (tableSize - 1);
                if (table[slot] == kEmpty)
                    table[slot] = i;
                __atomic_store_n(&corners[group[i].corner], group[table[slot]].corner | kFirstFlag, __ATOMIC_RELAXED);
            }
        }
    });
    keys.reset();
    // Every corner then takes the first corner at its position: a slice's
    // first corner from its own entry, the others through their slice's
    // first, whose entry reads the same before and after it is unflagged.
    ParallelFor(cornerCount, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t c = begin; c < end; ++c) {
            const uint32_t own = __atomic_load_n(&corners[c], __ATOMIC_RELAXED);
            const uint32_t first = (own & kFirstFlag) ? own : __atomic_load_n(&corners[own], __ATOMIC_RELAXED);
            __atomic_store_n(&corners[c], first & ~kFirstFlag, __ATOMIC_RELAXED);
        }
    });

    // Vertices in the order of their first corners: counted per slice, then
    // numbered and flagged; other corners then take their first's number.
    std::vector<uint32_t> firsts(slices + 1, 0);
    ParallelFor(cornerCount, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned slice) {
        uint32_t count = 0;
        for (uint64_t c = begin; c < end; ++c)
            count += rep[c] == c ? 1 : 0;
        firsts[slice + 1] = count;
    });
    for (unsigned s = 0; s < slices; ++s)
        firsts[s + 1] += firsts[s];
    Package::MeshStorage::resizeVector(soup.positions, firsts[slices]);
    ParallelFor(cornerCount, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned slice) {
        uint32_t id = firsts[slice];
        const auto number = [&](uint64_t c) {
            if (corners[c] != c)
                return;
            soup.positions[id] = point(c);
            if (!isFinitePoint(soup.positions[id]))
                changed = true;
            __atomic_store_n(&corners[c], id++ | kFirstFlag, __ATOMIC_RELAXED);
        };
        forCornerBlocks(begin, end, number, passed);
    });
    ParallelFor(cornerCount, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t c = begin; c < end; ++c) {
            const uint32_t own = __atomic_load_n(&corners[c], __ATOMIC_RELAXED);
            const uint32_t id = (own & kFirstFlag) ? own : __atomic_load_n(&corners[own], __ATOMIC_RELAXED);
            __atomic_store_n(&corners[c], id & ~kFirstFlag, __ATOMIC_RELAXED);
        }
    });
    soup.verticesInFirstUseOrder = true;
    return !changed;
}

uint32_t readUInt32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

float readFloat32(const char* p)
{
    const uint32_t bits = readUInt32(p);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// The keywords in any case: CAD programs write them in capitals too.
bool isKeyword(std::string_view token, std::string_view keyword)
{
    if (token.size() != keyword.size())
        return false;
    for (size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != keyword[i])
            return false;
    }
    return true;
}

bool startsWithSolid(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size() && (isBlank(bytes[i]) || bytes[i] == '\n'))
        ++i;
    return isKeyword(bytes.substr(i, 5), "solid");
}

void assembleSoup(TriangleSoup&& soup, const std::string& fileName, ModelData& out)
{
    AssemblyRepairs repairs;
    TriangleSoupAssembler::assemble(std::move(soup), out, repairs);
    MeshBuilder::reportRepairs(fileName, repairs.degenerate, repairs.split);
}

bool fitsMesh(uint64_t triangles)
{
    return 3 * triangles < uint64_t(std::numeric_limits<int>::max());
}

// The file's bytes are released once the corners are welded. The facet
// normals are checked by nothing and kept by no mesh: they are not read.
bool readBinary(StlInput& input, const std::string& fileName, ModelData& out, std::string& error)
{
    const std::string_view bytes = input.bytes();
    if (bytes.size() < kBinaryHeaderBytes) {
        error = fileName + ": too short for a binary STL file (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    const uint64_t count = readUInt32(bytes.data() + 80);
    if (count > (bytes.size() - kBinaryHeaderBytes) / kBinaryFacetBytes) {
        error = fileName + ": the binary STL header claims " + std::to_string(count)
                + " triangles, the file holds only "
                + std::to_string((bytes.size() - kBinaryHeaderBytes) / kBinaryFacetBytes);
        return false;
    }
    if (count == 0) {
        error = fileName + ": no triangles";
        return false;
    }
    if (!fitsMesh(count)) {
        error = fileName + ": more triangles than a mesh can hold";
        return false;
    }
    const char* facets = bytes.data() + kBinaryHeaderBytes;
    const auto point = [facets](uint64_t corner) {
        const char* p = facets + (corner / 3) * kBinaryFacetBytes + 12 + 12 * (corner % 3);
        return OpenMesh::Vec3f(readFloat32(p), readFloat32(p + 4), readFloat32(p + 8));
    };
    const auto passed = [&input, facets](uint64_t begin, uint64_t end) {
        input.dropPages(facets + (begin / 3) * kBinaryFacetBytes, facets + (end / 3) * kBinaryFacetBytes);
    };
    // The first triangle with a non-finite corner is the one named.
    std::atomic<uint64_t> firstBad{count};
    const auto check = [&firstBad](uint64_t c, const OpenMesh::Vec3f& p) {
        if (isFinitePoint(p))
            return;
        const uint64_t triangle = c / 3;
        uint64_t seen = firstBad.load();
        while (triangle < seen && !firstBad.compare_exchange_weak(seen, triangle)) {
        }
    };
    TriangleSoup soup;
    const bool welded = weldCorners(3 * count, point, passed, check, soup);
    if (firstBad < count) {
        error =
            fileName + ": triangle " + std::to_string(firstBad.load()) + " has a vertex coordinate that is not finite";
        return false;
    }
    if (!welded) {
        error = fileName + ": the file changed while it was read";
        return false;
    }
    input.release();
    assembleSoup(std::move(soup), fileName, out);
    return true;
}

class AsciiStlParser : private ParseProblem {
public:
    // The input is released once it is parsed.
    AsciiStlParser(StlInput& input, const std::string& fileName)
        : ParseProblem(fileName), m_tokens(input.bytes()), m_input(input)
    {}

    bool parse(ModelData& out, std::string& error)
    {
        if (!parseFacets(out)) {
            error = messageAt(m_tokens.lineNumber());
            return false;
        }
        return true;
    }

private:
    bool expect(std::string_view keyword)
    {
        std::string_view token;
        if (!m_tokens.next(token))
            return fail("the file ends where \"" + std::string(keyword) + "\" was expected");
        if (!isKeyword(token, keyword))
            return fail("\"" + std::string(keyword) + "\" expected, found \"" + std::string(token.substr(0, 40))
                        + "\"");
        return true;
    }

    bool readVector(OpenMesh::Vec3f& v)
    {
        for (int i = 0; i < 3; ++i)
            if (!m_tokens.nextFloat(v[i]))
                return fail("three numbers expected");
        return true;
    }

    bool parseFacets(ModelData& out)
    {
        if (!expect("solid"))
            return false;
        m_tokens.skipLine(); // the solid's name
        std::vector<OpenMesh::Vec3f> points;
        uint64_t facets = 0;
        bool ended = false;
        std::string_view token;
        while (m_tokens.next(token)) {
            if (isKeyword(token, "endsolid")) {
                m_tokens.skipLine();
                // Several solids may follow one another.
                ended = m_tokens.atEnd();
                if (ended)
                    break;
                if (!expect("solid"))
                    return false;
                m_tokens.skipLine();
                continue;
            }
            if (!isKeyword(token, "facet"))
                return fail("\"facet\" or \"endsolid\" expected, found \"" + std::string(token.substr(0, 40)) + "\"");
            OpenMesh::Vec3f normal, corners[3];
            if (!expect("normal") || !readVector(normal) || !expect("outer") || !expect("loop"))
                return false;
            for (auto& corner : corners) {
                if (!expect("vertex") || !readVector(corner))
                    return false;
                if (!isFinitePoint(corner))
                    return fail("a vertex coordinate is not finite");
            }
            if (!expect("endloop") || !expect("endfacet"))
                return false;
            if (++facets > kMaxFaces || !fitsMesh(facets))
                return fail("more than 2^31 faces");
            points.insert(points.end(), corners, corners + 3);
        }
        if (!ended)
            return fail("the file ends before \"endsolid\"");
        if (facets == 0)
            return fail("no triangles");
        m_input.release();
        TriangleSoup soup;
        // The points are the parser's own: they cannot change between the readings.
        if (!weldCorners(
                points.size(), [&points](uint64_t corner) { return points[corner]; }, [](uint64_t, uint64_t) {},
                [](uint64_t, const OpenMesh::Vec3f&) {}, soup))
            return fail("the corners changed while they were welded");
        std::vector<OpenMesh::Vec3f>().swap(points);
        assembleSoup(std::move(soup), fileName(), out);
        return true;
    }

    TokenScanner m_tokens;
    StlInput& m_input;
};

} // namespace

StlReader::StlReader(EVariant variant) : m_variant(variant) {}

bool StlReader::read(std::string_view bytes, const std::wstring& path, ModelData& out, std::string& error) const
{
    StlInput input(bytes, nullptr, false);
    return readInput(input, path, out, error);
}

bool StlReader::read(std::string&& bytes, const std::wstring& path, ModelData& out, std::string& error) const
{
    auto owned = std::make_shared<std::string>(std::move(bytes));
    StlInput input(
        *owned, [owned] { std::string().swap(*owned); }, false);
    return readInput(input, path, out, error);
}

bool StlReader::readFile(const std::wstring& path, ModelData& out, std::string& error) const
{
    auto file = std::make_shared<QFile>(QString::fromStdWString(path));
    uchar* mapped = nullptr;
    if (file->open(QIODevice::ReadOnly) && file->size() > 0)
        mapped = file->map(0, file->size(), QFileDevice::MapPrivateOption);
    if (mapped == nullptr) {
        // Nothing to map, or no mapping to be had: the reading names the problem.
        std::string bytes;
        if (!readWholeFile(path, bytes, error))
            return false;
        return read(std::move(bytes), path, out, error);
    }
    const std::string_view bytes(reinterpret_cast<const char*>(mapped), size_t(file->size()));
    StlInput input(
        bytes, [file, mapped] { file->unmap(mapped); }, true);
    return readInput(input, path, out, error);
}

bool StlReader::readInput(StlInput& input, const std::wstring& path, ModelData& out, std::string& error) const
{
    const std::string_view bytes = input.bytes();
    const std::string fileName = utf8Path(path);
    EVariant variant = m_variant;
    if (variant == eStlSniff) {
        if (bytes.size() >= kBinaryHeaderBytes
            && uint64_t(kBinaryHeaderBytes) + kBinaryFacetBytes * uint64_t(readUInt32(bytes.data() + 80))
                   == bytes.size())
            variant = eStlBinary;
        else if (startsWithSolid(bytes))
            variant = eStlAscii;
        else {
            error = fileName
                    + ": neither a binary STL file (size does not match the triangle count) nor an ASCII one (no "
                      "\"solid\")";
            return false;
        }
    }
    if (variant == eStlBinary)
        return readBinary(input, fileName, out, error);
    AsciiStlParser parser(input, fileName);
    return parser.parse(out, error);
}

} // namespace Mavix::IO::Formats
