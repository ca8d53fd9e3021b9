/*
 * Reads and writes sparse points as ASCII PLY text, refusing a file at the first line that breaks
 * a rule. ReadSparsePoints first has ParseHeader work out the column of each known property, then
 * hands each following line to ParsePoint, which picks its values by those columns. The shared
 * Columns record lets properties come in another order or lets normals and colours be absent, as
 * long as the visibility list is last. Reasons travel up as text: the inner functions say what is
 * wrong, the outer ones add the line number and the path. WriteSparsePoints emits one fixed layout
 * that the reader accepts.
 */
#include "SparsePoints.h"

#include "TextOutput.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kvl::Engine {
namespace {

// The 2 is widened before the shift because 2 << 30 does not fit a 32-bit int.
constexpr qint64 kMaxFileBytes = qint64(2) << 30;
constexpr qint64 kMaxHeaderLineBytes = 4096;
// An int id takes at most 11 characters and a separator, so 100000 of them need about 1.2 million
// bytes, under the 2 MiB line limit below. Raise the two together.
constexpr int kMaxVisibility = 100000;
// A point line with the longest visibility list fits in this.
constexpr qint64 kMaxLineBytes = qint64(2) << 20;

// Indexed as [group][axis]. The group order (position, normal, colour) must match the pointer
// arrays in Assign and ParsePoint, and ParseNumber picks its range check by the group number.
const char* const kPropertyNames[3][3] = {{"x", "y", "z"}, {"nx", "ny", "nz"}, {"red", "green", "blue"}};

// Where each known property lies in a vertex line; -1 when absent.
struct Columns {
    int position[3] = {-1, -1, -1};
    int normal[3] = {-1, -1, -1};
    int colour[3] = {-1, -1, -1};
    // Counts every vertex property before the list, known or not, so it is also the index of the
    // visibility count in a split line.
    int scalars = 0;
    bool listLast = false;
};

// A name outside the table changes nothing, yet its column is still counted by the caller, so
// unknown properties are skipped without shifting the others. A repeated name takes the later
// column.
void Assign(Columns& columns, const QByteArray& name, int column)
{
    int* targets[3] = {columns.position, columns.normal, columns.colour};
    for (int group = 0; group < 3; ++group)
        for (int axis = 0; axis < 3; ++axis)
            if (name == kPropertyNames[group][axis])
                targets[group][axis] = column;
}

// What the header lacks to describe sparse points; empty when it lacks nothing.
QString MissingFromHeader(qint64 count, const Columns& columns)
{
    if (count < 0)
        return "the header has no vertex element";
    if (columns.position[0] < 0 || columns.position[1] < 0 || columns.position[2] < 0)
        return "the vertices lack one of the properties x, y and z";
    if (!columns.listLast)
        return "the vertices have no \"visibility\" list";
    return QString();
}

// Reads one line of at most `limit` bytes and its end; false when the line is
// longer. The line is read into `buffer`, kept from line to line: a buffer of
// the limit's size made for every line (as readLine(maxSize) does) costs more
// than the parsing. (readLine keeps one byte of its maximum for a terminating zero.)
bool ReadLine(QFile& file, qint64 limit, QByteArray& buffer, QByteArray& line)
{
    if (buffer.size() < limit + 2)
        buffer.resize(int(limit + 2));
    // Reads up to limit + 1 bytes: a full line plus its newline. At the end of the file or on a
    // read error the length is not positive and the line comes out empty, which still returns
    // true, so callers must test for an empty line themselves.
    const qint64 length = file.readLine(buffer.data(), limit + 2);
    line = QByteArray(buffer.constData(), int(std::max<qint64>(length, 0)));
    return line.size() <= limit || line.endsWith('\n');
}

// Expects count to be -1 on entry: a value of 0 or more means that a vertex element was already
// seen. On success the file stands at the first point and lines holds the number of header lines,
// end_header included.
bool ParseHeader(QFile& file, qint64& count, Columns& columns, qint64& lines, QString& error)
{
    const auto fail = [&](const QString& reason) {
        error = QString("line %1: %2").arg(lines).arg(reason);
        return false;
    };
    QByteArray buffer, line;
    lines = 1;
    if (!ReadLine(file, kMaxHeaderLineBytes, buffer, line) || line.trimmed() != "ply")
        return fail("not a PLY file (it does not begin with \"ply\")");
    lines = 2;
    if (!ReadLine(file, kMaxHeaderLineBytes, buffer, line) || line.trimmed() != "format ascii 1.0")
        return fail(QString("\"%1\" is not \"format ascii 1.0\"").arg(QString::fromLatin1(line.trimmed().left(64))));
    bool inVertex = false;
    while (!file.atEnd()) {
        ++lines;
        if (!ReadLine(file, kMaxHeaderLineBytes, buffer, line))
            return fail(QString("a header line longer than %1 bytes").arg(kMaxHeaderLineBytes));
        // value(i) gives an empty array past the end, so a line with too few words fails the
        // checks below instead of indexing out of range.
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.value(0) == "end_header") {
            const QString missing = MissingFromHeader(count, columns);
            return missing.isEmpty() || fail(missing);
        }
        if (words.value(0) == "element") {
            bool ok = false;
            const qint64 elements = words.value(2).toLongLong(&ok);
            if (!ok || elements < 0)
                return fail(QString("\"%1\" is not a count of elements").arg(QString::fromLatin1(words.value(2))));
            // Set anew by each element line, so the properties of another element, allowed only
            // with a count of 0, do not disturb the vertex columns.
            inVertex = words.value(1) == "vertex";
            if (inVertex && count >= 0)
                return fail("a second vertex element");
            if (inVertex)
                count = elements;
            else if (elements != 0)
                return fail(QString("%1 elements \"%2\": only vertices are expected")
                                .arg(elements)
                                .arg(QString::fromLatin1(words.value(1))));
        } else if (words.value(0) == "property" && inVertex) {
            // The list varies in length, so a property after it would have no fixed column.
            if (columns.listLast)
                return fail("the visibility list must come last");
            if (words.value(1) == "list") {
                if (words.value(4) != "visibility")
                    return fail(
                        QString("the list \"%1\" is not the visibility list").arg(QString::fromLatin1(words.value(4))));
                columns.listLast = true;
            } else {
                Assign(columns, words.value(2), columns.scalars++);
            }
        }
    }
    return fail("the header has no end_header line");
}

