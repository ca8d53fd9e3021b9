#include "formats/ObjReader.h"

#include "formats/FormatSupport.h"
#include "formats/MeshBuilder.h"
#include "formats/MtlReader.h"
#include "formats/ParseProblem.h"
#include "formats/TextScanner.h"
#include "formats/TriangleSoupAssembler.h"
#include "package/MeshStorage.h"
#include "package/ParallelFor.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Mavix::IO::Formats {

namespace {

// Lines below this many bytes are read by one thread: starting a thread costs
// more than parsing them.
constexpr size_t kMinBlockBytes = 64 * 1024;
constexpr unsigned kMaxBlocks = 8;
// Text the reader owns and that is at least this large has its pages handed
// back as they are parsed, this many bytes at a time: the whole file's bytes
// and the parsed elements are then never held at once. An allocation this
// large is a mapping of its own, so dropping pages inside it leaves the
// allocator's bookkeeping alone.
constexpr size_t kMinReleasedTextBytes = size_t(64) << 20;
constexpr size_t kReleaseStepBytes = size_t(8) << 20;

struct ObjCorner {
    int vertex;
    int uv;     // -1: none
    int normal; // -1: none
};
// Filled on the parsing threads and freed on others.
using ObjCorners = std::vector<ObjCorner, Package::MeshStorage::ScratchAllocator<ObjCorner>>;

// The shortest lines that can hold an element, "v 1 2 3", "vt 1", "vn 1 2 3"
// and "f 1 2 3": shorter ones fail to parse, so counting only the others keeps
// what is set aside before parsing to what a valid file of this size needs.
constexpr size_t kShortestVertexLine = 7;
constexpr size_t kShortestUVLine = 4;
constexpr size_t kShortestNormalLine = 8;
constexpr size_t kShortestFaceLine = 7;

struct ObjCounts {
    uint64_t lines = 0;
    uint64_t positions = 0;
    uint64_t uvs = 0;
    uint64_t normals = 0;
    uint64_t faceLines = 0;
};

// An "mtllib" or "usemtl" line, replayed in file order after the parse:
// material names depend on the libraries read before them.
struct ObjMaterialLine {
    bool library;
    std::string names; // copied: the text may be gone by the time they are replayed
    uint64_t line;     // in the file
    size_t triangle;   // triangles of its block before it
    int texture = -1;  // of a "usemtl" line, once replayed
};

// A run of whole lines, parsed on a thread of its own. Its elements go into the
// shared arrays at the offsets the lines before it give; its indices are global.
struct ObjBlock {
    std::string_view text;
    ObjCounts counts;
    uint64_t linesBefore = 0;
    uint64_t positionsBefore = 0;
    uint64_t uvsBefore = 0;
    uint64_t normalsBefore = 0;
    std::vector<OpenMesh::Vec4uc> colors; // one per vertex of the block, empty unless some vertex has one
    ObjCorners corners;                   // triangles, three at a time
    std::vector<ObjMaterialLine> materialLines;
    size_t keptTriangles = 0; // without a repeated vertex
    bool keptUVs = false;     // some triangle without a repeated vertex has a texture coordinate
    bool keptNormals = false; // or a normal
    std::string error;        // the first problem, with its line; empty when none
    bool releaseText = false; // parsed text is never read again: its pages may go
};

struct ObjData {
    std::vector<OpenMesh::Vec3f> positions;
    std::vector<OpenMesh::Vec2f> uvs;
    std::vector<OpenMesh::Vec3f> normals;
    std::vector<ObjBlock> blocks;
};

bool repeatsVertex(const ObjCorner* c)
{
    return c[0].vertex == c[1].vertex || c[1].vertex == c[2].vertex || c[0].vertex == c[2].vertex;
}

unsigned char colorByte(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<unsigned char>(std::lround(value * 255.0f));
}

bool keywordEndsAt(std::string_view line, size_t at)
{
    return at >= line.size() || isBlank(line[at]);
}

// Which element a line adds, judged as the parser judges its first token.
void countLine(std::string_view line, ObjCounts& counts)
{
    size_t at = 0;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    if (at >= line.size())
        return;
    const size_t length = line.size() - at;
    if (line[at] == 'f') {
        counts.faceLines += keywordEndsAt(line, at + 1) && length >= kShortestFaceLine;
    } else if (line[at] == 'v') {
        if (keywordEndsAt(line, at + 1))
            counts.positions += length >= kShortestVertexLine;
        else if (line[at + 1] == 't' && keywordEndsAt(line, at + 2))
            counts.uvs += length >= kShortestUVLine;
        else if (line[at + 1] == 'n' && keywordEndsAt(line, at + 2))
            counts.normals += length >= kShortestNormalLine;
    }
}

void releasePages(std::string_view text);

// `releaseText`: the text is a mapped file, whose pages come back from the
// page cache when read again, so they may go behind the count.
ObjCounts countLines(std::string_view text, bool releaseText)
{
    ObjCounts counts;
    size_t pos = 0, released = 0;
    while (pos < text.size()) {
        const void* newline = std::memchr(text.data() + pos, '\n', text.size() - pos);
        const size_t end = newline ? size_t(static_cast<const char*>(newline) - text.data()) : text.size();
        ++counts.lines;
        countLine(text.substr(pos, end - pos), counts);
        pos = end + 1;
        if (releaseText && end - released >= kReleaseStepBytes) {
            releasePages(text.substr(released, end - released));
            released = end;
        }
    }
    return counts;
}

// Cuts `text` after a newline near each of `count` equal parts.
std::vector<ObjBlock> cutIntoBlocks(std::string_view text, unsigned count)
{
    std::vector<ObjBlock> blocks(count);
    size_t begin = 0;
    for (unsigned i = 0; i < count; ++i) {
        size_t end = text.size();
        if (i + 1 < count) {
            const size_t newline = text.find('\n', std::max(begin, text.size() * (i + 1) / count));
            end = newline == std::string_view::npos ? text.size() : newline + 1;
        }
        blocks[i].text = text.substr(begin, end - begin);
        begin = end;
    }
    return blocks;
}

enum EPlainLine {
    eNotPlain, // left to the general rules
    eRead,
    eFailed
};

// Corners of the longest face read without the general rules.
constexpr int kMostPlainCorners = 16;

// Reads a line's numbers in place. Each read is false, having consumed
// nothing, unless the token there is a number as the general rules read it.
class PlainCursor {
public:
    explicit PlainCursor(std::string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    bool atEnd()
    {
        while (m_at < m_end && isBlank(*m_at))
            ++m_at;
        return m_at == m_end;
    }
    bool atBlank() const { return m_at == m_end || isBlank(*m_at); }
    bool at(char c) const { return m_at < m_end && *m_at == c; }
    bool take(char c)
    {
        if (!at(c))
            return false;
        ++m_at;
        return true;
    }
    // A whole blank-ended token; one leading '+' as parseNumber allows.
    bool number(float& value)
    {
        atEnd();
        const char* from = at('+') ? m_at + 1 : m_at;
        if (const char* end = plainDecimal(from, value)) {
            m_at = end;
            return true;
        }
        const auto result = std::from_chars(from, m_end, value);
        if (result.ec != std::errc() || (result.ptr < m_end && !isBlank(*result.ptr)))
            return false;
        m_at = result.ptr;
        return true;
    }
    // An optional '-' and up to 18 digits, so the value cannot overflow;
    // longer runs are left to the general rules.
    bool index(int64_t& value)
    {
        const char* p = m_at;
        const bool negative = p < m_end && *p == '-';
        p += negative;
        const char* digits = p;
        int64_t magnitude = 0;
        while (p < m_end && p - digits < 18 && unsigned(*p - '0') < 10)
            magnitude = magnitude * 10 + (*p++ - '0');
        if (p == digits || (p < m_end && unsigned(*p - '0') < 10))
            return false;
        value = negative ? -magnitude : magnitude;
        m_at = p;
        return true;
    }

private:
    // "-12.345" with at most 15 digits, blank-ended, as from_chars reads it:
    // digits and power of ten are exact doubles, so their quotient is the
    // correctly rounded double, and rounding that to float is correct unless it
    // lies halfway between two floats (left to from_chars). Null otherwise.
    const char* plainDecimal(const char* p, float& value) const
    {
        static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const bool negative = p < m_end && *p == '-';
        p += negative;
        const char* start = p;
        uint64_t digits = 0;
        while (p < m_end && unsigned(*p - '0') < 10)
            digits = digits * 10 + uint64_t(*p++ - '0');
        const ptrdiff_t whole = p - start;
        ptrdiff_t fraction = 0;
        if (p < m_end && *p == '.') {
            const char* first = ++p;
            while (p < m_end && unsigned(*p - '0') < 10)
                digits = digits * 10 + uint64_t(*p++ - '0');
            fraction = p - first;
            if (fraction == 0)
                return nullptr;
        }
        if (whole == 0 || whole + fraction > 15 || (p < m_end && !isBlank(*p)))
            return nullptr;
        const double exact = double(digits) / kPowersOfTen[fraction];
        uint64_t bits = 0;
        std::memcpy(&bits, &exact, sizeof bits);
        // The 29 mantissa bits a float drops: exactly half an ulp of the float.
        if ((bits & ((uint64_t(1) << 29) - 1)) == uint64_t(1) << 28)
            return nullptr;
        value = float(negative ? -exact : exact);
        return p;
    }

    const char* m_at;
    const char* m_end;
};

// Hands back the pages wholly inside `text`, a parsed run of one block: a
// page shared with a neighbouring block is kept.
void releasePages(std::string_view text)
{
#if defined(__linux__)
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (uintptr_t(text.data()) + page - 1) & ~(page - 1);
    const uintptr_t last = (uintptr_t(text.data()) + text.size()) & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), size_t(last - first), MADV_DONTNEED);
#else
    (void)text;
#endif
}

