// The PLY and STL readers as they were before the one-pass assembly (a vertex
// and a face at a time through MeshBuilder, STL corners welded through a hash
// map), kept as the reference the current readers must match exactly.
#include "ReferenceReaders.h"

#include "formats/FormatSupport.h"
#include "formats/MeshBuilder.h"
#include "formats/ParseProblem.h"
#include "formats/TextScanner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace Mavix::IO::FormatsTest {

namespace ReferencePly {
using namespace Mavix::IO::Formats;

// With a single value, the tests of m_content in parseData hold for each parser built here, so a
// face element is read and a file without vertices fails.
enum EContent { eMesh };

// The order matters: typeSize uses the value as an index into its table.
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

// Accepts both spellings of each type, such as "uchar" and "uint8". An unknown name gives
// ePlyInvalid, which parseProperty turns into a "bad property line" error.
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

size_t typeSize(EPlyType type)
{
    // One entry per EPlyType in the enum's order, so a new type needs its size at the same place.
    // ePlyInvalid has size 0.
    static const size_t sizes[] = {1, 1, 2, 2, 4, 4, 4, 8, 0};
    return sizes[type];
}

// Used for two decisions: a list length may not have such a type, and a colour of such a type is
// scaled from 0..1 to 0..255.
bool isFloatType(EPlyType type)
{
    return type == ePlyFloat32 || type == ePlyFloat64;
}

struct PlyProperty {
    std::string name;
    EPlyType type = ePlyInvalid;
    bool isList = false;
    // Set only for lists. It is the type of the length in front of the items, while type is that
    // of the items themselves.
    EPlyType countType = ePlyInvalid;
};

struct PlyElement {
    std::string name;
    uint64_t count = 0;
    // Kept in header order, which is also the order of the values in each item of the data
    // section.
    std::vector<PlyProperty> properties;
};

struct PlyHeader {
    EPlyEncoding encoding = ePlyAscii;
    std::vector<PlyElement> elements;
    // Index of the first byte after the end_header line, set by findHeaderEnd. Counts and values
    // are both measured from here.
    size_t dataOffset = 0;
};

bool hostIsLittleEndian()
{
    // The number 1 has its set bit in the lowest byte, so the first byte in memory is 1 on a
    // little-endian host and 0 on a big-endian one.
    const uint16_t one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// Reads scalar values of the data section in the file's encoding.
class PlyValueReader {
public:
    // Bytes are swapped only for a binary file whose order differs from the host's. A big-endian
    // file on a little-endian host gives false != true, so it swaps; a little-endian file there
    // gives true != true and is copied as it is.
    PlyValueReader(std::string_view data, EPlyEncoding encoding, size_t headerLines)
        : m_data(data), m_encoding(encoding), m_tokens(data), m_headerLines(headerLines),
          m_swap(encoding != ePlyAscii && (encoding == ePlyBinaryLittle) != hostIsLittleEndian())
    {}

    // Delivers each type as a double, which holds all the 32-bit integers and floats exactly.
    // False means that no value could be read, and callers turn that into a message through
    // truncated.
    bool read(EPlyType type, double& value)
    {
        // Text takes any number whatever the declared type, so a uchar property may yield 300 or
        // 0.5. Callers have to check ranges themselves.
        if (m_encoding == ePlyAscii)
            return m_tokens.nextDouble(value);
        const size_t size = typeSize(type);
        // m_pos never passes the end, so the subtraction can't wrap. The test has to come before
        // the copy, which would otherwise read beyond the data.
        if (m_data.size() - m_pos < size)
            return false;
        unsigned char raw[8];
        std::memcpy(raw, m_data.data() + m_pos, size);
        m_pos += size;
        if (m_swap)
            for (size_t i = 0; i < size / 2; ++i)
                std::swap(raw[i], raw[size - 1 - i]);
        value = decode(type, raw);
        return true;
    }

    bool isAscii() const { return m_encoding == ePlyAscii; }
    // An upper bound for list lengths, since an item takes at least one byte in either encoding.
    size_t remainingBytes() const
    {
        return m_encoding == ePlyAscii ? m_tokens.remainingBytes() : m_data.size() - m_pos;
    }
    // Adds the lines of the header so that messages count from the top of the file. Binary reads
    // don't advance m_tokens, so the number means something only for text.
    size_t lineNumber() const { return m_headerLines + m_tokens.lineNumber(); }

private:
    // Expects raw in host byte order, after any swap. The copies through memcpy avoid misaligned
    // access and keep the sign of the signed types: the byte 0xFF is -1 as ePlyInt8 and 255 as
    // ePlyUInt8.
    static double decode(EPlyType type, const unsigned char* raw)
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

    std::string_view m_data;
    EPlyEncoding m_encoding;
    TokenScanner m_tokens;
    size_t m_headerLines;
    bool m_swap;
    // Byte position of binary reads; text goes through m_tokens and leaves it at 0.
    size_t m_pos = 0;
};

// Both spellings occur in PLY files. minimumElementBytes and readFaces share this test, so that
// the size estimate and the reading agree on which list holds the corners.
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
        // In text a scalar needs a digit and a separator, 2 bytes, and so does an empty list, "0
        // ". In binary, a uchar count with int indices takes at least 1 + 3 * 4 = 13 bytes.
        if (encoding == ePlyAscii)
            bytes += isFaceIndexList(p) ? 8 : 2; // "3 a b c " at the least
        else if (p.isList)
            bytes += typeSize(p.countType) + (isFaceIndexList(p) ? 3 * typeSize(p.type) : 0);
        else
            bytes += typeSize(p.type);
    }
    // An element without properties would give 0, by which checkCounts would then divide. The
    // floor of 1 also bounds the count of such elements by the file size.
    return std::max<size_t>(bytes, 1);
}

