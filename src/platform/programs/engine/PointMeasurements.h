#pragma once

#include <QString>

#include <vector>

namespace Kvl::Engine {

// Where the points of a stitch result were found in the photos that see them:
// the image measurements that the bundle adjustment fits the cameras and
// points to. Kept beside the points as "<base name>.obs" (stitch.obs beside
// stitch.txt, pkfile.obs beside pkfile.ply), in the text format "KOBS 1": one
// line per point, in the points' order, of its measurement count and then
// <image id> <x> <y> (pixels) per measurement.
struct PointMeasurement {
    int image = 0;
    double x = 0, y = 0;
};
using PointMeasurements = std::vector<std::vector<PointMeasurement>>;

// The measurements file that belongs to the points in `pointsFile`.
QString MeasurementsPath(const QString& pointsFile);

// False with the line and reason for a file that is malformed, non-finite,
// beyond the budgets or not of `pointCount` points.
bool ReadMeasurements(const QString& path, size_t pointCount, PointMeasurements& out, QString& error);
// Written in place: the caller picks a temporary path.
bool WriteMeasurements(const QString& path, const PointMeasurements& measurements, QString& error);

} // namespace Kvl::Engine