class ObjBlockParser : private ParseProblem {
public:
    // `trianglesBefore`: triangles of the blocks before, when known.
    ObjBlockParser(ObjBlock& block, ObjData& data, const std::string& fileName, uint64_t trianglesBefore)
        : ParseProblem(fileName), m_block(block), m_data(data), m_lines(block.text), m_positions(block.positionsBefore),
          m_uvs(block.uvsBefore), m_normals(block.normalsBefore), m_trianglesBefore(trianglesBefore)
    {
        m_block.corners.reserve(size_t(block.counts.faceLines) * 3);
    }

    void parse()
    {
        std::string_view line;
        size_t released = 0;
        while (m_lines.next(line)) {
            if (!parseLine(line)) {
                m_block.error = messageAt(m_block.linesBefore + m_lines.lineNumber());
                return;
            }
            const size_t parsed = size_t(line.data() + line.size() - m_block.text.data());
            if (m_block.releaseText && parsed - released >= kReleaseStepBytes) {
                releasePages(m_block.text.substr(released, parsed - released));
                released = parsed;
            }
        }
    }

private:
    uint64_t lineInFile() const { return m_block.linesBefore + m_lines.lineNumber(); }

    // The common shapes of v, vt and f lines are read straight from the
    // characters; anything else, and every problem, goes through the general rules.
    bool parseLine(std::string_view line)
    {
        size_t at = 0;
        while (at < line.size() && isBlank(line[at]))
            ++at;
        EPlainLine plain = eNotPlain;
        if (at + 1 < line.size() && line[at] == 'v' && isBlank(line[at + 1]))
            plain = readPlainVertex(line.substr(at + 1));
        else if (at + 2 < line.size() && line[at] == 'v' && line[at + 1] == 't' && isBlank(line[at + 2]))
            plain = readPlainUV(line.substr(at + 2));
        else if (at + 1 < line.size() && line[at] == 'f' && isBlank(line[at + 1]))
            plain = readPlainFace(line.substr(at + 1));
        if (plain != eNotPlain)
            return plain == eRead;
        return parseAnyLine(line);
    }