// Needs an empty reason on entry, since the result is judged by whether it is still empty. The
// column must already be known to lie within fields.
bool ParseNumber(const QList<QByteArray>& fields, int column, int group, int axis, double& value, QString& reason)
{
    const char* name = kPropertyNames[group][axis];
    bool ok = false;
    value = fields[column].toDouble(&ok);
    if (!ok)
        reason = QString("%1 \"%2\" is not a number").arg(name, QString::fromLatin1(fields[column].left(64)));
    else if (!std::isfinite(value))
        reason = QString("%1 is not finite").arg(name);
    else if (group < 2 && std::fabs(value) > std::numeric_limits<float>::max())
        reason = QString("%1 %2 is beyond the range of a float").arg(name).arg(value);
    else if (group == 2 && (value < 0 || value > 255))
        reason = QString("%1 %2 is outside 0 to 255").arg(name).arg(value);
    return reason.isEmpty();
}

// Example with 9 scalars: "1 2 3 0 0 1 255 0 0 2 4 7" has its count 2 at index 9 and its ids 4 and
// 7 at 10 and 11, so 9 + 1 + 2 = 12 fields are required.
bool ParsePoint(const QList<QByteArray>& fields, const Columns& columns, SparsePoint& point, QString& reason)
{
    const auto refuse = [&](const QString& why) {
        reason = why;
        return false;
    };
    // Guards the indexing below, for the scalar columns and for the visibility count. A blank line
    // splits into one empty field and is refused here.
    if (fields.size() < columns.scalars + 1)
        return refuse(QString("%1 values where at least %2 are expected").arg(fields.size()).arg(columns.scalars + 1));
    // Starts at zero, so a normal or colour that the header does not declare stays zero.
    double values[3][3] = {};
    const int* sources[3] = {columns.position, columns.normal, columns.colour};
    for (int group = 0; group < 3; ++group)
        for (int axis = 0; axis < 3; ++axis)
            if (sources[group][axis] >= 0
                && !ParseNumber(fields, sources[group][axis], group, axis, values[group][axis], reason))
                return false;
    // The conversions are in range because ParseNumber has checked the values. A fractional colour
    // is cut, so 127.9 becomes 127.
    for (int axis = 0; axis < 3; ++axis) {
        point.position[size_t(axis)] = float(values[0][axis]);
        point.normal[size_t(axis)] = float(values[1][axis]);
        point.colour[size_t(axis)] = int(values[2][axis]);
    }
    bool ok = false;
    const int visible = fields[columns.scalars].toInt(&ok);
    if (!ok || visible < 0 || visible > kMaxVisibility)
        return refuse(QString("the visibility count \"%1\" is not a number from 0 to %2")
                          .arg(QString::fromLatin1(fields[columns.scalars].left(64)))
                          .arg(kMaxVisibility));
    // Comes before the resize, so the list is allocated only when that many fields are really
    // there.
    if (fields.size() != columns.scalars + 1 + visible)
        return refuse(QString("the visibility list counts %1 images but %2 follow")
                          .arg(visible)
                          .arg(fields.size() - columns.scalars - 1));
    point.images.resize(size_t(visible));
    for (int i = 0; i < visible; ++i) {
        const QByteArray& field = fields[columns.scalars + 1 + i];
        point.images[size_t(i)] = field.toInt(&ok);
        if (!ok)
            return refuse(QString("image id \"%1\" is not a number").arg(QString::fromLatin1(field.left(64))));
    }
    return true;
}

} // namespace

