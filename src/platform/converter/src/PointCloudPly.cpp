#include "PointCloudPly.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

namespace Mavix::Converter {
namespace {

constexpr size_t kPointsPerChunk = 65536;

enum class EPlyEncoding { eAscii, eLittleEndian, eBigEndian };

struct PlyProperty {
    std::string name;
    std::string type;
    int size = 0;
    int offset = 0;
};

struct PlyHeader {
    EPlyEncoding encoding = EPlyEncoding::eAscii;
    qint64 vertexCount = 0;
    std::vector<PlyProperty> vertexProperties;
    int vertexStride = 0;
    int dataOffset = 0;
};

int scalarSize(const std::string& type)
{
    if (type == "char" || type == "uchar" || type == "int8" || type == "uint8")
        return 1;
    if (type == "short" || type == "ushort" || type == "int16" || type == "uint16")
        return 2;
    if (type == "int" || type == "uint" || type == "float" || type == "int32" || type == "uint32"
        || type == "float32")
        return 4;
    if (type == "double" || type == "float64")
        return 8;
    return 0;
}

bool parseHeader(const QByteArray& file, PlyHeader& header, std::string& error)
{
    const int end = file.indexOf("end_header\n");
    if (!file.startsWith("ply") || end < 0) {
        error = "not a PLY file";
        return false;
    }
    header.dataOffset = end + int(strlen("end_header\n"));
    std::istringstream lines(file.left(end).toStdString());
    std::string line;
    bool inVertex = false, sawVertex = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "format") {
            std::string encoding;
            words >> encoding;
            if (encoding == "binary_little_endian")
                header.encoding = EPlyEncoding::eLittleEndian;
            else if (encoding == "binary_big_endian")
                header.encoding = EPlyEncoding::eBigEndian;
            else if (encoding != "ascii") {
                error = "unknown PLY encoding " + encoding;
                return false;
            }
        } else if (keyword == "element") {
            std::string name;
            qint64 count = -1;
            words >> name >> count;
            if (!sawVertex && name != "vertex") {
                error = "the PLY file does not start with its vertices";
                return false;
            }
            inVertex = name == "vertex";
            if (inVertex) {
                sawVertex = true;
                header.vertexCount = count;
            }
        } else if (keyword == "property" && inVertex) {
            PlyProperty property;
            words >> property.type >> property.name;
            property.size = scalarSize(property.type);
            if (property.size == 0) {
                error = "unsupported PLY vertex property " + property.type + " " + property.name;
                return false;
            }
            property.offset = header.vertexStride;
            header.vertexStride += property.size;
            header.vertexProperties.push_back(property);
        }
    }
    if (!sawVertex || header.vertexCount < 0) {
        error = "the PLY file has no vertex element";
        return false;
    }
    return true;
}