    bool parseAnyLine(std::string_view line)
    {
        LineTokens tokens(line);
        std::string_view keyword;
        if (!tokens.next(keyword) || keyword.front() == '#')
            return true;
        if (keyword == "v")
            return parseVertex(tokens);
        if (keyword == "vt")
            return parseUV(tokens);
        if (keyword == "vn")
            return parseNormal(tokens);
        if (keyword == "f")
            return parseFace(tokens);
        if (keyword == "usemtl") {
            m_block.materialLines.push_back({false, std::string(tokens.remainder()), lineInFile(), triangles()});
            return true;
        }
        if (keyword == "mtllib") {
            const std::string_view names = tokens.remainder();
            if (!names.empty())
                m_block.materialLines.push_back({true, std::string(names), lineInFile(), triangles()});
            return true;
        }
        return true; // groups, objects, smoothing groups, lines and points carry nothing we keep
    }

    size_t triangles() const { return m_block.corners.size() / 3; }

    bool parseVertex(LineTokens& tokens)
    {
        float values[7];
        int count = 0;
        std::string_view token;
        while (count < 7 && tokens.next(token)) {
            if (!parseFloat(token, values[count]))
                return fail("bad number \"" + std::string(token) + "\" in a vertex");
            ++count;
        }
        if (count < 3)
            return fail("a vertex needs three coordinates");
        return storeVertex(values, count);
    }

