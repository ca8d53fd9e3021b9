/*
 * Repairs and checks the node structure of binary FBX data held in memory. restoreFbxNullRecords
 * rewrites a file with 64-bit offsets so that node lists end in a null record, recomputing each
 * node's end offset as it goes. checkFbxBinaryLayout changes nothing: it walks the node tree,
 * gathering the connections and some facts about models on the way, and judges those once the walk
 * is done. Both recurse from the first byte after the header, and both answer false at the first
 * problem.
 */
#include "formats/FbxBinaryLayout.h"

#include "formats/FbxConnectionGraph.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Mavix::IO::Formats {

namespace {

constexpr size_t kHeaderBytes = 27;     // magic, 0x1A 0x00, version
constexpr size_t kNullRecordBytes = 25; // three 64-bit zeros and a zero name length
constexpr size_t kFooterIdBytes = 16;
constexpr uint32_t kVersionWith64BitOffsets = 7500;

// Assembles little-endian bytes whatever the host's order. The cast to uint8_t matters where char
// is signed, since a byte of 0x80 or more would otherwise set all the higher bits. The caller
// makes sure that eight bytes are there.
uint64_t readU64(const std::string& s, size_t pos)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | uint8_t(s[pos + size_t(i)]);
    return value;
}

void writeU64(std::string& s, size_t pos, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        s[pos + size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

// `pos` must not exceed the size, or the unsigned subtraction would wrap. Too few bytes left
// counts as no null record.
bool isNullRecord(const std::string& s, size_t pos)
{
    if (s.size() - pos < kNullRecordBytes)
        return false;
    for (size_t i = 0; i < kNullRecordBytes; ++i)
        if (s[pos + i] != 0)
            return false;
    return true;
}

// Appends nodes to an output that already holds the file header, so the output's size is also the
// absolute offset the format stores.
class NodeCopier {
public:
    NodeCopier(const std::string& in, std::string& out) : m_in(in), m_out(out) {}

    // Copies the node at `pos` and its children; `next` is where the next sibling starts.
    bool copy(size_t pos, size_t& next, int depth)
    {
        // The depth limit bounds the recursion, and the size test covers the fixed 25 bytes read
        // next.
        if (depth > 64 || m_in.size() - pos < kNullRecordBytes)
            return false;
        const uint64_t end = readU64(m_in, pos);
        const uint64_t properties = readU64(m_in, pos + 8);
        const uint64_t propertyBytes = readU64(m_in, pos + 16);
        const size_t nameLength = uint8_t(m_in[pos + 24]);
        const uint64_t bodyStart = pos + kNullRecordBytes + nameLength;
        // `end` is compared with `bodyStart` before the subtraction so that it cannot wrap, and
        // the property size is compared with the difference rather than added, so a huge value
        // cannot overflow.
        if (end > m_in.size() || end < bodyStart || propertyBytes > end - bodyStart)
            return false;
        const size_t outStart = m_out.size();
        // Header, name and properties go over in one piece, including the old end offset, which is
        // overwritten once the children are out.
        m_out.append(m_in, pos, size_t(bodyStart + propertyBytes - pos));
        size_t child = size_t(bodyStart + propertyBytes);
        const bool nested = child < end;
        while (child < end) {
            // Null records of the input are skipped and one is appended after the loop, so a list
            // that already had its own does not end up with two.
            if (isNullRecord(m_in, child)) {
                child += kNullRecordBytes;
                continue;
            }
            // Passing `child` as both arguments works because the position is taken by value and
            // `next` is set only on success. The child's own check allows it to reach the end of
            // the file, so its parent's end is tested here.
            if (!copy(child, child, depth + 1) || child > end)
                return false;
        }
        // A node with properties and no children gets no null record; one with neither does.
        if (nested || properties == 0)
            m_out.append(kNullRecordBytes, '\0');
        // A node at offset 27 with a four-letter name and nothing else ended at 56; with its null
        // record it now ends at 81.
        writeU64(m_out, outStart, m_out.size());
        next = size_t(end);
        return true;
    }

private:
    const std::string& m_in;
    std::string& m_out;
};

} // namespace

// `out` is overwritten from the start, and after a false result it may hold only part of the file.
bool restoreFbxNullRecords(const std::string& in, std::string& out)
{
    static const char kMagic[] = "Kaydara FBX Binary  ";
    // sizeof counts the terminating zero, so 21 bytes are compared; the two bytes between them and
    // the version are not looked at.
    if (in.size() < kHeaderBytes || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0)
        return false;
    uint32_t version = 0;
    for (int i = 3; i >= 0; --i)
        version = version << 8 | uint8_t(in[23 + size_t(i)]);
    // Smaller versions use 32-bit offsets, which NodeCopier does not read.
    if (version < kVersionWith64BitOffsets)
        return false;
    out.assign(in, 0, kHeaderBytes);
    NodeCopier copier(in, out);
    size_t pos = kHeaderBytes;
    // Data that stops without a closing record ends the loop too, as copy refuses fewer than 25
    // remaining bytes.
    while (!isNullRecord(in, pos))
        if (!copier.copy(pos, pos, 0))
            return false;
    pos += kNullRecordBytes;
    out.append(kNullRecordBytes, '\0');
    // Footer: its id and four zeros, zero padding to a 16-byte boundary
    // (a whole 16 bytes when already aligned), then the version, 120 zeros
    // and the closing magic, all kept from the input.
    if (in.size() - pos < kFooterIdBytes + 4)
        return false;
    out.append(in, pos, kFooterIdBytes + 4);
    pos += kFooterIdBytes + 4;
    // The input's padding is dropped and computed anew, because the added records have moved the
    // footer.
    while (pos < in.size() && in[pos] == 0)
        ++pos;
    // At 100 bytes the remainder is 4, so 12 zeros bring the output to 112.
    size_t padding = (16 - out.size() % 16) % 16;
    out.append(padding == 0 ? 16 : padding, '\0');
    out.append(in, pos, std::string::npos);
    return true;
}

namespace {

// checkNodeList and checkNode call each other down the tree, moving `pos` forward as they accept
// bytes. The first problem is kept with its offset. The path members hold views into the given
// bytes, which must outlive the checker.
class LayoutChecker {
public:
    // Three offset-sized words and one byte of name length: 3 * 8 + 1 = 25 or 3 * 4 + 1 = 13.
    explicit LayoutChecker(std::string_view bytes, bool wideOffsets)
        : m_bytes(bytes), m_wide(wideOffsets), m_recordHeader(wideOffsets ? 25 : 13)
    {}

    // On success `pos` stands just behind the null record. At the top level the footer follows
    // there and is not examined.
    bool checkNodeList(size_t& pos, size_t end, int depth)
    {
        while (true) {
            if (end - pos < m_recordHeader)
                return fail(pos, "the node list has no closing null record");
            if (isZeros(pos, m_recordHeader)) {
                pos += m_recordHeader;
                return true;
            }
            // Each accepted node ends beyond its start, so the loop always advances.
            if (!checkNode(pos, end, depth))
                return false;
        }
    }

    const std::string& problem() const { return m_problem; }
    const std::vector<FbxConnection>& connections() const { return m_connections; }
    // A model without properties of its own takes its template's.
    bool modelsKeepTheirProperties() const { return !(m_modelWithoutProperties && m_modelTemplateCannotBeKept); }

private:
    bool fail(size_t pos, const std::string& problem)
    {
        m_problem = "offset " + std::to_string(pos) + ": " + problem;
        return false;
    }

    bool isZeros(size_t pos, size_t count) const
    {
        for (size_t i = 0; i < count; ++i)
            if (m_bytes[pos + i] != 0)
                return false;
        return true;
    }

    uint64_t readUInt(size_t pos, size_t size) const
    {
        uint64_t value = 0;
        for (size_t i = size; i-- > 0;)
            value = value << 8 | uint8_t(m_bytes[pos + i]);
        return value;
    }

    bool checkNode(size_t& pos, size_t parentEnd, int depth)
    {
        if (depth > 128)
            return fail(pos, "nodes nested too deeply");
        const size_t word = m_wide ? 8 : 4;
        // These reads stay in range because checkNodeList has found a full record header before
        // `parentEnd`.
        const uint64_t end = readUInt(pos, word);
        const uint64_t properties = readUInt(pos + word, word);
        const uint64_t propertyBytes = readUInt(pos + 2 * word, word);
        const size_t nameLength = uint8_t(m_bytes[pos + 3 * word]);
        const size_t bodyStart = pos + m_recordHeader + nameLength;
        if (end > parentEnd || end <= pos || bodyStart > end || propertyBytes > end - bodyStart)
            return fail(pos, "node end or property size outside its parent");
        size_t cursor = bodyStart;
        const size_t propertiesEnd = bodyStart + size_t(propertyBytes);
        // An absurd property count cannot keep this loop running, as checkProperty fails once the
        // declared bytes are used up.
        for (uint64_t p = 0; p < properties; ++p)
            if (!checkProperty(cursor, propertiesEnd))
                return false;
        if (cursor != propertiesEnd)
            return fail(cursor, "properties do not fill their declared size");
        const std::string_view name = m_bytes.substr(pos + m_recordHeader, nameLength);
        // Entries below `depth` name the ancestors, and siblings overwrite their own level. This
        // comes after the properties were checked, which stringProperty relies on, and before the
        // children and checkModelProperty read the path.
        if (depth < kPathDepth) {
            m_path[depth] = name;
            m_pathValue[depth] = stringProperty(bodyStart, properties, 0);
        }
        if (depth == 1 && m_path[0] == "Connections" && name == "C")
            collectConnection(bodyStart, properties);
        if (!checkModelProperty(pos, depth, bodyStart, properties))
            return false;
        // The importer reads a geometry layer's index without looking whether it is there.
        if (depth == 2 && name == "Layer" && properties == 0 && m_path[0] == "Objects" && m_path[1] == "Geometry")
            return fail(pos, "a geometry layer without its index");
        const bool model = depth == 1 && m_path[0] == "Objects" && name == "Model";
        // Entering a model clears the flag, and a Properties70 child sets it again during the walk
        // below. One flag is enough because models are tracked at a single depth.
        m_modelHasProperties =
            (m_modelHasProperties && !model) || (depth == 2 && m_path[1] == "Model" && name == "Properties70");
        // Whatever follows the properties must be a node list with its own null record.
        if (cursor < end && !checkNodeList(cursor, size_t(end), depth + 1))
            return false;
        // Judged only after the children have been walked, since one of them may have set the
        // flag.
        m_modelWithoutProperties = m_modelWithoutProperties || (model && !m_modelHasProperties);
        if (cursor != end)
            return fail(cursor, "node contents do not reach its end offset");
        pos = size_t(end);
        return true;
    }

    // A connection's type, then the child's and the parent's 64-bit ids
    // (properties already checked to lie inside the node).
    void collectConnection(size_t pos, uint64_t properties)
    {
        // Connections of another shape are passed over rather than refused.
        if (properties < 3 || (m_bytes[pos] != 'S' && m_bytes[pos] != 'R'))
            return;
        // Skips the type byte, the length and the text: 7 bytes for a two-letter string. Each id
        // then takes a type byte and eight bytes, so the second begins at offset 9.
        pos += 1 + 4 + size_t(readUInt(pos + 1, 4));
        if (m_bytes[pos] != 'L' || m_bytes[pos + 9] != 'L')
            return;
        m_connections.push_back({readUInt(pos + 1, 8), readUInt(pos + 10, 8)});
    }

    // The `index`-th property (0 or 1) when it is a string, else empty
    // (properties already checked to lie inside the node).
    std::string_view stringProperty(size_t pos, uint64_t properties, int index) const
    {
        // Reaching the second property means stepping over the first by its string length, so a
        // first property of another type gives an empty result as well.
        for (int i = 0; uint64_t(i) < properties && i <= index; ++i) {
            if (m_bytes[pos] != 'S' && m_bytes[pos] != 'R')
                return {};
            const size_t length = size_t(readUInt(pos + 1, 4));
            if (i == index)
                return m_bytes.substr(pos + 5, length);
            pos += 5 + length;
        }
        return {};
    }

    // The importer keeps a model's unused properties as metadata and aborts
    // on the two value types its metadata cannot hold; the type is the
    // second string of a "P" record. A model without properties of its own
    // has its template's, so those count too when such a model turns up.
    bool checkModelProperty(size_t pos, int depth, size_t bodyStart, uint64_t properties)
    {
        // The depth range covers a model's own property at 3 and a template's at 4, and keeps the
        // index within `m_path`.
        if (depth < 3 || depth > 4 || m_path[depth] != "P")
            return true;
        const std::string_view type = stringProperty(bodyStart, properties, 1);
        if (type != "KTime" && type != "ColorAndAlpha")
            return true;
        if (depth == 3 && m_path[0] == "Objects" && m_path[1] == "Model" && m_path[2] == "Properties70")
            return fail(pos, "a model property of type " + std::string(type) + ", which the importer cannot keep");
        // Only remembered, because a template does harm only if some model lacks properties, and
        // that model may come later in the file.
        m_modelTemplateCannotBeKept =
            m_modelTemplateCannotBeKept
            || (depth == 4 && m_path[0] == "Definitions" && m_path[1] == "ObjectType" && m_pathValue[1] == "Model"
                && m_path[2] == "PropertyTemplate" && m_path[3] == "Properties70");
        return true;
    }

    bool checkProperty(size_t& pos, size_t end)
    {
        if (pos >= end)
            return fail(pos, "more properties than their size holds");
        // The type byte is consumed here, so the unknown-type message below steps back by one to
        // name its offset.
        const char type = m_bytes[pos++];
        size_t size = 0;
        switch (type) {
        case 'C':
        case 'B': size = 1; break;
        case 'Y': size = 2; break;
        case 'I':
        case 'F': size = 4; break;
        case 'D':
        case 'L': size = 8; break;
        case 'S':
        case 'R':
            if (end - pos < 4)
                return fail(pos, "string length outside the node");
            size = 4 + size_t(readUInt(pos, 4));
            break;
        case 'f':
        case 'i':
        case 'd':
        case 'l':
        case 'b':
        // checkArray moves `pos` itself, so the common size step at the end is bypassed.
        case 'c': return checkArray(type, pos, end);
        default:
            return fail(pos - 1, std::string("unknown property type 0x") + "0123456789abcdef"[uint8_t(type) >> 4]
                                     + "0123456789abcdef"[uint8_t(type) & 15]);
        }
        if (size > end - pos)
            return fail(pos, "property outside its node");
        pos += size;
        return true;
    }

    bool checkArray(char type, size_t& pos, size_t end)
    {
        if (end - pos < 12)
            return fail(pos, "array header outside the node");
        // All three are 32-bit values held in 64 bits, so `length` times 8 cannot overflow.
        const uint64_t length = readUInt(pos, 4), encoding = readUInt(pos + 4, 4), stored = readUInt(pos + 8, 4);
        pos += 12;
        const uint64_t elementSize = (type == 'd' || type == 'l') ? 8 : (type == 'b' || type == 'c') ? 1 : 4;
        if (stored > end - pos)
            return fail(pos, "array data outside the node");
        // Three uncompressed doubles must store exactly 24 bytes. For a compressed array the
        // stored size is only held against the node's end, and nothing is inflated.
        if (encoding == 0 && stored != length * elementSize)
            return fail(pos, "array length and size disagree");
        if (encoding > 1)
            return fail(pos, "unknown array encoding");
        // Compressed arrays inflate to length * elementSize; keep that sane.
        if (encoding == 1 && length * elementSize > (uint64_t(1) << 31))
            return fail(pos, "array too large");
        pos += size_t(stored);
        return true;
    }

    std::string_view m_bytes;
    bool m_wide;
    size_t m_recordHeader;
    std::string m_problem;
    static constexpr int kPathDepth = 5;

    std::vector<FbxConnection> m_connections;
    std::string_view m_path[kPathDepth];      // names of the nodes above the current one
    std::string_view m_pathValue[kPathDepth]; // and their first string property
    bool m_modelHasProperties = false;
    // This and the next flag gather over the whole file and are combined only afterwards, so the
    // order of definitions and objects does not matter.
    bool m_modelWithoutProperties = false;
    bool m_modelTemplateCannotBeKept = false;
};

} // namespace

// Needs only the header's length and its version; the magic is not compared here.
bool checkFbxBinaryLayout(std::string_view bytes, std::string& error)
{
    if (bytes.size() < kHeaderBytes) {
        error = "too short for a binary FBX file";
        return false;
    }
    uint32_t version = 0;
    for (int i = 3; i >= 0; --i)
        version = version << 8 | uint8_t(bytes[23 + size_t(i)]);
    // The version alone decides whether the node headers are read with 8-byte or 4-byte words.
    LayoutChecker checker(bytes, version >= kVersionWith64BitOffsets);
    size_t pos = kHeaderBytes;
    if (!checker.checkNodeList(pos, bytes.size(), 0)) {
        error = "damaged binary FBX file: " + checker.problem();
        return false;
    }
    std::string problem;
    if (!checker.modelsKeepTheirProperties())
        problem = "a model without properties takes its template's, of a type the importer cannot keep";
    // The connections are checked only when no model problem was found, so an earlier message is
    // not overwritten.
    if (!problem.empty() || !checkFbxConnections(checker.connections(), problem)) {
        error = "damaged binary FBX file: " + problem;
        return false;
    }
    return true;
}

} // namespace Mavix::IO::Formats
