/*
 * Reads PLY data, ASCII or binary in either byte order, into a model. The header is parsed into a
 * list of elements, their counts are checked against the file size, and the data section is then
 * walked in header order, filling a triangle soup that the assembler turns into the mesh. Binary
 * vertices and triangles of fixed size are first tried in parallel; when that does not work out,
 * nothing has been consumed and the value-by-value path reads the same bytes again and words the
 * error. The input bytes can be released between reading and assembling.
 */
#include "formats/PlyReader.h"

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
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace Mavix::IO::Formats {

namespace {

// An index as a message shows it: whole, or as a number where no integer
// holds it (converting such a double would be undefined).
std::string IndexText(double value)
{
    // The limits lie just inside the int64 range of about 9.223e18. NaN fails both comparisons and
    // is printed by the "%g" below.
    if (value > -9.2e18 && value < 9.2e18)
        return std::to_string(int64_t(value));
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The order matters: typeSize uses these values as indices into its table.
enum EPlyType {
    ePlyInt8,
    ePlyUInt8,
    ePlyInt16,
    ePlyUInt16,
    ePlyInt32,
    ePlyUInt32,
    ePlyFloat32,
    ePlyFloat64,
    ePlyInvalid
};
enum EPlyEncoding { ePlyAscii, ePlyBinaryLittle, ePlyBinaryBig };

// Accepts both families of PLY type names, compared exactly. An unknown name gives ePlyInvalid,
// which parseProperty refuses.
EPlyType typeNamed(std::string_view name)
{
    struct Named {
        const char* name;
        EPlyType type;
    };
    static const Named names[] = {
        {"char", ePlyInt8},     {"int8", ePlyInt8},       {"uchar", ePlyUInt8},    {"uint8", ePlyUInt8},
        {"short", ePlyInt16},   {"int16", ePlyInt16},     {"ushort", ePlyUInt16},  {"uint16", ePlyUInt16},
        {"int", ePlyInt32},     {"int32", ePlyInt32},     {"uint", ePlyUInt32},    {"uint32", ePlyUInt32},
        {"float", ePlyFloat32}, {"float32", ePlyFloat32}, {"double", ePlyFloat64}, {"float64", ePlyFloat64}};
    for (const Named& n : names)
        if (name == n.name)
            return n.type;
    return ePlyInvalid;
}

// Bytes of one binary value, in the order of EPlyType; ePlyInvalid takes 0.
size_t typeSize(EPlyType type)
{
    static const size_t sizes[] = {1, 1, 2, 2, 4, 4, 4, 8, 0};
    return sizes[type];
}

bool isFloatType(EPlyType type)
{
    return type == ePlyFloat32 || type == ePlyFloat64;
}

// For a list, `type` is the type of the items and `countType` that of the length in front of them.
// A scalar leaves `countType` invalid.
struct PlyProperty {
    std::string name;
    EPlyType type = ePlyInvalid;
    bool isList = false;
    EPlyType countType = ePlyInvalid;
};

// The properties stay in header order, because that order is the layout of each item in the data
// section.
struct PlyElement {
    std::string name;
    uint64_t count = 0;
    std::vector<PlyProperty> properties;
};

struct PlyHeader {
    EPlyEncoding encoding = ePlyAscii;
    std::vector<PlyElement> elements;
    // Where the data section starts, counted from the first byte of the file; set by
    // findHeaderEnd.
    size_t dataOffset = 0;
};

bool hostIsLittleEndian()
{
    const uint16_t one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// `raw` must already be in the machine's byte order. The values are copied out because file data
// need not be aligned, and a double holds each of these types exactly, 32-bit integers included.
double decodeRaw(EPlyType type, const unsigned char* raw)
{
    switch (type) {
    case ePlyInt8: {
        int8_t v;
        std::memcpy(&v, raw, 1);
        return v;
    }
    case ePlyUInt8: return raw[0];
    case ePlyInt16: {
        int16_t v;
        std::memcpy(&v, raw, 2);
        return v;
    }
    case ePlyUInt16: {
        uint16_t v;
        std::memcpy(&v, raw, 2);
        return v;
    }
    case ePlyInt32: {
        int32_t v;
        std::memcpy(&v, raw, 4);
        return v;
    }
    case ePlyUInt32: {
        uint32_t v;
        std::memcpy(&v, raw, 4);
        return v;
    }
    case ePlyFloat32: {
        float v;
        std::memcpy(&v, raw, 4);
        return v;
    }
    case ePlyFloat64: {
        double v;
        std::memcpy(&v, raw, 8);
        return v;
    }
    case ePlyInvalid: break;
    }
    return 0;
}

// One binary value at `p`, in the file's byte order.
double decodeAt(EPlyType type, const char* p, bool swap)
{
    const size_t size = typeSize(type);
    // Eight bytes hold the widest type, a double.
    unsigned char raw[8];
    std::memcpy(raw, p, size);
    if (swap)
        std::reverse(raw, raw + size);
    return decodeRaw(type, raw);
}

// Reads scalar values of the data section in the file's encoding.
class PlyValueReader {
public:
    PlyValueReader(std::string_view data, EPlyEncoding encoding, size_t headerLines)
        : m_data(data), m_encoding(encoding), m_tokens(data), m_headerLines(headerLines),
          m_swap(encoding != ePlyAscii && (encoding == ePlyBinaryLittle) != hostIsLittleEndian())
    {}

    // In ASCII the declared type plays no part, the next number is simply read. In binary a value
    // that does not fit the remaining bytes returns false and leaves the position where it was.
    bool read(EPlyType type, double& value)
    {
        if (m_encoding == ePlyAscii)
            return m_tokens.nextDouble(value);
        const size_t size = typeSize(type);
        // `m_pos` never passes the end, so this subtraction cannot wrap.
        if (m_data.size() - m_pos < size)
            return false;
        unsigned char raw[8];
        std::memcpy(raw, m_data.data() + m_pos, size);
        m_pos += size;
        if (m_swap)
            for (size_t i = 0; i < size / 2; ++i)
                std::swap(raw[i], raw[size - 1 - i]);
        value = decodeRaw(type, raw);
        return true;
    }

    bool isAscii() const { return m_encoding == ePlyAscii; }
    bool swaps() const { return m_swap; }
    // Binary only: the next unread byte, and skipping a block read elsewhere.
    const char* cursor() const { return m_data.data() + m_pos; }
    // Does no check of its own: the caller has to know that the bytes are there.
    void skip(size_t bytes) { m_pos += bytes; }
    size_t remainingBytes() const
    {
        return m_encoding == ePlyAscii ? m_tokens.remainingBytes() : m_data.size() - m_pos;
    }
    // The scanner starts at the data section, so the header's lines are added to give the line in
    // the file. Only meaningful for ASCII, as binary reads do not move the scanner.
    size_t lineNumber() const { return m_headerLines + m_tokens.lineNumber(); }

private:
    std::string_view m_data;
    EPlyEncoding m_encoding;
    TokenScanner m_tokens;
    size_t m_headerLines;
    bool m_swap;
    size_t m_pos = 0;
};

// Both spellings occur in PLY files. A scalar property with one of these names does not count.
bool isFaceIndexList(const PlyProperty& p)
{
    return p.isList && (p.name == "vertex_indices" || p.name == "vertex_index");
}

// Fewest bytes one instance of the element can take, to check counts against
// the file size before anything is allocated.
size_t minimumElementBytes(const PlyElement& element, EPlyEncoding encoding)
{
    size_t bytes = 0;
    for (const PlyProperty& p : element.properties) {
        // An ASCII value takes at least a digit and a separator, and so does the length of an
        // empty list.
        if (encoding == ePlyAscii)
            bytes += isFaceIndexList(p) ? 8 : 2; // "3 a b c " at the least
        else if (p.isList)
            bytes += typeSize(p.countType) + (isFaceIndexList(p) ? 3 * typeSize(p.type) : 0);
        else
            bytes += typeSize(p.type);
    }
    // An element without properties would give 0, and checkCounts divides by this.
    return std::max<size_t>(bytes, 1);
}

// Parses one file and is then used up. It holds only a view of the bytes, so their owner has to
// keep them until they are released or the parse returns.
class PlyParser : private ParseProblem {
public:
    // `release`, when given, frees `bytes` once they are parsed.
    PlyParser(std::string_view bytes, const std::string& fileName, PlyReader::EContent content,
              std::function<void()> release = {})
        : ParseProblem(fileName), m_bytes(bytes), m_content(content), m_release(std::move(release))
    {}

    bool parse(ModelData& out, std::string& error)
    {
        // Each step relies on the one before: the counts come from the header, and the vertex
        // arrays are sized from counts that were checked.
        if (!parseHeader() || !checkCounts() || !parseData(out)) {
            // No line is added here, because binary data has none; the places that know a line
            // have already put it in through failAt.
            error = message();
            return false;
        }
        return true;
    }

private:
    bool parseHeader()
    {
        const size_t end = findHeaderEnd();
        if (end == std::string_view::npos)
            return fail("not a PLY file (no \"ply\" ... \"end_header\" header)");
        LineScanner lines(m_bytes.substr(0, end));
        std::string_view line;
        lines.next(line); // "ply"
        bool haveFormat = false;
        while (lines.next(line)) {
            LineTokens tokens(line);
            std::string_view keyword;
            // Blank lines and the closing keyword are passed over along with the comments.
            if (!tokens.next(keyword) || keyword == "comment" || keyword == "obj_info" || keyword == "end_header")
                continue;
            if (keyword == "format") {
                std::string_view encoding;
                tokens.next(encoding);
                if (encoding == "ascii")
                    m_header.encoding = ePlyAscii;
                else if (encoding == "binary_little_endian")
                    m_header.encoding = ePlyBinaryLittle;
                else if (encoding == "binary_big_endian")
                    m_header.encoding = ePlyBinaryBig;
                else
                    return failAt(lines.lineNumber(), "unknown format \"" + std::string(encoding) + "\"");
                haveFormat = true;
            } else if (keyword == "element") {
                PlyElement element;
                std::string_view name;
                int64_t count = 0;
                std::string_view countText;
                // Refusing negative counts here makes the cast to unsigned below exact.
                if (!tokens.next(name) || !tokens.next(countText) || !parseInt(countText, count) || count < 0)
                    return failAt(lines.lineNumber(), "bad element line");
                element.name = std::string(name);
                element.count = uint64_t(count);
                m_header.elements.push_back(std::move(element));
            } else if (keyword == "property") {
                if (m_header.elements.empty())
                    return failAt(lines.lineNumber(), "property before any element");
                PlyProperty property;
                if (!parseProperty(tokens, property))
                    return failAt(lines.lineNumber(), "bad property line");
                // A property belongs to the element line most recently seen.
                m_header.elements.back().properties.push_back(std::move(property));
            } else {
                return failAt(lines.lineNumber(), "unknown header keyword \"" + std::string(keyword) + "\"");
            }
        }
        if (!haveFormat)
            return fail("the header has no format line");
        return true;
    }

    // Returns the end of the "end_header" line, without its newline, and sets `dataOffset` to the
    // byte after it. The search runs on raw bytes because binary data may follow at once.
    size_t findHeaderEnd()
    {
        // "ply" has to be a line of its own, so a text starting with "plywood" is refused.
        if (m_bytes.substr(0, 3) != "ply" || (m_bytes.size() > 3 && m_bytes[3] != '\n' && m_bytes[3] != '\r'))
            return std::string_view::npos;
        size_t pos = 0;
        while ((pos = m_bytes.find("end_header", pos)) != std::string_view::npos) {
            // The keyword counts only at the start of a line, so a comment that mentions it does
            // not end the header. `pos - 1` is valid because the file starts with "ply".
            if (m_bytes[pos - 1] == '\n') {
                size_t next = pos + 10;
                // Allows for trailing blanks and for the "\r" of Windows line ends, which would
                // otherwise hide the newline.
                while (next < m_bytes.size()
                       && (m_bytes[next] == ' ' || m_bytes[next] == '\r' || m_bytes[next] == '\t'))
                    ++next;
                if (next >= m_bytes.size() || m_bytes[next] == '\n') {
                    // Without a newline after the keyword, `next + 1` would lie past the end, and
                    // the size subtraction in checkCounts would wrap.
                    m_header.dataOffset = std::min(next + 1, m_bytes.size());
                    return next;
                }
            }
            pos += 10;
        }
        return std::string_view::npos;
    }

    // Takes either "type name" or "list countType itemType name"; the "property" keyword itself is
    // already consumed.
    static bool parseProperty(LineTokens& tokens, PlyProperty& property)
    {
        std::string_view type, name;
        if (!tokens.next(type))
            return false;
        if (type == "list") {
            std::string_view countType, itemType;
            if (!tokens.next(countType) || !tokens.next(itemType) || !tokens.next(name))
                return false;
            property.isList = true;
            property.countType = typeNamed(countType);
            property.type = typeNamed(itemType);
            // A list length has to be an integer type, while the items may be of any known type.
            if (property.countType == ePlyInvalid || isFloatType(property.countType))
                return false;
        } else {
            if (!tokens.next(name))
                return false;
            property.type = typeNamed(type);
        }
        property.name = std::string(name);
        return property.type != ePlyInvalid;
    }

    // Refuses counts the file cannot hold, before any array is sized from them.
    bool checkCounts()
    {
        const size_t available = m_bytes.size() - m_header.dataOffset;
        uint64_t needed = 0;
        for (const PlyElement& element : m_header.elements) {
            const uint64_t each = minimumElementBytes(element, m_header.encoding);
            // The extra byte allows for a last ASCII value without a separator: one "0 0 0" vertex
            // is 5 bytes long but counted as 6. The division comes first, so the product after it
            // stays within the available bytes and cannot overflow.
            if (element.count > (available + 1) / each || needed + element.count * each > available + 1)
                return fail("element \"" + element.name + "\" claims " + std::to_string(element.count)
                            + " items, more than the file's " + std::to_string(available) + " data bytes can hold");
            needed += element.count * each;
        }
        return true;
    }

    bool parseData(ModelData& out)
    {
        const std::string_view header = m_bytes.substr(0, m_header.dataOffset);
        // Lets messages about ASCII data give lines counted from the top of the file.
        const size_t headerLines = size_t(std::count(header.begin(), header.end(), '\n'));
        PlyValueReader reader(m_bytes.substr(m_header.dataOffset), m_header.encoding, headerLines);
        TriangleSoup soup;
        bool haveVertices = false;
        // The data has no markers between elements, so each one must be consumed in full, wanted
        // or not, for the next to start at the right place. Corner indices are checked against the
        // positions read so far, so the vertices have to come before the faces.
        for (const PlyElement& element : m_header.elements) {
            bool ok = true;
            if (element.name == "vertex") {
                ok = readVertices(element, reader, soup, out);
                haveVertices = true;
            } else if (element.name == "face" && m_content == PlyReader::eMesh) {
                ok = readFaces(element, reader, soup);
            } else {
                ok = skipElement(element, reader);
            }
            if (!ok)
                return false;
        }
        // An empty vertex element is an error only when a mesh is wanted; a missing one always is.
        if (!haveVertices || (soup.positions.empty() && m_content == PlyReader::eMesh))
            return fail("no vertices");
        // The soup now holds copies of all that is needed. The view is dropped before the bytes
        // behind it go, and the exchange makes sure the release runs once. Doing this before
        // assembling keeps the input from taking memory next to the growing mesh.
        m_bytes = std::string_view();
        if (m_release)
            std::exchange(m_release, nullptr)();
        AssemblyRepairs repairs;
        if (!TriangleSoupAssembler::assemble(std::move(soup), out, repairs))
            return fail("a face refers to a vertex that does not exist");
        MatchAttributeStorage(out);
        MeshBuilder::reportRepairs(fileName(), repairs.degenerate, repairs.split);
        return true;
    }

    // Binary reads fail only by running out of bytes, while text can also hold something that is
    // no number; hence two wordings.
    bool truncated(PlyValueReader& reader, const std::string& what)
    {
        if (reader.isAscii())
            return failAt(reader.lineNumber(), "missing or bad number in " + what);
        return fail("the file ends inside " + what);
    }

    bool notFinite(const PlyValueReader& reader, uint64_t vertex)
    {
        const std::string problem = "vertex " + std::to_string(vertex) + " has a coordinate that is not a finite float";
        return reader.isAscii() ? failAt(reader.lineNumber(), problem) : fail(problem);
    }

    // Reads one item, putting scalar property p into `values[p]`, which the caller has sized to
    // the property count. List items are read and dropped, leaving 0 in their slot.
    bool readValues(const PlyElement& element, PlyValueReader& reader, std::vector<double>& values, uint64_t item)
    {
        for (size_t p = 0; p < element.properties.size(); ++p) {
            const PlyProperty& property = element.properties[p];
            double value = 0;
            if (!reader.read(property.isList ? property.countType : property.type, value))
                return truncated(reader, element.name + " " + std::to_string(item));
            if (!property.isList) {
                values[p] = value;
                continue;
            }
            // The negated test also catches NaN from ASCII input. An item takes at least one byte,
            // so a longer list cannot be real, and the conversion to size_t below stays in range.
            if (!(value >= 0) || value > double(reader.remainingBytes()))
                return fail(element.name + " " + std::to_string(item) + ": list length " + std::to_string(value)
                            + " does not fit the file");
            const size_t count = size_t(value);
            for (size_t i = 0; i < count; ++i)
                if (!reader.read(property.type, value))
                    return truncated(reader, element.name + " " + std::to_string(item));
            values[p] = 0;
        }
        return true;
    }

    // Reads item by item instead of jumping ahead, because lists make the size of an item vary.
    bool skipElement(const PlyElement& element, PlyValueReader& reader)
    {
        std::vector<double> values(element.properties.size());
        for (uint64_t i = 0; i < element.count; ++i)
            if (!readValues(element, reader, values, i))
                return false;
        return true;
    }

    // The names are in order of preference: with both "r" and "red" present, "red" is taken
    // wherever it stands. Lists are never matched; -1 means absent.
    static int indexOf(const PlyElement& element, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            for (size_t p = 0; p < element.properties.size(); ++p)
                if (!element.properties[p].isList && element.properties[p].name == name)
                    return int(p);
        return -1;
    }

    // The declared type decides the scale, not the value: a float 0.5 becomes 128, a uchar 200
    // stays 200 and a ushort 300 is clamped to 255. NaN gives 0.
    static unsigned char colorByte(double value, EPlyType type)
    {
        if (isFloatType(type))
            value *= 255.0;
        if (!(value > 0.0))
            return 0;
        return value >= 255.0 ? 255 : static_cast<unsigned char>(std::lround(value));
    }

    // Property indices of the vertex's values, -1 where the element lacks one, and the types that
    // colorByte needs.
    struct VertexLayout {
        int x, y, z, nx, ny, nz, r, g, b, a, u, v;
        EPlyType rType, gType, bType, aType;
    };

    // Stores vertex `i` from its property values (value(p) is property p);
    // false when the position is not finite.
    template<class Value>
    static bool storeVertex(const VertexLayout& l, const Value& value, uint64_t i, TriangleSoup& soup)
    {
        const double x = value(l.x), y = value(l.y), z = value(l.z);
        // Tested before the casts, since a double such as 1e300 has no float to become.
        if (!fitsFiniteFloat(x) || !fitsFiniteFloat(y) || !fitsFiniteFloat(z))
            return false;
        soup.positions[i] = OpenMesh::Vec3f(float(x), float(y), float(z));
        // An array has elements only if readVertices found all of its components, so its size also
        // vouches for the indices used here. Alpha alone may be missing, and is then opaque.
        if (!soup.normals.empty())
            soup.normals[i] = OpenMesh::Vec3f(float(value(l.nx)), float(value(l.ny)), float(value(l.nz)));
        if (!soup.colors.empty())
            soup.colors[i] =
                OpenMesh::Vec4uc(colorByte(value(l.r), l.rType), colorByte(value(l.g), l.gType),
                                 colorByte(value(l.b), l.bType), l.a >= 0 ? colorByte(value(l.a), l.aType) : 255);
        if (!soup.vertexUVs.empty())
            soup.vertexUVs[i] = OpenMesh::Vec2f(float(value(l.u)), float(value(l.v)));
        return true;
    }

    // Bytes of one item when every property is a scalar, else 0.
    static size_t fixedStride(const PlyElement& element)
    {
        // Stays 0 for an element without properties too, so callers must test the result before
        // dividing by it.
        size_t stride = 0;
        for (const PlyProperty& p : element.properties) {
            if (p.isList)
                return 0;
            stride += typeSize(p.type);
        }
        return stride;
    }

    bool readVertices(const PlyElement& element, PlyValueReader& reader, TriangleSoup& soup, ModelData& out)
    {
        if (!soup.positions.empty())
            return fail("more than one vertex element");
        VertexLayout l{};
        l.x = indexOf(element, {"x"}), l.y = indexOf(element, {"y"}), l.z = indexOf(element, {"z"});
        if (l.x < 0 || l.y < 0 || l.z < 0)
            return fail("the vertex element lacks x, y or z");
        // OpenMesh handles are ints. readTriangleBlock relies on this limit as well when it
        // compares corners as unsigned numbers.
        if (element.count > uint64_t(std::numeric_limits<int>::max()))
            return fail("too many vertices");
        l.nx = indexOf(element, {"nx"}), l.ny = indexOf(element, {"ny"}), l.nz = indexOf(element, {"nz"});
        l.r = indexOf(element, {"red", "diffuse_red", "r"});
        l.g = indexOf(element, {"green", "diffuse_green", "g"});
        l.b = indexOf(element, {"blue", "diffuse_blue", "b"});
        l.a = indexOf(element, {"alpha", "diffuse_alpha", "a"});
        l.u = indexOf(element, {"s", "u", "texture_u", "texture_s"});
        l.v = indexOf(element, {"t", "v", "texture_v", "texture_t"});
        // An attribute is taken whole or not at all: nx and ny without nz give no normals.
        out.hasNormals = l.nx >= 0 && l.ny >= 0 && l.nz >= 0;
        out.hasColors = l.r >= 0 && l.g >= 0 && l.b >= 0;
        out.hasUVs = l.u >= 0 && l.v >= 0;
        // Only alpha can be missing while colours are in use, and its invalid type is then never
        // looked at.
        const auto typeOf = [&](int p) { return p >= 0 ? element.properties[size_t(p)].type : ePlyInvalid; };
        l.rType = typeOf(l.r), l.gType = typeOf(l.g), l.bType = typeOf(l.b), l.aType = typeOf(l.a);
        const size_t count = size_t(element.count);
        // The arrays' pages are taken on every thread ahead of the parallel fill.
        using Package::MeshStorage;
        MeshStorage::resizeVector(soup.positions, count);
        MeshStorage::resizeVector(soup.normals, out.hasNormals ? count : 0);
        MeshStorage::resizeVector(soup.colors, out.hasColors ? count : 0);
        MeshStorage::resizeVector(soup.vertexUVs, out.hasUVs ? count : 0);
        // On false the cursor has not moved, so the loop below starts at the first vertex and
        // overwrites whatever was stored.
        if (readFixedVertices(element, l, reader, soup))
            return true;
        std::vector<double> values(element.properties.size());
        for (uint64_t i = 0; i < element.count; ++i) {
            if (!readValues(element, reader, values, i))
                return false;
            if (!storeVertex(
                    l, [&](int p) { return values[size_t(p)]; }, i, soup))
                return notFinite(reader, i);
        }
        return true;
    }

    // Binary vertices of scalar properties, decoded in parallel. False (and
    // nothing consumed) when the layout or the data needs the general path,
    // which also words any problem.
    bool readFixedVertices(const PlyElement& element, const VertexLayout& l, PlyValueReader& reader, TriangleSoup& soup)
    {
        // The zero test below has to stand before the division. Dividing the remaining bytes also
        // avoids overflowing count * stride.
        const size_t stride = fixedStride(element);
        if (reader.isAscii() || stride == 0 || element.count > reader.remainingBytes() / stride)
            return false;
        // Each property starts where the one before it ends: float x, y, z followed by uchar red,
        // green, blue start at 0, 4, 8, 12, 13 and 14, with a stride of 15.
        std::vector<size_t> offsets(element.properties.size());
        for (size_t p = 1; p < offsets.size(); ++p)
            offsets[p] = offsets[p - 1] + typeSize(element.properties[p - 1].type);
        const char* data = reader.cursor();
        const bool swap = reader.swaps();
        // Most files hold floats in the machine's order: those are read without a decode per value.
        const bool hostFloats = !swap
                                && std::all_of(element.properties.begin(), element.properties.end(),
                                               [](const PlyProperty& p) { return p.type == ePlyFloat32; });
        // Shared by all slices. A bad vertex ends only its own slice; the others run on, and their
        // work is discarded.
        std::atomic<bool> finite{true};
        const auto store = [&](uint64_t begin, uint64_t end, const auto& decode) {
            for (uint64_t i = begin; i < end; ++i) {
                const char* item = data + i * stride;
                if (!storeVertex(
                        l, [&](int p) { return decode(size_t(p), item + offsets[size_t(p)]); }, i, soup)) {
                    finite = false;
                    return;
                }
            }
        };
        // Slices cover separate vertex ranges and write only their own elements of arrays already
        // at full size, so they need no lock.
        Package::ParallelFor(element.count, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
            if (hostFloats)
                store(begin, end, [](size_t, const char* at) {
                    float v;
                    std::memcpy(&v, at, sizeof v);
                    return double(v);
                });
            else
                store(begin, end,
                      [&](size_t p, const char* at) { return decodeAt(element.properties[p].type, at, swap); });
        });
        // The general path then finds the first bad vertex in file order and names it.
        if (!finite)
            return false;
        reader.skip(element.count * stride);
        return true;
    }

    // Each polygon becomes a fan of triangles.
    bool readFaces(const PlyElement& element, PlyValueReader& reader, TriangleSoup& soup)
    {
        // Should both spellings be present, the last one is used and the other is read past like
        // any list.
        int list = -1;
        for (size_t p = 0; p < element.properties.size(); ++p)
            if (isFaceIndexList(element.properties[p]))
                list = int(p);
        if (list < 0)
            return fail("the face element has no vertex_indices list");
        if (readTriangleBlock(element, size_t(list), reader, soup))
            return true;
        const int64_t vertexCount = int64_t(soup.positions.size());
        uint64_t triangles = 0;
        std::vector<uint32_t> polygon;
        for (uint64_t f = 0; f < element.count; ++f) {
            // Every property is read, wanted or not, because the next one starts only where it
            // ends.
            for (size_t p = 0; p < element.properties.size(); ++p) {
                const PlyProperty& property = element.properties[p];
                double value = 0;
                if (!reader.read(property.isList ? property.countType : property.type, value))
                    return truncated(reader, "face " + std::to_string(f));
                if (!property.isList)
                    continue;
                // The same limit as in readValues, here also bounding how far `polygon` can grow.
                if (!(value >= 0) || value > double(reader.remainingBytes()))
                    return fail("face " + std::to_string(f) + ": list length " + std::to_string(value)
                                + " does not fit the file");
                const size_t count = size_t(value);
                const bool isIndices = int(p) == list;
                // Fewer than three corners would make `polygon.size() - 2` wrap.
                if (isIndices && count < 3)
                    return fail("face " + std::to_string(f) + " has " + std::to_string(count) + " vertices");
                polygon.clear();
                for (size_t i = 0; i < count; ++i) {
                    if (!reader.read(property.type, value))
                        return truncated(reader, "face " + std::to_string(f));
                    if (!isIndices)
                        continue;
                    // Compared as a double, before the cast, so that negative, huge and NaN values
                    // never reach uint32_t.
                    if (!(value >= 0) || value >= double(vertexCount))
                        return fail("face " + std::to_string(f) + ": vertex index " + IndexText(value)
                                    + " out of range (" + std::to_string(vertexCount) + " vertices)");
                    polygon.push_back(uint32_t(value));
                }
                if (!isIndices)
                    continue;
                triangles += polygon.size() - 2;
                if (triangles > kMaxFaces)
                    return fail("more than 2^31 faces");
                // The fan shares the first corner: 4 5 6 7 gives (4,5,6) and (4,6,7).
                for (size_t i = 2; i < polygon.size(); ++i)
                    soup.triangles.insert(soup.triangles.end(), {polygon[0], polygon[i - 1], polygon[i]});
            }
        }
        return true;
    }

    // A binary face block where every face is a triangle and the only list is
    // the corner list: fixed-size records, decoded in parallel. False (and
    // nothing consumed) otherwise, or when a face is out of range; the general
    // path then words the problem.
    bool readTriangleBlock(const PlyElement& element, size_t list, PlyValueReader& reader, TriangleSoup& soup)
    {
        // Triangles from an earlier face element rule this path out, as it sizes and fills the
        // array from the start.
        if (reader.isAscii() || !soup.triangles.empty() || element.count > kMaxFaces)
            return false;
        // Finds where the corner list begins within a record and how long a record is. A uchar
        // flag before a uchar length with three int corners gives an offset of 1 and a stride of 1
        // + 1 + 12 = 14. The list itself keeps the stride above 0 for the division below.
        size_t listOffset = 0, stride = 0;
        for (size_t p = 0; p < element.properties.size(); ++p) {
            const PlyProperty& property = element.properties[p];
            if (p == list) {
                listOffset = stride;
                stride += typeSize(property.countType) + 3 * typeSize(property.type);
            } else if (property.isList) {
                return false;
            } else {
                stride += typeSize(property.type);
            }
        }
        if (element.count > reader.remainingBytes() / stride)
            return false;
        const PlyProperty& corners = element.properties[list];
        const size_t itemSize = typeSize(corners.type);
        const double vertexCount = double(soup.positions.size());
        const char* data = reader.cursor();
        const bool swap = reader.swaps();
        Package::MeshStorage::resizeVector(soup.triangles, 3 * size_t(element.count));
        // The usual layout, a byte count and 32-bit corners in the machine's
        // order, is read without a decode per value.
        const bool hostCorners =
            !swap && corners.countType == ePlyUInt8 && (corners.type == ePlyInt32 || corners.type == ePlyUInt32);
        // Below 2^31 (readVertices refuses more): a negative signed corner,
        // read as unsigned, lies above it.
        const auto vertexLimit = uint32_t(soup.positions.size());
        std::atomic<bool> sound{true};
        const auto readFast = [&](uint64_t begin, uint64_t end) {
            for (uint64_t f = begin; f < end; ++f) {
                const char* item = data + f * stride + listOffset;
                // A longer or shorter polygon shifts all records after it, but the first such face
                // still lies at its computed place, as only triangles precede it. Its count
                // therefore fails this test, and the whole block is refused whatever the later
                // records seemed to hold.
                if (uint8_t(item[0]) != 3) {
                    sound = false;
                    return;
                }
                uint32_t c[3];
                // Copied, because the corners follow a single count byte and are usually not
                // aligned.
                std::memcpy(c, item + 1, sizeof c);
                for (const uint32_t value : c)
                    if (value >= vertexLimit) {
                        sound = false;
                        return;
                    }
                std::copy_n(c, 3, &soup.triangles[3 * f]);
            }
        };
        // The same checks for any other types and for the foreign byte order. Corners are compared
        // as doubles before the cast, so a negative or NaN value is refused.
        const auto readDecoded = [&](uint64_t begin, uint64_t end) {
            for (uint64_t f = begin; f < end; ++f) {
                const char* item = data + f * stride + listOffset;
                if (decodeAt(corners.countType, item, swap) != 3) {
                    sound = false;
                    return;
                }
                for (size_t k = 0; k < 3; ++k) {
                    const double value =
                        decodeAt(corners.type, item + typeSize(corners.countType) + k * itemSize, swap);
                    if (!(value >= 0) || value >= vertexCount) {
                        sound = false;
                        return;
                    }
                    soup.triangles[3 * f + k] = uint32_t(value);
                }
            }
        };
        // Each face writes its own three elements, so slices never touch the same one.
        Package::ParallelFor(element.count, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
            if (hostCorners)
                readFast(begin, end);
            else
                readDecoded(begin, end);
        });
        if (!sound) {
            // The general path appends, so half-filled triangles must not stay behind.
            soup.triangles.clear();
            return false;
        }
        reader.skip(element.count * stride);
        return true;
    }

    // 32768 items, handed to ParallelFor for both vertices and faces.
    static constexpr uint64_t kMinPerSlice = 1 << 15;

    std::string_view m_bytes;
    PlyReader::EContent m_content;
    // Empty when the caller keeps the bytes; otherwise called by parseData once the soup is
    // complete. A parse that fails earlier leaves it uncalled, and the owner frees the bytes as
    // usual.
    std::function<void()> m_release;
    PlyHeader m_header;
};

} // namespace

// The bytes stay the caller's and must last for the whole call, as no release is given.
bool PlyReader::read(std::string_view bytes, const std::wstring& path, ModelData& out, std::string& error) const
{
    PlyParser parser(bytes, utf8Path(path), m_content);
    return parser.parse(out, error);
}

bool PlyReader::read(std::string&& bytes, const std::wstring& path, ModelData& out, std::string& error) const
{
    // Takes over the buffer so that it can be freed during the parse. It is declared before the
    // parser, whose view and release both refer to it.
    std::string owned = std::move(bytes);
    // Swapping with an empty string gives the memory back, which clear() need not do.
    PlyParser parser(owned, utf8Path(path), m_content, [&owned] { std::string().swap(owned); });
    return parser.parse(out, error);
}

// Parses straight from the mapped file, with the unmapping as the release. Where parseMappedFile
// supplies the contents as a string instead, they go through the overload above, which frees them
// at the same point.
bool PlyReader::readFile(const std::wstring& path, ModelData& out, std::string& error) const
{
    return parseMappedFile(
        path,
        [&](std::string_view bytes, const std::function<void()>& unmap) {
            PlyParser parser(bytes, utf8Path(path), m_content, unmap);
            return parser.parse(out, error);
        },
        [&](std::string&& bytes) { return read(std::move(bytes), path, out, error); }, error);
}

} // namespace Mavix::IO::Formats