    EPlainLine readPlainVertex(std::string_view rest)
    {
        float values[7];
        int count = 0;
        PlainCursor cursor(rest);
        while (count < 7 && !cursor.atEnd()) {
            if (!cursor.number(values[count]))
                return eNotPlain;
            ++count;
        }
        if (count < 3)
            return eNotPlain;
        return storeVertex(values, count) ? eRead : eFailed;
    }

    bool storeVertex(const float* values, int count)
    {
        const OpenMesh::Vec3f position(values[0], values[1], values[2]);
        if (!isFinitePoint(position))
            return fail("a vertex coordinate is not finite");
        if (m_positions >= m_block.positionsBefore + m_block.counts.positions)
            return fail("more vertices than counted");
        m_data.positions[m_positions++] = position;
        std::vector<OpenMesh::Vec4uc>& colors = m_block.colors;
        if (count >= 6) {
            if (colors.empty())
                colors.assign(m_positions - m_block.positionsBefore - 1, OpenMesh::Vec4uc(255, 255, 255, 255));
            const unsigned char alpha = count == 7 ? colorByte(values[6]) : 255;
            colors.emplace_back(colorByte(values[3]), colorByte(values[4]), colorByte(values[5]), alpha);
        } else if (!colors.empty()) {
            colors.emplace_back(255, 255, 255, 255);
        }
        return true;
    }

    bool parseUV(LineTokens& tokens)
    {
        float u = 0, v = 0;
        if (!tokens.nextFloat(u))
            return fail("a texture coordinate needs a number");
        std::string_view token;
        if (tokens.next(token) && !parseFloat(token, v))
            return fail("bad number \"" + std::string(token) + "\" in a texture coordinate");
        return storeUV(u, v);
    }

    EPlainLine readPlainUV(std::string_view rest)
    {
        float u = 0, v = 0;
        PlainCursor cursor(rest);
        if (!cursor.number(u) || (!cursor.atEnd() && !cursor.number(v)))
            return eNotPlain;
        return storeUV(u, v) ? eRead : eFailed;
    }

    bool storeUV(float u, float v)
    {
        if (m_uvs >= m_block.uvsBefore + m_block.counts.uvs)
            return fail("more texture coordinates than counted");
        m_data.uvs[m_uvs++] = OpenMesh::Vec2f(u, v);
        return true;
    }

    bool parseNormal(LineTokens& tokens)
    {
        float x = 0, y = 0, z = 0;
        if (!tokens.nextFloat(x) || !tokens.nextFloat(y) || !tokens.nextFloat(z))
            return fail("a normal needs three numbers");
        if (m_normals >= m_block.normalsBefore + m_block.counts.normals)
            return fail("more normals than counted");
        m_data.normals[m_normals++] = OpenMesh::Vec3f(x, y, z);
        return true;
    }

    // 1-based or negative (relative to the end so far); false when out of range.
    static bool resolveIndex(std::string_view token, uint64_t count, int& index)
    {
        int64_t value = 0;
        return parseInt(token, value) && resolveIndex(value, count, index);
    }

    static bool resolveIndex(int64_t value, uint64_t count, int& index)
    {
        if (value == 0)
            return false;
        const int64_t resolved = value > 0 ? value - 1 : int64_t(count) + value;
        if (resolved < 0 || resolved >= int64_t(count))
            return false;
        index = int(resolved);
        return true;
    }

    bool parseCorner(std::string_view token, ObjCorner& corner)
    {
        corner = {-1, -1, -1};
        const size_t slash1 = token.find('/');
        const std::string_view vertex = token.substr(0, slash1);
        if (!resolveIndex(vertex, m_positions, corner.vertex))
            return fail("vertex index \"" + std::string(vertex) + "\" out of range (" + std::to_string(m_positions)
                        + " vertices so far)");
        if (slash1 == std::string_view::npos)
            return true;
        const std::string_view rest = token.substr(slash1 + 1);
        const size_t slash2 = rest.find('/');
        const std::string_view uv = rest.substr(0, slash2);
        if (!uv.empty() && !resolveIndex(uv, m_uvs, corner.uv))
            return fail("texture coordinate index \"" + std::string(uv) + "\" out of range");
        if (slash2 == std::string_view::npos)
            return true;
        const std::string_view normal = rest.substr(slash2 + 1);
        if (!normal.empty() && !resolveIndex(normal, m_normals, corner.normal))
            return fail("normal index \"" + std::string(normal) + "\" out of range");
        return true;
    }

