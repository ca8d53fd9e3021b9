/*
 * States the length unit of exported files, and the axes of FBX files, and reads the unit back.
 * Text formats and STL headers carry the word "length_unit" with a unit name, while binary FBX has
 * its existing property values overwritten in place. fileUnitOf picks the unit for the statement,
 * the FBX value and the scaling in inFileUnit, so the coordinates and the stated unit agree.
 * readFileUnit looks at the head of a file and chooses the FBX or the text route by format.
 */
#include "formats/FileUnit.h"

#include "formats/FormatSupport.h"
#include "formats/TextScanner.h"

#include <Ostrel/Veridane/Common/QVUnitService.h>

#include <QFile>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Mavix::IO::Formats {

namespace {

using Ostrel::Veridane::Common::UnitType;

constexpr const char* kUnitKey = "length_unit";
// Statements stand among a file's first lines; no more of it is read for them.
constexpr qint64 kHeadBytes = 64 * 1024;

struct NamedUnit {
    const char* name;
    UnitType unit;
};
// Used in both directions, for writing names and for recognising them. A unit that is not listed
// is written as millimetres by fileUnitOf.
constexpr NamedUnit kUnits[] = {
    {"um", Ostrel::Veridane::Common::UT_Micrometer}, {"mm", Ostrel::Veridane::Common::UT_Millimeter},
    {"cm", Ostrel::Veridane::Common::UT_Centimeter}, {"m", Ostrel::Veridane::Common::UT_Meter},
    {"in", Ostrel::Veridane::Common::UT_Inch},       {"ft", Ostrel::Veridane::Common::UT_Foot},
};

const char* nameOf(UnitType unit)
{
    for (const NamedUnit& named : kUnits)
        if (named.unit == unit)
            return named.name;
    return nullptr;
}

double millimetresPer(UnitType unit)
{
    return Ostrel::Veridane::Common::QVUnitService::convertUnits(1.0, unit, Ostrel::Veridane::Common::UT_Millimeter, 1);
}

std::string_view trimmedFront(std::string_view line)
{
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    return line;
}

// The word after "length_unit" in a line that may hold it: an STL's first
// line (its header), a PLY header's comments, the comments of OBJ and OFF.
bool findStatement(std::string_view head, EMeshFormat format, std::string_view& word)
{
    const bool stl =
        format == EMeshFormat::eStl || format == EMeshFormat::eStlAscii || format == EMeshFormat::eStlBinary;
    // A binary STL begins with an 80-byte header; the limit keeps the triangle data behind it out
    // of the search.
    LineScanner lines(stl ? head.substr(0, 80) : head);
    std::string_view line;
    while (lines.next(line)) {
        line = trimmedFront(line);
        // The PLY body follows this line and may be binary, so the search ends here.
        if (format == EMeshFormat::ePly && line.substr(0, 10) == "end_header")
            return false;
        // An STL header has no comment marker, so its whole first line counts as one.
        const bool comment =
            stl
            || (format == EMeshFormat::ePly ? line.substr(0, 8) == "comment " : !line.empty() && line.front() == '#');
        // The key may stand anywhere in the comment, after other words too. The first line that
        // holds it decides; later ones are not looked at.
        const size_t at = comment ? line.find(kUnitKey) : std::string_view::npos;
        if (at != std::string_view::npos) {
            TokenScanner tokens(line.substr(at + std::char_traits<char>::length(kUnitKey)));
            // A key without a word still counts as a statement. The empty word matches no unit, so
            // readStatedUnit reports it rather than treating the file as silent.
            if (!tokens.next(word))
                word = std::string_view();
            return true;
        }
        if (stl)
            return false;
    }
    return false;
}

// The binary FBX property record of a global setting up to its value: the
// name, type and label strings, the empty flags string and the value's type
// code ('D' for a double, 'I' for a 32-bit integer).
std::string fbxPropertyRecord(std::string_view name, std::string_view type, std::string_view label, char code)
{
    std::string record;
    // Appends one FBX string property: 'S', the length as four bytes with the lowest first, then
    // the characters. "UnitScaleFactor" starts with 'S' and the bytes 15, 0, 0, 0.
    const auto string = [&record](std::string_view text) {
        record += 'S';
        const uint32_t length = uint32_t(text.size());
        for (int shift = 0; shift < 32; shift += 8)
            record += char((length >> shift) & 0xff);
        record += text;
    };
    string(name);
    string(type);
    string(label);
    string("");
    record += code;
    return record;
}

// Shared by stateFbxUnit and readFbxUnit, so both look for the same bytes.
std::string fbxUnitRecord()
{
    return fbxPropertyRecord("UnitScaleFactor", "double", "Number", 'D');
}

// Overwrites the little-endian value after `record`; false when the file
// holds no such record.
bool patchFbxValue(std::string& bytes, const std::string& record, uint64_t raw, size_t size)
{
    const size_t at = bytes.find(record);
    // A match lies wholly inside `bytes`, so the subtractions cannot wrap; what remains is the
    // room for the value. Nothing is changed on false.
    if (at == std::string::npos || bytes.size() - at - record.size() < size)
        return false;
    for (size_t k = 0; k < size; ++k)
        bytes[at + record.size() + k] = char((raw >> (8 * k)) & 0xff);
    return true;
}

// The length stored in the record keeps names apart that begin alike: "UpAxis" is looked up with
// length 6 and does not match "UpAxisSign" with length 10. The cast through uint32_t makes -1 four
// bytes of 0xff.
bool patchFbxInteger(std::string& bytes, std::string_view name, int32_t value)
{
    return patchFbxValue(bytes, fbxPropertyRecord(name, "int", "Integer", 'I'), uint64_t(uint32_t(value)),
                         sizeof(int32_t));
}

} // namespace