// Parses one file per object, since m_header grows as the header is read. The functions report
// through ParseProblem, whose fail and failAt give false, so "return fail(...)" both stores the
// message and stops the parse.
class PlyParser : private ParseProblem {
public:
    PlyParser(std::string_view bytes, const std::string& fileName, EContent content)
        : ParseProblem(fileName), m_bytes(bytes), m_content(content)
    {}

    bool parse(ModelData& out, std::string& error)
    {
        // The order is needed: checkCounts uses the elements and dataOffset from parseHeader, and
        // parseData reserves memory by counts that checkCounts has accepted. On failure out may
        // already hold part of the mesh.
        if (!parseHeader() || !checkCounts() || !parseData(out)) {
            error = message();
            return false;
        }
        return true;
    }

private:
    // Turns each header line into an entry of m_header. A property belongs to the latest element
    // line, so the order of lines decides the data layout. Unknown keywords are errors, because a
    // line that is not understood could change that layout.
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
                // The count is parsed as signed so that "-1" is seen as negative and refused, not
                // turned into a huge unsigned number.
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
                m_header.elements.back().properties.push_back(std::move(property));
            } else {
                return failAt(lines.lineNumber(), "unknown header keyword \"" + std::string(keyword) + "\"");
            }
        }
        // Without the format line the encoding would stay at its default, ePlyAscii, and binary
        // data would be read as text.
        if (!haveFormat)
            return fail("the header has no format line");
        return true;
    }

    // Returns the index of the newline that ends the end_header line, or the file size if nothing
    // follows, and sets dataOffset just behind it. For "end_header\r\n" the blanks loop passes the
    // '\r' and stops at '\n', so binary data starts at the right byte.
    size_t findHeaderEnd()
    {
        if (m_bytes.substr(0, 3) != "ply" || (m_bytes.size() > 3 && m_bytes[3] != '\n' && m_bytes[3] != '\r'))
            return std::string_view::npos;
        size_t pos = 0;
        while ((pos = m_bytes.find("end_header", pos)) != std::string_view::npos) {
            // The bytes start with "ply", so a match is never at 0 and pos - 1 exists. Asking for
            // a newline before the keyword skips a mention within a line, such as "comment
            // end_header".
            if (m_bytes[pos - 1] == '\n') {
                size_t next = pos + 10;
                while (next < m_bytes.size()
                       && (m_bytes[next] == ' ' || m_bytes[next] == '\r' || m_bytes[next] == '\t'))
                    ++next;
                // Anything but blanks after the keyword, as in "end_header_size", means that this
                // is another word, and the search goes on behind it.
                if (next >= m_bytes.size() || m_bytes[next] == '\n') {
                    // With no newline at the end of the file, next + 1 would lie past the end; the
                    // minimum leaves an empty data section.
                    m_header.dataOffset = std::min(next + 1, m_bytes.size());
                    return next;
                }
            }
            pos += 10;
        }
        return std::string_view::npos;
    }

    // Reads "list countType itemType name" or "type name". False covers a missing word, an unknown
    // type and a list length of a floating-point type.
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

    // Refuses counts that the data can't hold, so that a small file with a huge count fails here
    // and not in a giant reserve.
    bool checkCounts()
    {
        const size_t available = m_bytes.size() - m_header.dataOffset;
        uint64_t needed = 0;
        for (const PlyElement& element : m_header.elements) {
            const uint64_t each = minimumElementBytes(element, m_header.encoding);
            // The last text value needs no separator, hence the + 1: "1 2 3" has 5 bytes, but
            // three scalars are counted as 6. Dividing first keeps element.count * each from
            // overflowing, and since needed never exceeds available + 1, the sum stays small as
            // well.
            if (element.count > (available + 1) / each || needed + element.count * each > available + 1)
                return fail("element \"" + element.name + "\" claims " + std::to_string(element.count)
                            + " items, more than the file's " + std::to_string(available) + " data bytes can hold");
            needed += element.count * each;
        }
        return true;
    }

    // Walks the elements in header order with one reader, because the data of each starts where
    // the previous one ends. Elements that aren't used must still be read through.
    bool parseData(ModelData& out)
    {
        const std::string_view header = m_bytes.substr(0, m_header.dataOffset);
        // Counts the newline of the end_header line too, as dataOffset lies behind it.
        const size_t headerLines = size_t(std::count(header.begin(), header.end(), '\n'));
        PlyValueReader reader(m_bytes.substr(m_header.dataOffset), m_header.encoding, headerLines);
        MeshBuilder builder(out);
        bool haveVertices = false;
        for (const PlyElement& element : m_header.elements) {
            bool ok = true;
            if (element.name == "vertex") {
                ok = readVertices(element, reader, builder, out);
                haveVertices = true;
            } else if (element.name == "face" && m_content == eMesh) {
                // Faces check their indices against the vertices read so far, so a face element
                // with items before the vertex element fails on its first index.
                ok = readFaces(element, reader, builder, out);
            } else {
                ok = skipElement(element, reader);
            }
            if (!ok)
                return false;
        }
        if (!haveVertices || (out.mesh.n_vertices() == 0 && m_content == eMesh))
            return fail("no vertices");
        builder.reportRepairs(fileName());
        return true;
    }

    // A text scanner that finds no number may have met the end or a bad word, so the message names
    // both and gives the line. In binary, running out of bytes is the only cause.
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

    // Reads one item and stores each scalar at its property's position in values, which the caller
    // must have sized to the number of properties. A list is read through and leaves 0. Callers
    // find their columns through indexOf, which passes over lists.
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
            // Written as !(value >= 0) so that NaN is refused too. The upper bound comes before
            // the cast to size_t, which isn't defined for values out of its range, and it limits
            // the loop below.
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

    bool skipElement(const PlyElement& element, PlyValueReader& reader)
    {
        // The values are thrown away, but they have to be read one by one: a list's length is
        // known only once its count is read, so the element can't be jumped over.
        std::vector<double> values(element.properties.size());
        for (uint64_t i = 0; i < element.count; ++i)
            if (!readValues(element, reader, values, i))
                return false;
        return true;
    }

    // Names are tried in the order given, so an earlier one wins even if a later one comes first
    // in the file: with both "r" and "red" present, "red" is used. Returns -1 if none matches.
    static int indexOf(const PlyElement& element, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            for (size_t p = 0; p < element.properties.size(); ++p)
                if (!element.properties[p].isList && element.properties[p].name == name)
                    return int(p);
        return -1;
    }

    // Floating-point colours are taken as 0..1 and integers as 0..255. A float of 0.5 becomes
    // 127.5 and rounds to 128, and a text value of 300 is clamped to 255.
    static unsigned char colorByte(double value, EPlyType type)
    {
        if (isFloatType(type))
            value *= 255.0;
        // The negated test sends NaN to 0 along with zero and negative values, before lround sees
        // it.
        if (!(value > 0.0))
            return 0;
        return value >= 255.0 ? 255 : static_cast<unsigned char>(std::lround(value));
    }

    // Looks up the columns once, then reads the items and picks values by column. Sets the has
    // flags of out, which readFaces and addTriangle depend on later.
    bool readVertices(const PlyElement& element, PlyValueReader& reader, MeshBuilder& builder, ModelData& out)
    {
        if (out.mesh.n_vertices() > 0)
            return fail("more than one vertex element");
        const int x = indexOf(element, {"x"}), y = indexOf(element, {"y"}), z = indexOf(element, {"z"});
        if (x < 0 || y < 0 || z < 0)
            return fail("the vertex element lacks x, y or z");
        // Face corners are held as int, so each vertex index must fit one.
        if (element.count > uint64_t(std::numeric_limits<int>::max()))
            return fail("too many vertices");
        const int nx = indexOf(element, {"nx"}), ny = indexOf(element, {"ny"}), nz = indexOf(element, {"nz"});
        const int r = indexOf(element, {"red", "diffuse_red", "r"}),
                  g = indexOf(element, {"green", "diffuse_green", "g"}),
                  b = indexOf(element, {"blue", "diffuse_blue", "b"}),
                  a = indexOf(element, {"alpha", "diffuse_alpha", "a"});
        const int u = indexOf(element, {"s", "u", "texture_u", "texture_s"});
        const int v = indexOf(element, {"t", "v", "texture_v", "texture_t"});
        // A group counts only when complete: nx and ny without nz give no normals. Alpha is
        // optional and doesn't affect hasColors.
        out.hasNormals = nx >= 0 && ny >= 0 && nz >= 0;
        out.hasColors = r >= 0 && g >= 0 && b >= 0;
        out.hasUVs = u >= 0 && v >= 0;
        // Optional mesh attributes need storage before set_normal and set_color write to them, so
        // this stands after the flags and before the loop.
        MatchAttributeStorage(out);
        // Filled by item number and read by vertex index in addTriangle, so it relies on vertices
        // being added in file order. It stays empty without texture coordinates.
        m_vertexUVs.resize(out.hasUVs ? size_t(element.count) : 0);
        // A closed triangle mesh has about three edges and two faces per vertex. This is only a
        // reservation, so other shapes merely cost some memory or growth.
        out.mesh.reserve(size_t(element.count), size_t(element.count) * 3, size_t(element.count) * 2);
        std::vector<double> values(element.properties.size());
        for (uint64_t i = 0; i < element.count; ++i) {
            if (!readValues(element, reader, values, i))
                return false;
            // Checked as double before the cast: a finite double such as 1e300 doesn't fit a
            // float.
            if (!fitsFiniteFloat(values[size_t(x)]) || !fitsFiniteFloat(values[size_t(y)])
                || !fitsFiniteFloat(values[size_t(z)]))
                return notFinite(reader, i);
            const OpenMesh::VertexHandle vh = builder.addVertex(
                OpenMesh::Vec3f(float(values[size_t(x)]), float(values[size_t(y)]), float(values[size_t(z)])));
            if (out.hasNormals)
                out.mesh.set_normal(vh, OpenMesh::Vec3f(float(values[size_t(nx)]), float(values[size_t(ny)]),
                                                        float(values[size_t(nz)])));
            if (out.hasColors) {
                const auto& p = element.properties;
                out.mesh.set_color(vh,
                                   OpenMesh::Vec4uc(colorByte(values[size_t(r)], p[size_t(r)].type),
                                                    colorByte(values[size_t(g)], p[size_t(g)].type),
                                                    colorByte(values[size_t(b)], p[size_t(b)].type),
                                                    a >= 0 ? colorByte(values[size_t(a)], p[size_t(a)].type) : 255));
            }
            if (out.hasUVs)
                m_vertexUVs[size_t(i)] = OpenMesh::Vec2f(float(values[size_t(u)]), float(values[size_t(v)]));
        }
        return true;
    }

    // Per-vertex coordinates go to every corner of the vertex.
    void addTriangle(std::array<int, 3> corners, MeshBuilder& builder, bool withUVs) const
    {
        // Without coordinates m_vertexUVs is empty and must not be indexed.
        if (!withUVs) {
            builder.addTriangle(corners, nullptr, -1);
            return;
        }
        const OpenMesh::Vec2f uvs[3] = {m_vertexUVs[size_t(corners[0])], m_vertexUVs[size_t(corners[1])],
                                        m_vertexUVs[size_t(corners[2])]};
        builder.addTriangle(corners, uvs, -1);
    }

    // Reads the items directly instead of through readValues, because it needs the contents of the
    // index list. Each polygon becomes a fan of triangles around its first corner.
    bool readFaces(const PlyElement& element, PlyValueReader& reader, MeshBuilder& builder, ModelData& out)
    {
        int list = -1;
        for (size_t p = 0; p < element.properties.size(); ++p)
            if (isFaceIndexList(element.properties[p]))
                list = int(p);
        if (list < 0)
            return fail("the face element has no vertex_indices list");
        const int64_t vertexCount = int64_t(out.mesh.n_vertices());
        uint64_t triangles = 0;
        std::vector<int> polygon;
        for (uint64_t f = 0; f < element.count; ++f) {
            for (size_t p = 0; p < element.properties.size(); ++p) {
                const PlyProperty& property = element.properties[p];
                double value = 0;
                if (!reader.read(property.isList ? property.countType : property.type, value))
                    return truncated(reader, "face " + std::to_string(f));
                if (!property.isList)
                    continue;
                if (!(value >= 0) || value > double(reader.remainingBytes()))
                    return fail("face " + std::to_string(f) + ": list length " + std::to_string(value)
                                + " does not fit the file");
                // Taken out before the item loop, which reuses value for the items.
                const size_t count = size_t(value);
                const bool isIndices = int(p) == list;
                // Fewer than three corners make no triangle, and polygon.size() - 2 below would
                // wrap around for 0 or 1. Other lists may have any length.
                if (isIndices && count < 3)
                    return fail("face " + std::to_string(f) + " has " + std::to_string(count) + " vertices");
                polygon.clear();
                for (size_t i = 0; i < count; ++i) {
                    if (!reader.read(property.type, value))
                        return truncated(reader, "face " + std::to_string(f));
                    if (!isIndices)
                        continue;
                    // Compared as double, before the conversion to int, so that large values can't
                    // wrap into the valid range.
                    if (!(value >= 0) || value >= double(vertexCount))
                        return fail("face " + std::to_string(f) + ": vertex index " + std::to_string(int64_t(value))
                                    + " out of range (" + std::to_string(vertexCount) + " vertices)");
                    polygon.push_back(int(value));
                }
                if (!isIndices)
                    continue;
                // Counts triangles, not polygons, as one polygon of n corners adds n - 2 faces to
                // the mesh.
                triangles += polygon.size() - 2;
                if (triangles > kMaxFaces)
                    return fail("more than 2^31 faces");
                // The corners 5 6 7 8 give the triangles (5, 6, 7) and (5, 7, 8), both in the
                // polygon's winding.
                for (size_t i = 2; i < polygon.size(); ++i)
                    addTriangle({polygon[0], polygon[i - 1], polygon[i]}, builder, out.hasUVs);
            }
        }
        return true;
    }

    std::string_view m_bytes;
    EContent m_content;
    PlyHeader m_header;
    std::vector<OpenMesh::Vec2f> m_vertexUVs;
};

} // namespace ReferencePly