    bool parseFace(LineTokens& tokens)
    {
        ObjCorner first{}, previous{}, corner{};
        int count = 0;
        std::string_view token;
        while (tokens.next(token)) {
            if (!parseCorner(token, corner))
                return false;
            if (count >= 2) {
                if (m_trianglesBefore + triangles() >= kMaxFaces)
                    return fail("more than 2^31 faces");
                addTriangle(first, previous, corner);
            } else if (count == 0) {
                first = corner;
            }
            previous = corner;
            ++count;
        }
        if (count < 3)
            return fail("a face needs at least three vertices");
        return true;
    }

    // "f 1 2 3", "f 1/1 2/2 3/3", "f 1//1 ...", "f 1/1/1 ...", relative or not.
    EPlainLine readPlainFace(std::string_view rest)
    {
        ObjCorner corners[kMostPlainCorners];
        int count = 0;
        PlainCursor cursor(rest);
        while (!cursor.atEnd()) {
            if (count == kMostPlainCorners || !readPlainCorner(cursor, corners[count]))
                return eNotPlain;
            ++count;
        }
        if (count < 3 || m_trianglesBefore + triangles() + uint64_t(count - 2) > kMaxFaces)
            return eNotPlain;
        for (int k = 2; k < count; ++k)
            addTriangle(corners[0], corners[k - 1], corners[k]);
        return eRead;
    }

    void addTriangle(const ObjCorner& a, const ObjCorner& b, const ObjCorner& c)
    {
        ObjCorners& corners = m_block.corners;
        corners.push_back(a);
        corners.push_back(b);
        corners.push_back(c);
        if (!repeatsVertex(&corners[corners.size() - 3])) {
            ++m_block.keptTriangles;
            m_block.keptUVs = m_block.keptUVs || a.uv >= 0 || b.uv >= 0 || c.uv >= 0;
            m_block.keptNormals = m_block.keptNormals || a.normal >= 0 || b.normal >= 0 || c.normal >= 0;
        }
    }

    bool readPlainCorner(PlainCursor& cursor, ObjCorner& corner) const
    {
        corner = {-1, -1, -1};
        int64_t value = 0;
        if (!cursor.index(value) || !resolveIndex(value, m_positions, corner.vertex))
            return false;
        if (cursor.take('/')) {
            if (!cursor.at('/') && !cursor.atBlank()
                && (!cursor.index(value) || !resolveIndex(value, m_uvs, corner.uv)))
                return false;
            if (cursor.take('/') && !cursor.atBlank()
                && (!cursor.index(value) || !resolveIndex(value, m_normals, corner.normal)))
                return false;
        }
        return cursor.atBlank();
    }

    ObjBlock& m_block;
    ObjData& m_data;
    LineScanner m_lines;
    uint64_t m_positions; // in the file so far
    uint64_t m_uvs;
    uint64_t m_normals;
    const uint64_t m_trianglesBefore;
};

// Tells the reader's caller how many blocks are parsed; the mesh is then
// made, which takes the last tenth.
class BlockProgress {
public:
    BlockProgress(const std::function<void(float)>& progress, size_t blocks) : m_progress(progress), m_blocks(blocks) {}

    void blockParsed()
    {
        if (!m_progress || m_blocks == 0)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_parsed;
        m_progress(kParseShare * float(m_parsed) / float(m_blocks));
    }

    void done()
    {
        if (m_progress)
            m_progress(1.0f);
    }

private:
    static constexpr float kParseShare = 0.9f;
    const std::function<void(float)>& m_progress;
    const size_t m_blocks;
    std::mutex m_mutex;
    size_t m_parsed = 0;
};

void forEachBlock(std::vector<ObjBlock>& blocks, const std::function<void(ObjBlock&)>& body)
{
    Package::ParallelFor(blocks.size(), 1, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t i = begin; i < end; ++i)
            body(blocks[size_t(i)]);
    });
}

// Numbers each block's lines and elements after those of the blocks before it,
// and sizes the shared arrays.
void placeBlocks(ObjData& data)
{
    ObjCounts total;
    for (ObjBlock& block : data.blocks) {
        block.linesBefore = total.lines;
        block.positionsBefore = total.positions;
        block.uvsBefore = total.uvs;
        block.normalsBefore = total.normals;
        total.lines += block.counts.lines;
        total.positions += block.counts.positions;
        total.uvs += block.counts.uvs;
        total.normals += block.counts.normals;
    }
    data.positions.resize(size_t(total.positions));
    data.uvs.resize(size_t(total.uvs));
    data.normals.resize(size_t(total.normals));
}

