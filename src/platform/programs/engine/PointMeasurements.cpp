/*
 * Reads and writes the text file of per-point photo measurements that lies beside a points file.
 * After a "KOBS 1" heading, each non-blank line belongs to one point, in order, so the link to the
 * points rests on position alone. ReadMeasurements therefore insists on exactly the caller's point
 * count, and WriteMeasurements writes a line even for a point without measurements.
 */
#include "PointMeasurements.h"

#include "StitchFile.h"
#include "TextOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>

namespace Kvl::Engine {
namespace {

constexpr qint64 kMaxFileBytes = qint64(2) << 30;
// A line of the longest track (an id and two coordinates per photo) fits in this.
constexpr qint64 kMaxLineChars = qint64(8) << 20;
// Coordinates beyond this lie in no photo a stitch can hold.
constexpr double kMostCoordinate = 1e6;

// A line is a count followed by image, x and y for each measurement: "2 5 10.5 20 7 3 4" has 1 + 3
// * 2 = 7 fields. Surplus or absent fields are refused.
bool ParseLine(const QString& line, std::vector<PointMeasurement>& out)
{
    const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
    bool ok = !fields.isEmpty();
    const int count = ok ? fields[0].toInt(&ok) : 0;
    // The count is bounded before it is multiplied, so a huge number in the file can neither
    // overflow nor drive the resize below.
    if (!ok || count < 0 || count > kMaxTrackLength || fields.size() != 1 + 3 * count)
        return false;
    out.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        bool okImage = false, okX = false, okY = false;
        PointMeasurement& measurement = out[size_t(i)];
        measurement.image = fields[1 + 3 * i].toInt(&okImage);
        measurement.x = fields[2 + 3 * i].toDouble(&okX);
        measurement.y = fields[3 + 3 * i].toDouble(&okY);
        if (!okImage || !okX || !okY || !std::isfinite(measurement.x) || !std::isfinite(measurement.y)
            || std::abs(measurement.x) > kMostCoordinate || std::abs(measurement.y) > kMostCoordinate)
            return false;
    }
    return true;
}

} // namespace

// Only the last suffix is replaced: "a.b.ply" gives "a.b.obs" in the same folder.
QString MeasurementsPath(const QString& pointsFile)
{
    const QFileInfo info(pointsFile);
    return info.absolutePath() + "/" + info.completeBaseName() + ".obs";
}

// On failure `out` may hold the points read so far.
bool ReadMeasurements(const QString& path, size_t pointCount, PointMeasurements& out, QString& error)
{
    out.clear();
    QFile file(path);
    QTextStream stream;
    if (!OpenHeadedTextFile(file, stream, "KOBS 1", kMaxFileBytes, error))
        return false;
    for (int number = 2; !stream.atEnd(); ++number) {
        const QString line = stream.readLine(kMaxLineChars).trimmed();
        if (line.isEmpty())
            continue;
        // Checked before a point is added, so an overlong file is refused without growing `out`
        // past pointCount.
        if (out.size() >= pointCount) {
            error = QString("\"%1\" measures more than the %2 points beside it").arg(path).arg(pointCount);
            return false;
        }
        out.emplace_back();
        if (!ParseLine(line, out.back())) {
            error = QString("\"%1\" line %2 is malformed").arg(path).arg(number);
            return false;
        }
    }
    if (out.size() != pointCount) {
        error = QString("\"%1\" measures %2 points, not the %3 beside it").arg(path).arg(out.size()).arg(pointCount);
        return false;
    }
    return true;
}

bool WriteMeasurements(const QString& path, const PointMeasurements& measurements, QString& error)
{
    return WriteTextFile(
        path,
        [&](QTextStream& stream) {
            // Ten significant digits keep four decimals on a six-digit coordinate; the stream's
            // default of six would keep none.
            stream.setRealNumberPrecision(10);
            stream << "KOBS 1\n";
            for (const std::vector<PointMeasurement>& point : measurements) {
                // A point without measurements becomes "0", which reads back as an empty entry and
                // keeps later points in step.
                stream << int(point.size());
                for (const PointMeasurement& m : point)
                    stream << ' ' << m.image << ' ' << m.x << ' ' << m.y;
                stream << '\n';
            }
        },
        error);
}

} // namespace Kvl::Engine