UnitType fileUnitOf(const WriteOptions& options)
{
    return nameOf(options.unit) != nullptr ? options.unit : Ostrel::Veridane::Common::UT_Millimeter;
}

bool stateFbxUnit(std::string& bytes, const WriteOptions& options)
{
    // FBX gives this factor in centimetres per unit: 0.1 for millimetres, 100 for metres, 2.54 for
    // inches.
    const double centimetres = millimetresPer(fileUnitOf(options)) / 10.0;
    uint64_t raw = 0;
    // Copies the bit pattern of the double, which patchFbxValue then writes byte by byte in the
    // file's order.
    std::memcpy(&raw, &centimetres, sizeof raw);
    return patchFbxValue(bytes, fbxUnitRecord(), raw, sizeof raw);
}

namespace {

// The axis (0 x, 1 y, 2 z) and sign of a direction along one of the file's axes.
bool AxisOf(const Objects::Vector3<float>& v, int32_t& axis, int32_t& sign)
{
    const float length = v.length();
    // Written as a negation so that a NaN length is refused too.
    if (!(length > 0.0f) || !std::isfinite(length))
        return false;
    const float components[3] = {v.x / length, v.y / length, v.z / length};
    for (int32_t k = 0; k < 3; ++k) {
        // Allows a tilt of about 0.8 degrees for rounding. At most one component of a unit vector
        // can be this large, so the first hit is the answer: (0,-2,0) gives axis 1 and sign -1. A
        // slanted direction returns false and leaves the outputs alone.
        if (std::fabs(components[k]) > 0.9999f) {
            axis = k;
            sign = components[k] > 0.0f ? 1 : -1;
            return true;
        }
    }
    return false;
}

// Stops at the first record it cannot find, with the earlier ones already changed. The bytes are
// then half patched and should be dropped, as FbxWriter::write does.
bool patchFbxAxes(std::string& bytes, int32_t up, int32_t upSign, int32_t front, int32_t frontSign, int32_t coord,
                  int32_t coordSign)
{
    return patchFbxInteger(bytes, "UpAxis", up) && patchFbxInteger(bytes, "UpAxisSign", upSign)
           && patchFbxInteger(bytes, "FrontAxis", front) && patchFbxInteger(bytes, "FrontAxisSign", frontSign)
           && patchFbxInteger(bytes, "CoordAxis", coord) && patchFbxInteger(bytes, "CoordAxisSign", coordSign);
}

} // namespace

bool stateFbxAxes(std::string& bytes, const WriteOptions& options, const Objects::Vector3<float>& up,
                  const Objects::Vector3<float>& front)
{
    // Right-handed: right = up x front, as the scene's frames are (Z up with
    // the front along -Y has X to the right).
    const Objects::Vector3<float> right = up.cross(front);
    int32_t upAxis = 0, upSign = 0, frontAxis = 0, frontSign = 0, coordAxis = 0, coordSign = 0;
    // FBX can name just whole axes, so a frame is stated when the three directions lie on three
    // different ones. Up (0,0,1) and front (0,-1,0) give right (1,0,0), written as axes 2, 1, 0
    // with signs 1, -1, 1.
    if (AxisOf(up, upAxis, upSign) && AxisOf(front, frontAxis, frontSign) && AxisOf(right, coordAxis, coordSign)
        && upAxis != frontAxis && upAxis != coordAxis && frontAxis != coordAxis)
        return patchFbxAxes(bytes, upAxis, upSign, frontAxis, frontSign, coordAxis, coordSign);
    // For a slanted frame in a Y-up file the exporter's own axis settings stay as they are.
    if (options.yUp)
        return true;
    // Z up, Y to the back (the front looks along -Y), X to the right.
    return patchFbxAxes(bytes, 2, 1, 1, -1, 0, 1);
}