// The first problem in the file, which is that of the first block with one: the
// blocks before it parsed whole, so its counts so far are the file's. A block
// that passes the face limit only with the faces before it is parsed again
// knowing them.
const ObjBlock* firstFailure(ObjData& data, const std::string& fileName)
{
    uint64_t triangles = 0;
    for (ObjBlock& block : data.blocks) {
        if (!block.error.empty())
            return &block;
        const uint64_t blockTriangles = block.corners.size() / 3;
        if (triangles + blockTriangles > kMaxFaces) {
            block.corners.clear();
            block.colors.clear();
            block.materialLines.clear();
            ObjBlockParser(block, data, fileName, triangles).parse();
            return &block;
        }
        triangles += blockTriangles;
    }
    return nullptr;
}

// Reads the material libraries and resolves the material names in file order,
// up to and including `last`, with the warnings line by line reading gives.
class MaterialReplay : private ParseProblem {
public:
    MaterialReplay(const std::string& fileName, MtlReader& materials) : ParseProblem(fileName), m_materials(materials)
    {}

    void replay(std::vector<ObjBlock>& blocks, const ObjBlock* last)
    {
        for (ObjBlock& block : blocks) {
            for (ObjMaterialLine& line : block.materialLines)
                replay(line);
            if (&block == last)
                return;
        }
    }

private:
    void replay(ObjMaterialLine& line)
    {
        if (line.library) {
            m_materials.readLibrary(std::string(line.names));
            return;
        }
        if (!m_materials.knows(line.names) && m_warned < 5) {
            ++m_warned;
            logWarning(noteAt(line.line, "unknown material \"" + std::string(line.names) + "\""));
        }
        line.texture = m_materials.textureIndexOf(line.names);
    }

    MtlReader& m_materials;
    int m_warned = 0;
};

// What the blocks say about the whole file, and where each block's triangles start.
struct ObjSummary {
    std::vector<size_t> trianglesBefore;
    std::vector<size_t> keptBefore;
    size_t triangles = 0;
    size_t keptTriangles = 0;
    bool colors = false;
    bool uvs = false;     // some kept triangle has a texture coordinate
    bool normals = false; // some kept triangle has a normal
    bool materials = false;
};

ObjSummary summarize(const std::vector<ObjBlock>& blocks)
{
    ObjSummary summary;
    for (const ObjBlock& block : blocks) {
        summary.trianglesBefore.push_back(summary.triangles);
        summary.keptBefore.push_back(summary.keptTriangles);
        summary.triangles += block.corners.size() / 3;
        summary.keptTriangles += block.keptTriangles;
        summary.colors = summary.colors || !block.colors.empty();
        summary.uvs = summary.uvs || block.keptUVs;
        summary.normals = summary.normals || block.keptNormals;
        summary.materials = summary.materials || !block.materialLines.empty();
    }
    return summary;
}

// The texture of each block's first triangle: that of the last "usemtl" before it.
std::vector<int> texturesAtBlockStarts(const std::vector<ObjBlock>& blocks)
{
    std::vector<int> textures;
    int texture = -1;
    for (const ObjBlock& block : blocks) {
        textures.push_back(texture);
        for (const ObjMaterialLine& line : block.materialLines)
            texture = line.library ? texture : line.texture;
    }
    return textures;
}

OpenMesh::Vec2f cornerUV(const ObjData& data, const ObjCorner& corner)
{
    return corner.uv >= 0 ? data.uvs[size_t(corner.uv)] : OpenMesh::Vec2f(0, 0);
}

uint64_t bitsOf(const OpenMesh::Vec2f& uv)
{
    uint64_t bits = 0;
    std::memcpy(&bits, uv.data(), sizeof bits);
    return bits;
}

// One texture coordinate per vertex when every corner at a vertex has the same
// one, as scans mostly do: the assembler copies them to the corners, and they
// take a sixth of the storage of one per corner. Empty otherwise. The corners
// store in any order, so the second pass confirms that all bits agree.
std::vector<OpenMesh::Vec2f> vertexUVsOf(std::vector<ObjBlock>& blocks, const ObjData& data, size_t vertexCount)
{
    std::vector<std::atomic<uint64_t>> shared(vertexCount);
    forEachBlock(blocks, [&](ObjBlock& block) {
        for (const ObjCorner& corner : block.corners)
            shared[size_t(corner.vertex)].store(bitsOf(cornerUV(data, corner)), std::memory_order_relaxed);
    });
    std::atomic<bool> agree{true};
    forEachBlock(blocks, [&](ObjBlock& block) {
        for (const ObjCorner& corner : block.corners) {
            if (shared[size_t(corner.vertex)].load(std::memory_order_relaxed) != bitsOf(cornerUV(data, corner))) {
                agree = false;
                return;
            }
        }
    });
    std::vector<OpenMesh::Vec2f> uvs;
    if (!agree)
        return uvs;
    uvs.resize(vertexCount);
    Package::ParallelFor(vertexCount, kMinBlockBytes, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t v = begin; v < end; ++v) {
            const uint64_t bits = shared[size_t(v)].load(std::memory_order_relaxed);
            std::memcpy(uvs[size_t(v)].data(), &bits, sizeof bits);
        }
    });
    return uvs;
}