namespace ReferenceStl {
using namespace Mavix::IO::Formats;

// An 80-byte title followed by the 4-byte triangle count.
constexpr size_t kBinaryHeaderBytes = 84;
// Normal and three corners at 12 bytes each make 48, followed by 2 more bytes that aren't read.
constexpr size_t kBinaryFacetBytes = 50;

// The three coordinates as bit patterns. Comparing bits agrees with the hash, which also works on
// bits, so equal keys have equal hashes.
struct PositionKey {
    uint32_t bits[3];
    bool operator==(const PositionKey& other) const { return std::memcmp(bits, other.bits, sizeof bits) == 0; }
};

struct PositionKeyHash {
    size_t operator()(const PositionKey& key) const
    {
        uint64_t h = 1469598103934665603ull;
        for (uint32_t b : key.bits)
            h = (h ^ b) * 1099511628211ull;
        // Folds the high bits into the low ones, which choose the bucket in many hash maps.
        return size_t(h ^ (h >> 29));
    }
};

// Shares one vertex among corners at the same position (+0 and -0 alike).
class VertexWelder {
public:
    // The expected number of vertices only sizes the map in advance. The builder is held by
    // reference and must outlive the welder.
    VertexWelder(MeshBuilder& builder, size_t expected) : m_builder(builder) { m_index.reserve(expected); }