bool ReadSparsePoints(const QString& path, std::vector<SparsePoint>& out, QString& error)
{
    // Cleared here and again in fail, so a false result leaves no partly read points behind.
    out.clear();
    const auto fail = [&](const QString& reason) {
        error = QString("\"%1\": %2").arg(path, reason);
        out.clear();
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail("cannot be read: " + file.errorString());
    if (file.size() > kMaxFileBytes)
        return fail(
            QString("%1 bytes is larger than the %2 bytes a points file may have").arg(file.size()).arg(kMaxFileBytes));
    qint64 count = -1;
    qint64 headerLines = 0;
    Columns columns;
    QString reason;
    if (!ParseHeader(file, count, columns, headerLines, reason))
        return fail(reason);
    // The count must fit the file before anything is allocated: a point is at
    // least its values and its visibility count, each a digit and a separator.
    const qint64 body = file.size() - file.pos();
    // With only x, y and z the shortest line is "1 2 3 0" and its newline, 8 bytes. The + 1 below
    // allows for a last line without a newline: two such points take 15 bytes, and 15 / 8 + 1 = 2
    // lets them pass.
    const qint64 shortestPoint = 2 * qint64(columns.scalars + 1);
    if (count > body / shortestPoint + 1)
        return fail(QString("%1 points cannot fit in the %2 bytes after the header").arg(count).arg(body));
    out.resize(size_t(count));
    QByteArray buffer, line;
    // Stops after count points, so whatever follows them in the file is not looked at. A count of
    // 0 succeeds with an empty result.
    for (qint64 i = 0; i < count; ++i) {
        const qint64 lineNumber = headerLines + 1 + i;
        if (!ReadLine(file, kMaxLineBytes, buffer, line))
            return fail(QString("line %1: point %2 is longer than %3 bytes").arg(lineNumber).arg(i).arg(kMaxLineBytes));
        // Only the end of the data or a failed read gives an empty line, as a blank line still
        // carries its newline.
        if (line.isEmpty())
            return fail(QString("the file ends after %1 of its %2 points").arg(i).arg(count));
        if (!ParsePoint(line.simplified().split(' '), columns, out[size_t(i)], reason))
            return fail(QString("line %1: point %2: %3").arg(lineNumber).arg(i).arg(reason));
    }
    return true;
}

bool WriteSparsePoints(const QString& path, const std::vector<SparsePoint>& points, QString& error)
{
    return WriteTextFile(
        path,
        [&](QTextStream& stream) {
            // Nine significant digits are enough for a float to read back as the same value.
            stream.setRealNumberPrecision(9);
            stream << "ply\nformat ascii 1.0\nelement vertex " << qulonglong(points.size())
                   << "\nproperty float x\nproperty float y\nproperty float z\n"
                      "property float nx\nproperty float ny\nproperty float nz\n"
                      "property uchar red\nproperty uchar green\nproperty uchar blue\n"
                      "property list int int visibility\nend_header\n";
            for (const SparsePoint& p : points) {
                // Values go out unchecked; ReadSparsePoints takes back only finite numbers,
                // colours from 0 to 255 and at most 100000 images per point.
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