// What setting the vertex normals reads of a kept triangle's corner: a third
// less than the corner, in an array of its own mapping, which leaves the
// process when freed and not the allocator's arena of the thread that freed it.
struct ObjCornerNormal {
    int vertex;
    int normal; // -1: none
};
using CornerNormals = Package::MeshStorage::ScratchArray<ObjCornerNormal>;

// The kept triangles' corners of `block`, from `first` on.
void copyCornerNormals(const ObjBlock& block, ObjCornerNormal* first)
{
    for (size_t corner = 0; corner < block.corners.size(); corner += 3) {
        const ObjCorner* c = &block.corners[corner];
        if (repeatsVertex(c))
            continue;
        for (int k = 0; k < 3; ++k)
            *first++ = {c[k].vertex, c[k].normal};
    }
}

// Frees the blocks' corners once copied; `cornerNormals`, when given, takes
// those of the kept triangles first.
TriangleSoup makeSoup(ObjData& data, const ObjSummary& summary, ObjCornerNormal* cornerNormals)
{
    TriangleSoup soup;
    if (summary.uvs)
        soup.vertexUVs = vertexUVsOf(data.blocks, data, data.positions.size());
    const bool cornerUVs = summary.uvs && soup.vertexUVs.empty();
    soup.positions = std::move(data.positions);
    if (summary.colors)
        soup.colors.assign(soup.positions.size(), OpenMesh::Vec4uc(255, 255, 255, 255));
    soup.triangles.resize(3 * summary.triangles);
    if (cornerUVs)
        soup.cornerUVs.resize(3 * summary.triangles);
    if (summary.materials)
        soup.textureIndices.resize(summary.triangles);
    const std::vector<int> startTextures = texturesAtBlockStarts(data.blocks);
    forEachBlock(data.blocks, [&](ObjBlock& block) {
        const size_t i = size_t(&block - data.blocks.data());
        std::copy(block.colors.begin(), block.colors.end(), soup.colors.begin() + ptrdiff_t(block.positionsBefore));
        const size_t first = summary.trianglesBefore[i];
        int texture = startTextures[i];
        auto material = block.materialLines.begin();
        for (size_t f = 0; f < block.corners.size() / 3; ++f) {
            const ObjCorner* c = &block.corners[3 * f];
            for (int k = 0; k < 3; ++k)
                soup.triangles[3 * (first + f) + size_t(k)] = uint32_t(c[k].vertex);
            if (cornerUVs) {
                for (int k = 0; k < 3; ++k)
                    soup.cornerUVs[3 * (first + f) + size_t(k)] = cornerUV(data, c[k]);
            }
            if (summary.materials) {
                for (; material != block.materialLines.end() && material->triangle <= f; ++material)
                    texture = material->library ? texture : material->texture;
                soup.textureIndices[first + f] = texture;
            }
        }
        std::vector<OpenMesh::Vec4uc>().swap(block.colors);
        if (cornerNormals)
            copyCornerNormals(block, cornerNormals + 3 * summary.keptBefore[i]);
        ObjCorners().swap(block.corners);
    });
    std::vector<OpenMesh::Vec2f>().swap(data.uvs);
    return soup;
}

// Vertex normals as setting each kept triangle's corner normals in file order
// gives them: a corner's normal goes to the vertex the face uses there, which
// is a copy (made from the vertex as it was then) where the face was split.
void setVertexNormals(const ObjData& data, const ObjCornerNormal* corners, size_t keptTriangles, size_t originals,
                      bool anySplit, QvmTriMesh& mesh)
{
    auto& normals = mesh.property(mesh.vertex_normals_pph()).data_vector();
    size_t nextCopy = originals;
    for (size_t face = 0; face < keptTriangles; ++face) {
        const ObjCornerNormal* c = &corners[3 * face];
        const OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(OpenMesh::FaceHandle(int(face)));
        const bool split = anySplit && size_t(mesh.to_vertex_handle(h).idx()) >= originals;
        for (int k = 0; k < 3; ++k) {
            size_t vertex = size_t(c[k].vertex);
            if (split) {
                normals[nextCopy] = normals[vertex];
                vertex = nextCopy++;
            }
            if (c[k].normal >= 0)
                normals[vertex] = data.normals[size_t(c[k].normal)];
        }
    }
}