double binaryValue(const char* at, const PlyProperty& property, bool bigEndian)
{
    unsigned char bytes[8];
    std::memcpy(bytes, at, size_t(property.size));
    const bool swap = bigEndian == (Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    if (swap)
        std::reverse(bytes, bytes + property.size);
    const std::string& t = property.type;
    auto as = [&bytes](auto value) {
        std::memcpy(&value, bytes, sizeof(value));
        return double(value);
    };
    if (t == "char" || t == "int8") return as(int8_t());
    if (t == "uchar" || t == "uint8") return as(uint8_t());
    if (t == "short" || t == "int16") return as(int16_t());
    if (t == "ushort" || t == "uint16") return as(uint16_t());
    if (t == "int" || t == "int32") return as(int32_t());
    if (t == "uint" || t == "uint32") return as(uint32_t());
    if (t == "float" || t == "float32") return as(float());
    return as(double());
}

int indexOf(const PlyHeader& header, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        for (size_t i = 0; i < header.vertexProperties.size(); ++i)
            if (header.vertexProperties[i].name == name)
                return int(i);
    return -1;
}

uint8_t colorByte(double value, const PlyProperty& property)
{
    // Floating-point colours are fractions; integer colours are 0..255.
    const bool fraction = property.type == "float" || property.type == "float32" || property.type == "double"
        || property.type == "float64";
    const double scaled = fraction ? value * 255.0 : value;
    return uint8_t(std::clamp(scaled + (fraction ? 0.5 : 0.0), 0.0, 255.0));
}

struct PlyColumns {
    int position[3];
    int normal[3];
    int color[3];
    bool hasNormals = false;
    bool hasColors = false;
};

bool findColumns(const PlyHeader& header, PlyColumns& columns, std::string& error)
{
    columns.position[0] = indexOf(header, {"x"});
    columns.position[1] = indexOf(header, {"y"});
    columns.position[2] = indexOf(header, {"z"});
    columns.normal[0] = indexOf(header, {"nx"});
    columns.normal[1] = indexOf(header, {"ny"});
    columns.normal[2] = indexOf(header, {"nz"});
    columns.color[0] = indexOf(header, {"red", "r", "diffuse_red"});
    columns.color[1] = indexOf(header, {"green", "g", "diffuse_green"});
    columns.color[2] = indexOf(header, {"blue", "b", "diffuse_blue"});
    if (columns.position[0] < 0 || columns.position[1] < 0 || columns.position[2] < 0) {
        error = "the PLY vertices have no x, y, z";
        return false;
    }
    columns.hasNormals = columns.normal[0] >= 0 && columns.normal[1] >= 0 && columns.normal[2] >= 0;
    columns.hasColors = columns.color[0] >= 0 && columns.color[1] >= 0 && columns.color[2] >= 0;
    return true;
}

void storePoint(const double* values, const PlyHeader& header, const PlyColumns& columns, ScanPointCloud& cloud)
{
    auto vec = [values](const int* c) {
        return Objects::Vector3<float>(float(values[c[0]]), float(values[c[1]]), float(values[c[2]]));
    };
    cloud.positions.push_back(vec(columns.position));
    if (columns.hasNormals)
        cloud.normals.push_back(vec(columns.normal));
    if (columns.hasColors) {
        std::array<uint8_t, 3> rgb{};
        for (int k = 0; k < 3; ++k)
            rgb[size_t(k)] = colorByte(values[columns.color[k]], header.vertexProperties[size_t(columns.color[k])]);
        cloud.colors.push_back(rgb);
    }
}

bool readBinary(const QByteArray& file, const PlyHeader& header, const PlyColumns& columns, ScanPointCloud& cloud,
                std::string& error)
{
    const qint64 available = file.size() - header.dataOffset;
    if (header.vertexStride == 0 || header.vertexCount > available / header.vertexStride) {
        error = "the PLY file is truncated";
        return false;
    }
    const bool bigEndian = header.encoding == EPlyEncoding::eBigEndian;
    std::vector<double> values(header.vertexProperties.size());
    const char* row = file.constData() + header.dataOffset;
    for (qint64 i = 0; i < header.vertexCount; ++i, row += header.vertexStride) {
        for (size_t p = 0; p < values.size(); ++p)
            values[p] = binaryValue(row + header.vertexProperties[p].offset, header.vertexProperties[p], bigEndian);
        storePoint(values.data(), header, columns, cloud);
    }
    return true;
}

bool readAscii(const QByteArray& file, const PlyHeader& header, const PlyColumns& columns, ScanPointCloud& cloud,
               std::string& error)
{
    std::istringstream text(file.mid(header.dataOffset).toStdString());
    std::vector<double> values(header.vertexProperties.size());
    for (qint64 i = 0; i < header.vertexCount; ++i) {
        for (double& value : values)
            if (!(text >> value)) {
                error = "the PLY file is truncated";
                return false;
            }
        storePoint(values.data(), header, columns, cloud);
    }
    return true;
}

void appendFloat(std::vector<char>& out, float value)
{
    const float little = qToLittleEndian(value);
    const char* bytes = reinterpret_cast<const char*>(&little);
    out.insert(out.end(), bytes, bytes + sizeof(float));
}

} // namespace

bool PointCloudPly::write(const ScanPointCloud& cloud, const ChunkSink& sink)
{
    const size_t count = cloud.positions.size();
    const bool withNormals = cloud.normals.size() == count && count > 0;
    const bool withColors = cloud.colors.size() == count && count > 0;
    std::ostringstream header;
    header << "ply\nformat binary_little_endian 1.0\nelement vertex " << count << "\n"
           << "property float x\nproperty float y\nproperty float z\n";
    if (withNormals)
        header << "property float nx\nproperty float ny\nproperty float nz\n";
    if (withColors)
        header << "property uchar red\nproperty uchar green\nproperty uchar blue\n";
    header << "end_header\n";
    const std::string text = header.str();
    if (!sink(text.data(), text.size()))
        return false;

    std::vector<char> chunk;
    chunk.reserve(kPointsPerChunk * 27);
    for (size_t i = 0; i < count; ++i) {
        const auto& p = cloud.positions[i];
        appendFloat(chunk, p.x);
        appendFloat(chunk, p.y);
        appendFloat(chunk, p.z);
        if (withNormals) {
            const auto& n = cloud.normals[i];
            appendFloat(chunk, n.x);
            appendFloat(chunk, n.y);
            appendFloat(chunk, n.z);
        }
        if (withColors)
            chunk.insert(chunk.end(), cloud.colors[i].begin(), cloud.colors[i].end());
        if ((i + 1) % kPointsPerChunk == 0 || i + 1 == count) {
            if (!sink(chunk.data(), chunk.size()))
                return false;
            chunk.clear();
        }
    }
    return true;
}

bool PointCloudPly::read(const QByteArray& file, ScanPointCloud& cloud, std::string& error)
{
    PlyHeader header;
    PlyColumns columns;
    if (!parseHeader(file, header, error) || !findColumns(header, columns, error))
        return false;
    cloud.positions.clear();
    cloud.normals.clear();
    cloud.colors.clear();
    // Reserve only what the file can really hold.
    const qint64 plausible = std::min<qint64>(header.vertexCount, file.size());
    cloud.positions.reserve(size_t(plausible));
    const bool ok = header.encoding == EPlyEncoding::eAscii ? readAscii(file, header, columns, cloud, error)
                                                            : readBinary(file, header, columns, cloud, error);
    if (!ok)
        cloud.positions.clear();
    return ok;
}

} // namespace Mavix::Converter