    // Returns the index of the vertex at p, adding one on first sight. Only exactly equal
    // coordinates are shared, with no tolerance. Callers refuse coordinates that aren't finite
    // before they get here.
    int vertexAt(const OpenMesh::Vec3f& p)
    {
        PositionKey key{};
        for (int i = 0; i < 3; ++i) {
            // -0 == 0 holds, but the bits differ, so both signs are keyed as +0. Only the key
            // changes: the vertex is added from p itself and keeps the sign of the first corner
            // seen.
            const float value = p[i] == 0.0f ? 0.0f : p[i];
            std::memcpy(&key.bits[i], &value, 4);
        }
        const auto found = m_index.find(key);
        if (found != m_index.end())
            return found->second;
        const int index = m_builder.addVertex(p).idx();
        m_index.emplace(key, index);
        return index;
    }

private:
    MeshBuilder& m_builder;
    std::unordered_map<PositionKey, int, PositionKeyHash> m_index;
};

// Puts the bytes together lowest first, whatever the host's order: 2C 01 00 00 gives 0x12C = 300.
// The unsigned view is needed because a plain char may be signed, and a byte of 0x80 or more would
// then spread ones over the higher bits.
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

bool startsWithSolid(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size() && (isBlank(bytes[i]) || bytes[i] == '\n'))
        ++i;
    return bytes.substr(i, 5) == "solid";
}