void assembleMesh(ObjData& data, ModelData& out, const std::string& fileName)
{
    const ObjSummary summary = summarize(data.blocks);
    const size_t originals = data.positions.size();
    AssemblyRepairs repairs;
    CornerNormals cornerNormals;
    if (summary.normals)
        cornerNormals = Package::MeshStorage::freshArray<ObjCornerNormal>(3 * summary.keptTriangles);
    TriangleSoup soup = makeSoup(data, summary, cornerNormals.get());
    if (summary.keptTriangles == 0) {
        // No triangle survives: the mesh is the vertices alone.
        soup.triangles.clear();
        soup.cornerUVs.clear();
        soup.textureIndices.clear();
    }
    TriangleSoupAssembler::assemble(std::move(soup), out, repairs);
    repairs.degenerate = summary.triangles - summary.keptTriangles;
    out.hasColors = summary.colors;
    out.hasUVs = summary.uvs;
    out.hasNormals = summary.normals;
    MatchAttributeStorage(out);
    if (summary.normals)
        setVertexNormals(data, cornerNormals.get(), summary.keptTriangles, originals, repairs.split > 0, out.mesh);
    MeshBuilder::reportRepairs(fileName, repairs.degenerate, repairs.split);
}

} // namespace

ObjReader::ObjReader(const ReadOptions& options) : m_options(options) {}

bool ObjReader::read(std::string_view text, const std::wstring& path, ModelData& out, std::string& error) const
{
    return readText(text, eViewedText, nullptr, path, out, error);
}

bool ObjReader::read(std::string&& bytes, const std::wstring& path, ModelData& out, std::string& error) const
{
    std::string owned = std::move(bytes);
    return readText(
        owned, eOwnedText, [&owned] { std::string().swap(owned); }, path, out, error);
}

bool ObjReader::readFile(const std::wstring& path, ModelData& out, std::string& error) const
{
    return parseMappedFile(
        path,
        [&](std::string_view text, const std::function<void()>& unmap) {
            return readText(text, eMappedText, unmap, path, out, error);
        },
        [&](std::string&& bytes) { return read(std::move(bytes), path, out, error); }, error);
}

bool ObjReader::readText(std::string_view text, EText kind, const std::function<void()>& freeText,
                         const std::wstring& path, ModelData& out, std::string& error) const
{
    const std::string fileName = utf8Path(path);
    ObjData data;
    // One block a thread: more, smaller blocks raise the peak memory of a
    // large file's parse (their arrays and text pages live side by side).
    data.blocks = cutIntoBlocks(text, std::min(kMaxBlocks, Package::ParallelSlices(text.size(), kMinBlockBytes)));
    const bool mapped = kind == eMappedText;
    forEachBlock(data.blocks, [mapped](ObjBlock& block) { block.counts = countLines(block.text, mapped); });
    placeBlocks(data);
    // Every triangle takes at least two characters, so a text this small
    // cannot pass the face limit, whose check parses a block a second time.
    // A mapped file's pages come back when read again: they may always go.
    const bool release =
        mapped || (kind == eOwnedText && text.size() >= kMinReleasedTextBytes && text.size() / 2 <= kMaxFaces);
    for (ObjBlock& block : data.blocks)
        block.releaseText = release;
    BlockProgress progress(m_options.progress, data.blocks.size());
    forEachBlock(data.blocks, [&](ObjBlock& block) {
        ObjBlockParser(block, data, fileName, 0).parse();
        progress.blockParsed();
    });
    const ObjBlock* failure = firstFailure(data, fileName);
    MtlReader materials(out, {m_options.textureSearchFolder, folderOf(path)});
    MaterialReplay(fileName, materials).replay(data.blocks, failure);
    if (failure) {
        error = failure->error;
        return false;
    }
    if (data.positions.empty()) {
        error = fileName + ": no vertices";
        return false;
    }
    // The material names were the last thing read from the text; the
    // material lines keep only their textures from here on.
    if (freeText) {
        for (ObjBlock& block : data.blocks) {
            block.text = std::string_view();
            for (ObjMaterialLine& line : block.materialLines)
                std::string().swap(line.names);
        }
        freeText();
    }
    assembleMesh(data, out, fileName);
    progress.done();
    return true;
}

} // namespace Mavix::IO::Formats
