#include "SparsePoints.h"

#include "TextOutput.h"

#include <QFile>
#include <QTextStream>

#include <cmath>
#include <limits>

namespace Kvl::Engine {
namespace {

constexpr qint64 kMaxFileBytes = qint64(2) << 30;
// The shortest text a point takes: nine one-digit fields, a count and spaces.
constexpr qint64 kShortestPointBytes = 20;
constexpr int kMaxVisibility = 100000;
// A point line with the longest visibility list fits in this.
constexpr qint64 kMaxLineBytes = qint64(2) << 20;

// Where each known property lies in a vertex line; -1 when absent.
struct Columns {
    int position[3] = {-1, -1, -1};
    int normal[3] = {-1, -1, -1};
    int colour[3] = {-1, -1, -1};
    int scalars = 0;
    bool listLast = false;
};

void Assign(Columns& columns, const QByteArray& name, int column)
{
    const char* names[3][3] = {{"x", "y", "z"}, {"nx", "ny", "nz"}, {"red", "green", "blue"}};
    int* targets[3] = {columns.position, columns.normal, columns.colour};
    for (int group = 0; group < 3; ++group)
        for (int axis = 0; axis < 3; ++axis)
            if (name == names[group][axis])
                targets[group][axis] = column;
}

bool ParseHeader(QFile& file, qint64& count, Columns& columns, QString& error)
{
    if (file.readLine(64).trimmed() != "ply" || file.readLine(64).trimmed() != "format ascii 1.0") {
        error = "not an ASCII PLY";
        return false;
    }
    bool inVertex = false;
    while (!file.atEnd()) {
        const QList<QByteArray> words = file.readLine(4096).simplified().split(' ');
        if (words.value(0) == "end_header")
            return count >= 0 && columns.listLast && columns.position[2] >= 0;
        if (words.value(0) == "element") {
            inVertex = words.value(1) == "vertex";
            if (inVertex)
                count = words.value(2).toLongLong();
            else if (words.value(2).toLongLong() != 0) {
                error = "only vertices are expected";
                return false;
            }
        } else if (words.value(0) == "property" && inVertex) {
            if (columns.listLast) {
                error = "the visibility list must come last";
                return false;
            }
            if (words.value(1) == "list")
                columns.listLast = words.value(4) == "visibility";
            else
                Assign(columns, words.value(2), columns.scalars++);
        }
    }
    error = "no end of header, or no positions and visibility";
    return false;
}

bool ParsePoint(const QList<QByteArray>& fields, const Columns& columns, SparsePoint& point)
{
    if (fields.size() < columns.scalars + 1)
        return false;
    double values[3][3] = {};
    const int* sources[3] = {columns.position, columns.normal, columns.colour};
    for (int group = 0; group < 3; ++group) {
        for (int axis = 0; axis < 3; ++axis) {
            if (sources[group][axis] < 0)
                continue;
            bool ok = false;
            values[group][axis] = fields[sources[group][axis]].toDouble(&ok);
            if (!ok || !std::isfinite(values[group][axis])
                || (group < 2 && std::fabs(values[group][axis]) > std::numeric_limits<float>::max()))
                return false;
            if (group == 2 && (values[group][axis] < 0 || values[group][axis] > 255))
                return false;
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        point.position[size_t(axis)] = float(values[0][axis]);
        point.normal[size_t(axis)] = float(values[1][axis]);
        point.colour[size_t(axis)] = int(values[2][axis]);
    }
    bool ok = false;
    const int visible = fields[columns.scalars].toInt(&ok);
    if (!ok || visible < 0 || visible > kMaxVisibility || fields.size() != columns.scalars + 1 + visible)
        return false;
    point.images.resize(size_t(visible));
    for (int i = 0; i < visible; ++i) {
        point.images[size_t(i)] = fields[columns.scalars + 1 + i].toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

bool ReadSparsePoints(const QString& path, std::vector<SparsePoint>& out, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QString("cannot read \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    qint64 count = -1;
    Columns columns;
    if (file.size() > kMaxFileBytes || !ParseHeader(file, count, columns, error)) {
        error = QString("\"%1\": %2").arg(path, error.isEmpty() ? "too large" : error);
        return false;
    }
    // The count must fit the file before anything is allocated.
    if (count > (file.size() - file.pos()) / kShortestPointBytes + 1) {
        error = QString("\"%1\" is shorter than its %2 points").arg(path).arg(count);
        return false;
    }
    out.resize(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        const QList<QByteArray> fields = file.readLine(kMaxLineBytes).simplified().split(' ');
        if (!ParsePoint(fields, columns, out[size_t(i)])) {
            error = QString("\"%1\": point %2 is malformed").arg(path).arg(i);
            return false;
        }
    }
    return true;
}

bool WriteSparsePoints(const QString& path, const std::vector<SparsePoint>& points, QString& error)
{
    return WriteTextFile(
        path,
        [&](QTextStream& stream) {
            stream.setRealNumberPrecision(9);
            stream << "ply\nformat ascii 1.0\nelement vertex " << qulonglong(points.size())
                   << "\nproperty float x\nproperty float y\nproperty float z\n"
                      "property float nx\nproperty float ny\nproperty float nz\n"
                      "property uchar red\nproperty uchar green\nproperty uchar blue\n"
                      "property list int int visibility\nend_header\n";
            for (const SparsePoint& p : points) {
                stream << p.position[0] << ' ' << p.position[1] << ' ' << p.position[2] << ' ' << p.normal[0] << ' '
                       << p.normal[1] << ' ' << p.normal[2] << ' ' << p.colour[0] << ' ' << p.colour[1] << ' '
                       << p.colour[2] << ' ' << int(p.images.size());
                for (int image : p.images)
                    stream << ' ' << image;
                stream << '\n';
            }
        },
        error);
}

} // namespace Kvl::Engine