// The facet's normal is read and dropped: the mesh keeps no face normals.
void addFacet(const OpenMesh::Vec3f* corners, VertexWelder& welder, MeshBuilder& builder)
{
    // A braced list is evaluated from left to right, so new vertices are numbered in corner order.
    // Plain function arguments would leave the order open, and the numbering could differ between
    // compilers.
    builder.addTriangle({welder.vertexAt(corners[0]), welder.vertexAt(corners[1]), welder.vertexAt(corners[2])},
                        nullptr, -1);
}

// Checks the size, then the count, then each corner. On failure, error holds the reason and out
// may already hold the triangles before the bad one.
bool readBinary(std::string_view bytes, const std::string& fileName, ModelData& out, std::string& error)
{
    // Must come first: the count is read at byte 80, and the subtraction below would wrap for a
    // shorter file.
    if (bytes.size() < kBinaryHeaderBytes) {
        error = fileName + ": too short for a binary STL file (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    const uint64_t count = readUInt32(bytes.data() + 80);
    // Whole facets only: 184 bytes hold (184 - 84) / 50 = 2, so a claim of 3 is refused. Further
    // bytes after the last facet are accepted.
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
    // A closed mesh has about half as many vertices and one and a half times as many edges as
    // triangles. The + 3 covers tiny files: one triangle reserves 0 + 3 vertices, which is just
    // enough.
    out.mesh.reserve(size_t(count / 2 + 3), size_t(count * 3 / 2 + 3), size_t(count));
    MeshBuilder builder(out);
    VertexWelder welder(builder, size_t(count / 2 + 3));
    for (uint64_t i = 0; i < count; ++i) {
        const char* facet = bytes.data() + kBinaryHeaderBytes + i * kBinaryFacetBytes;
        OpenMesh::Vec3f corners[3];
        for (int c = 0; c < 3; ++c) {
            // The first 12 bytes are the normal; corner 2 starts at 12 + 24 = 36 and ends at 48.
            const char* p = facet + 12 + 12 * c;
            corners[c] = OpenMesh::Vec3f(readFloat32(p), readFloat32(p + 4), readFloat32(p + 8));
            if (!isFinitePoint(corners[c])) {
                error = fileName + ": triangle " + std::to_string(i) + " has a vertex coordinate that is not finite";
                return false;
            }
        }
        addFacet(corners, welder, builder);
    }
    builder.reportRepairs(fileName);
    return true;
}

class AsciiStlParser : private ParseProblem {
public:
    AsciiStlParser(std::string_view text, const std::string& fileName) : ParseProblem(fileName), m_tokens(text) {}

    bool parse(ModelData& out, std::string& error)
    {
        if (!parseFacets(out)) {
            // The messages in this class carry no line of their own. The scanner still stands
            // where parsing stopped, so its line is added here once for all of them.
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
        // Only the first 40 characters of the token are quoted, since a file that isn't really
        // text may hold a very long one.
        if (token != keyword)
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

    // Reads solids one after another into one mesh. They share the builder and the welder, so
    // corners at the same position are joined across solids too.
    bool parseFacets(ModelData& out)
    {
        if (!expect("solid"))
            return false;
        // The rest of the line is skipped unread, because a name may contain blanks or even a
        // keyword such as "facet".
        m_tokens.skipLine(); // the solid's name
        MeshBuilder builder(out);
        // Text doesn't announce its number of facets, so this is only a starting size and the map
        // grows as needed.
        VertexWelder welder(builder, 1024);
        uint64_t facets = 0;
        bool ended = false;
        std::string_view token;
        while (m_tokens.next(token)) {
            if (token == "endsolid") {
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
            if (token != "facet")
                return fail("\"facet\" or \"endsolid\" expected, found \"" + std::string(token.substr(0, 40)) + "\"");
            OpenMesh::Vec3f normal, corners[3];
            // The normal must be there and consist of numbers, but its value isn't used, so it
            // isn't checked for being finite.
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
            if (++facets > kMaxFaces)
                return fail("more than 2^31 faces");
            addFacet(corners, welder, builder);
        }
        // The loop also ends when the tokens run out between facets. ended is still false then,
        // which tells a cut-off file from a complete one.
        if (!ended)
            return fail("the file ends before \"endsolid\"");
        if (facets == 0)
            return fail("no triangles");
        builder.reportRepairs(fileName());
        return true;
    }

    TokenScanner m_tokens;
};

} // namespace ReferenceStl

// The fixed name stands in for a path in the messages, as the bytes come from memory.
bool referenceReadPly(std::string_view bytes, ModelData& out, std::string& error)
{
    ReferencePly::PlyParser parser(bytes, "reference.ply", ReferencePly::eMesh);
    return parser.parse(out, error);
}

// The caller says which encoding applies; nothing is guessed from the bytes.
bool referenceReadStl(std::string_view bytes, bool binary, ModelData& out, std::string& error)
{
    if (binary)
        return ReferenceStl::readBinary(bytes, "reference.stl", out, error);
    ReferenceStl::AsciiStlParser parser(bytes, "reference.stl");
    return parser.parse(out, error);
}

} // namespace Mavix::IO::FormatsTest