std::string unitStatement(const WriteOptions& options, const char* lead, bool endLine)
{
    const UnitType unit = fileUnitOf(options);
    // Millimetres are left unsaid, so a reader that finds no statement cannot tell such a file
    // from one by another program.
    if (unit == Ostrel::Veridane::Common::UT_Millimeter)
        return std::string();
    // For centimetres with the lead "# " this gives "# length_unit cm". nameOf cannot return null
    // here, because fileUnitOf returns listed units.
    return std::string(lead) + kUnitKey + ' ' + nameOf(unit) + (endLine ? "\n" : "");
}

// Returns a scaled copy and leaves the input in millimetres. Only the points change; directions
// and texture coordinates have no length unit.
ModelData inFileUnit(const ModelData& in, const WriteOptions& options)
{
    ModelData out = in;
    // File units per millimetre: 0.001 for metres, so a coordinate of 2500 becomes 2.5. The
    // product is formed in double and rounded to float once.
    const double factor = 1.0 / millimetresPer(fileUnitOf(options));
    for (const auto v : out.mesh.vertices()) {
        const auto& p = out.mesh.point(v);
        out.mesh.set_point(v, OpenMesh::Vec3f(float(double(p[0]) * factor), float(double(p[1]) * factor),
                                              float(double(p[2]) * factor)));
    }
    return out;
}

// False has two meanings: an empty `problem` says there is no statement, a filled one that its
// unit is unknown. `unit` is set on true alone.
bool readStatedUnit(std::string_view head, EMeshFormat format, UnitType& unit, std::string& problem)
{
    problem.clear();
    std::string_view word;
    if (!findStatement(head, format, word))
        return false;
    for (const NamedUnit& named : kUnits) {
        // The comparison is exact, so "MM" is not taken for "mm".
        if (word == named.name) {
            unit = named.unit;
            return true;
        }
    }
    // The quoted word is cut to 20 characters, as a damaged file can hold a very long one.
    problem =
        std::string("the ") + kUnitKey + " statement names no known unit (\"" + std::string(word.substr(0, 20)) + "\")";
    return false;
}

namespace {

// The unit of a binary FBX file's UnitScaleFactor, when it is one the
// statements have a name for.
bool readFbxUnit(std::string_view head, UnitType& unit, std::string& problem)
{
    const std::string record = fbxUnitRecord();
    const size_t at = head.find(record);
    if (at == std::string_view::npos || head.size() - at - record.size() < sizeof(double))
        return false;
    uint64_t raw = 0;
    // The cast to uint8_t comes first, since a negative char would otherwise fill the higher bytes
    // with ones.
    for (size_t k = 0; k < sizeof raw; ++k)
        raw |= uint64_t(uint8_t(head[at + record.size() + k])) << (8 * k);
    double centimetres = 0.0;
    std::memcpy(&centimetres, &raw, sizeof centimetres);
    for (const NamedUnit& named : kUnits) {
        const double known = millimetresPer(named.unit) / 10.0;
        // The tolerance is relative because the known values run from 0.0001 cm for a micrometre
        // to 100 cm for a metre; a fixed one could not suit both ends.
        if (std::isfinite(centimetres) && std::abs(centimetres - known) <= 1e-6 * known) {
            unit = named.unit;
            return true;
        }
    }
    problem = "the FBX unit of " + std::to_string(centimetres) + " cm is none that is known";
    return false;
}

} // namespace

bool readFileUnit(const std::wstring& path, UnitType& unit, std::string& problem)
{
    problem.clear();
    const EMeshFormat format = formatOfPath(path);
    const bool stl =
        format == EMeshFormat::eStl || format == EMeshFormat::eStlAscii || format == EMeshFormat::eStlBinary;
    // Formats without a known place for a unit return false with no problem set.
    if (!stl && format != EMeshFormat::eObj && format != EMeshFormat::ePly && format != EMeshFormat::eOff
        && format != EMeshFormat::eFbx)
        return false;
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        problem = utf8Path(path) + ": cannot open the file for reading: " + file.errorString().toStdString();
        return false;
    }
    const QByteArray head = file.read(kHeadBytes);
    // The search covers just the head read above; a unit record beyond it counts as absent.
    if (format == EMeshFormat::eFbx)
        return readFbxUnit(std::string_view(head.constData(), size_t(head.size())), unit, problem);
    if (readStatedUnit(std::string_view(head.constData(), size_t(head.size())), format, unit, problem))
        return true;
    // An empty problem has to stay empty, since it tells the caller that the file states no unit.
    if (!problem.empty())
        problem = utf8Path(path) + ": " + problem;
    return false;
}

} // namespace Mavix::IO::Formats
