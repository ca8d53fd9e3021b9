/*
 * Turns a stitch result into a flat list of posed cameras and reads the small text files that go
 * with it, a box and a list of photo pairs. ReadStereoCameras comes first, because ReadPairsFile
 * checks each id against its list through FindCamera. Each camera carries its own intrinsics, pose
 * and photo path, so projecting and visibility tests need nothing from the stitch scene. The
 * readers return false with a reason at the first bad entry.
 */
#include "StereoCameras.h"

#include "EngineArguments.h"

#include <Eigen/Geometry>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace Kvl::Engine {
namespace {

// Text inputs are small: a box is one line, a pair list a few lines per photo.
constexpr qint64 kMaxBoxBytes = 4096;
constexpr qint64 kMaxPairsBytes = qint64(16) << 20;
constexpr int kMaxPairs = kMaxStitchImages * 64;

// The read is capped as well as the size check, so a file that grows in between still yields at
// most budget bytes.
bool ReadSmallText(const QString& path, qint64 budget, QByteArray& out, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QString("cannot read \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > budget) {
        error = QString("\"%1\" is larger than %2 bytes").arg(path).arg(budget);
        return false;
    }
    out = file.read(budget);
    return true;
}

StereoCamera FromStitch(const StitchImage& image, const StitchCamera& camera, const QDir& folder)
{
    StereoCamera out;
    out.id = image.id;
    out.width = camera.width;
    out.height = camera.height;
    out.focal = camera.focal;
    out.cx = camera.cx;
    out.cy = camera.cy;
    out.k1 = camera.k1;
    const auto& q = image.rotation;
    // Eigen's constructor takes w first, so q[0] is the scalar part. Normalising makes the matrix
    // a pure rotation, which the transpose used as its inverse below depends on.
    out.rotation = Eigen::Quaterniond(q[0], q[1], q[2], q[3]).normalized().toRotationMatrix();
    out.translation = {image.translation[0], image.translation[1], image.translation[2]};
    // Solves R x + t = 0 for x. With no rotation and t = (0, 0, 5) the centre is (0, 0, -5).
    out.centre = -out.rotation.transpose() * out.translation;
    const QString path = NormalisedPath(image.path);
    out.path = QDir::isAbsolutePath(path) ? path : QDir::cleanPath(folder.absoluteFilePath(path));
    return out;
}

} // namespace

// Divides by the depth without testing it, so the pixel means something only when depth comes back
// positive. With focal 1000, cx 500 and a local point (1, 0, 4), x is 1000 * 1 / 4 + 500 = 750.
Eigen::Vector2d StereoCamera::Project(const Eigen::Vector3d& world, double& depth) const
{
    const Eigen::Vector3d local = rotation * world + translation;
    depth = local.z();
    return {focal * local.x() / local.z() + cx, focal * local.y() / local.z() + cy};
}

bool StereoCamera::Sees(const Eigen::Vector3d& world) const
{
    double depth = 0;
    const Eigen::Vector2d pixel = Project(world, depth);
    // The depth test is needed because a point behind the camera, such as local (-1, 0, -4), lands
    // on the same pixel as (1, 0, 4). The upper bounds are exclusive: a width of 800 takes x from
    // 0 to just below 800.
    return depth > 0 && pixel.x() >= 0 && pixel.y() >= 0 && pixel.x() < width && pixel.y() < height;
}

bool Box::Contains(const Eigen::Vector3d& p) const
{
    // Both bounds are inclusive, so a box with no thickness still contains the points lying on it.
    return (p.array() >= low.array()).all() && (p.array() <= high.array()).all();
}

// Use out only when this returns true: a failure part way leaves the cameras converted so far.
bool ReadStereoCameras(const QString& path, std::vector<StereoCamera>& out, QString& error)
{
    StitchScene scene;
    if (!ReadStitchFile(path, scene, error))
        return false;
    const QDir folder = QFileInfo(path).absoluteDir();
    out.clear();
    for (const StitchImage& image : scene.images) {
        if (!image.registered)
            continue;
        const StitchCamera* camera = nullptr;
        // Runs through all cameras, so the last one wins if an id repeats.
        for (const StitchCamera& candidate : scene.cameras)
            if (candidate.id == image.camera)
                camera = &candidate;
        // Written as !(focal > 0) so that a NaN focal is refused too.
        if (!camera || camera->width <= 0 || camera->height <= 0 || !(camera->focal > 0)) {
            error = QString("\"%1\": image %2 has no usable camera").arg(path).arg(image.id);
            return false;
        }
        out.push_back(FromStitch(image, *camera, folder));
    }
    return true;
}

// The pointer refers into the given vector and holds only until that vector is changed.
const StereoCamera* FindCamera(const std::vector<StereoCamera>& cameras, int id)
{
    for (const StereoCamera& camera : cameras)
        if (camera.id == id)
            return &camera;
    return nullptr;
}

bool ReadBoxFile(const QString& path, Box& out, QString& error)
{
    QByteArray text;
    if (!ReadSmallText(path, kMaxBoxBytes, text, error))
        return false;
    const QList<QByteArray> fields = text.simplified().split(' ');
    double values[6] = {};
    bool ok = fields.size() == 6;
    for (int i = 0; ok && i < 6; ++i) {
        values[i] = fields[i].toDouble(&ok);
        ok = ok && std::isfinite(values[i]);
    }
    // Equal low and high pass, so a flat box is accepted. "0 0 0 2 1 1" gives low (0, 0, 0) and
    // high (2, 1, 1).
    for (int axis = 0; ok && axis < 3; ++axis)
        ok = values[axis] <= values[axis + 3];
    if (!ok) {
        error = QString("\"%1\" holds no box (six finite numbers, low before high)").arg(path);
        return false;
    }
    out.low = {values[0], values[1], values[2]};
    out.high = {values[3], values[4], values[5]};
    return true;
}

bool ReadPairsFile(const QString& path, const std::vector<StereoCamera>& cameras, std::vector<std::pair<int, int>>& out,
                   QString& error)
{
    QByteArray text;
    if (!ReadSmallText(path, kMaxPairsBytes, text, error))
        return false;
    out.clear();
    int lineNumber = 0;
    for (const QByteArray& line : text.split('\n')) {
        // Counted before blank lines are skipped, so the number in a message matches the file.
        ++lineNumber;
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (line.trimmed().isEmpty())
            continue;
        bool okFirst = false, okSecond = false;
        const int first = fields.value(0).toInt(&okFirst);
        // With any other number of fields okSecond stays false, which refuses the line below.
        const int second = fields.size() == 2 ? fields[1].toInt(&okSecond) : 0;
        if (!okFirst || !okSecond || first == second || !FindCamera(cameras, first) || !FindCamera(cameras, second)) {
            error = QString("\"%1\" line %2: not a pair of two registered photos").arg(path).arg(lineNumber);
            return false;
        }
        if (int(out.size()) >= kMaxPairs) {
            error = QString("\"%1\" lists more than %2 pairs").arg(path).arg(kMaxPairs);
            return false;
        }
        // Pairs keep their order and repeats stay: "3 5" and "5 3" become two entries.
        out.emplace_back(first, second);
    }
    return true;
}

bool CheckOutputFolder(const QString& output, QString& error)
{
    // A bare file name resolves against the working folder, so that folder is the one checked.
    const QString folder = QFileInfo(output).absolutePath();
    if (QFileInfo(folder).isDir() && QFileInfo(folder).isWritable())
        return true;
    error = QString("cannot write \"%1\": the folder \"%2\" is missing or not writable").arg(output, folder);
    return false;
}

} // namespace Kvl::Engine
