/*
 * Reads and writes weighted points with normals as one raw block behind a 32-bit count. The struct
 * in memory is the record on disk, so nothing is converted and the machine must be little-endian,
 * as the format is. Reading checks the size before allocating and the values afterwards; writing
 * does not look at the values.
 */
#include "OrientedPoints.h"

#include <QFile>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Kvl::Engine {
namespace {

// 28 bytes, so a file of 3 points must be exactly 4 + 3 * 28 = 88 bytes long.
constexpr size_t kRecordBytes = 7 * sizeof(float);
static_assert(sizeof(OrientedPoint) == kRecordBytes, "records are read as they lie");

// Checks only for NaN and infinity; zero normals and negative weights pass.
bool Finite(const OrientedPoint& point)
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(point.position[i]) || !std::isfinite(point.normal[i]))
            return false;
    return std::isfinite(point.weight);
}

} // namespace

bool ReadOrientedPoints(const QString& path, std::vector<OrientedPoint>& out, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QString("cannot read \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    uint32_t count = 0;
    // Success also proves that the file has the 4 bytes subtracted from its size below, so that
    // difference cannot wrap.
    if (file.read(reinterpret_cast<char*>(&count), sizeof count) != qint64(sizeof count)) {
        error = QString("\"%1\" has no point count").arg(path);
        return false;
    }
    // The count must fit the file before anything is allocated.
    if (uint64_t(count) * kRecordBytes != uint64_t(file.size()) - sizeof count) {
        error = QString("\"%1\" holds %2 bytes, not %3 points").arg(path).arg(file.size()).arg(count);
        return false;
    }
    // From here on `out` is overwritten even if reading fails later, so callers must go by the
    // result.
    out.resize(count);
    if (file.read(reinterpret_cast<char*>(out.data()), qint64(count * kRecordBytes)) != qint64(count * kRecordBytes)) {
        error = QString("cannot read the points of \"%1\"").arg(path);
        return false;
    }
    for (const OrientedPoint& point : out) {
        if (!Finite(point)) {
            error = QString("\"%1\" holds a point that is not finite").arg(path);
            return false;
        }
    }
    return true;
}

bool WriteOrientedPoints(const QString& path, const std::vector<OrientedPoint>& points, QString& error)
{
    QFile file(path);
    const uint32_t count = uint32_t(points.size());
    const qint64 bytes = qint64(points.size() * kRecordBytes);
    // QFile buffers its writes, so a full disk may show only at the flush. A failure can leave a
    // partial file at `path`; an empty list gives just the 4-byte count.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(&count), sizeof count) != qint64(sizeof count)
        || file.write(reinterpret_cast<const char*>(points.data()), bytes) != bytes || !file.flush()) {
        error = QString("cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace Kvl::Engine
