/*
 * Finds and runs the colmap program as a child process, and converts its three-file text model to
 * and from stitch structures. Reading goes through ReadModelLines, then a Parse function per kind
 * of line, each refusing bad fields with false, which ReadColmapModel turns into a message naming
 * the file. Cameras are read first, then images with their observations, then points. Writing goes
 * the other way and rebuilds each point's track from the observations of the images it writes, so
 * images have to be written before points. The functions share no state except the child's process
 * id, handed to SetStopChild while colmap runs.
 */
#include "Colmap.h"

#include "PendingOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

namespace Kvl::Engine {
namespace {

// 2 GiB, compared with the file's size before any line is read.
constexpr qint64 kMaxModelFileBytes = qint64(2) << 30;
constexpr qint64 kMaxLineChars = qint64(64) << 20;
constexpr int kKeptOutputLines = 20;

// Ends with the engine even when the engine is killed outright.
class ColmapProcess : public QProcess {
protected:
    // Runs in the child between fork and exec. The setting survives an ordinary exec, so the
    // kernel sends SIGTERM to colmap when the thread that started it ends.
    void setupChildProcess() override { ::prctl(PR_SET_PDEATHSIG, SIGTERM); }
};

// Reads `count` fields starting at `from` as doubles. `out` is emptied first, so callers can reuse
// one vector; after a false return it may hold the values before the bad one.
bool Finite(const QStringList& fields, int from, int count, std::vector<double>& out)
{
    out.clear();
    if (fields.size() < from + count)
        return false;
    for (int i = from; i < from + count; ++i) {
        bool ok = false;
        const double value = fields[i].toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return false;
        out.push_back(value);
    }
    return true;
}

// The lines of a model file, comments dropped but empty lines kept: an image's
// observation line is empty when it has none.
bool ReadModelLines(const QString& path, QStringList& lines, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QString("cannot read \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > kMaxModelFileBytes) {
        error = QString("\"%1\" is too large").arg(path);
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine(kMaxLineChars);
        if (!line.startsWith('#'))
            lines << line.trimmed();
    }
    // The last line may be an image's empty observation line, or a closing line feed.
    return true;
}

// Fields are id, model name, width, height, then the model's parameters. The exact field count is
// part of the match: 4 + 4 for SIMPLE_RADIAL, 4 + 3 for SIMPLE_PINHOLE, which is stored as a
// radial camera with k1 = 0.
bool ParseColmapCamera(const QStringList& f, StitchCamera& camera)
{
    std::vector<double> v;
    bool ok = f.size() >= 4;
    camera.id = ok ? f[0].toInt(&ok) : 0;
    if (!ok)
        return false;
    camera.width = f[2].toInt(&ok);
    if (!ok)
        return false;
    camera.height = f[3].toInt(&ok);
    if (!ok || camera.width <= 0 || camera.height <= 0)
        return false;
    if (f[1] == "SIMPLE_RADIAL" && f.size() == 8 && Finite(f, 4, 4, v))
        camera.focal = v[0], camera.cx = v[1], camera.cy = v[2], camera.k1 = v[3];
    else if (f[1] == "SIMPLE_PINHOLE" && f.size() == 7 && Finite(f, 4, 3, v))
        camera.focal = v[0], camera.cx = v[1], camera.cy = v[2], camera.k1 = 0;
    else
        return false;
    return camera.focal > 0;
}

// Needs the whole line besides its fields, because splitting at spaces loses the exact spacing
// inside the name.
bool ParseColmapImage(const QString& line, const QStringList& f, StitchImage& image)
{
    std::vector<double> v;
    bool ok = f.size() >= 10 && Finite(f, 1, 7, v);
    if (!ok)
        return false;
    image.id = f[0].toInt(&ok);
    if (!ok)
        return false;
    image.camera = f[8].toInt(&ok);
    if (!ok)
        return false;
    for (size_t i = 0; i < 4; ++i)
        image.rotation[i] = v[i];
    if (!IsRotation(image.rotation))
        return false;
    for (size_t i = 0; i < 3; ++i)
        image.translation[i] = v[4 + i];
    image.registered = true;
    // The name is the rest of the line: it may hold spaces.
    int at = 0;
    // Steps over the nine fields before the name, searching from the end of the previous one so
    // that repeated values are not matched twice. In "1 1 0 0 0 0 0 0 3 my photo.jpg" the search
    // ends just after the 3, leaving "my photo.jpg" once trimmed.
    for (int word = 0; word < 9; ++word)
        at = line.indexOf(f[word], at) + f[word].size();
    image.path = line.mid(at).trimmed();
    return !image.path.isEmpty();
}

// Appends one entry per x, y, point id triple. An empty list is valid and adds nothing. The id is
// held as a double, which is exact for whole numbers up to 2^53.
bool ParseObservations(const QStringList& f, std::vector<std::array<double, 3>>& out)
{
    if (f.size() % 3 != 0)
        return false;
    std::vector<double> v;
    for (int i = 0; i < f.size(); i += 3) {
        if (!Finite(f, i, 3, v))
            return false;
        out.push_back({v[0], v[1], v[2]});
    }
    return true;
}

bool ParseColmapPoint(const QStringList& f, long long& id, StitchPoint& point)
{
    std::vector<double> v;
    // Eight fixed fields (id, position, colour, error), then pairs of image id and observation
    // index. A line of 12 fields has (12 - 8) / 2 = 2 pairs; one of 11 is refused.
    bool ok = f.size() >= 8 && (f.size() - 8) % 2 == 0 && (f.size() - 8) / 2 <= kMaxTrackLength && Finite(f, 1, 7, v);
    if (!ok)
        return false;
    id = f[0].toLongLong(&ok);
    if (!ok)
        return false;
    for (size_t i = 0; i < 3; ++i) {
        point.position[i] = v[i];
        if (v[3 + i] < 0 || v[3 + i] > 255)
            return false;
        point.colour[i] = int(v[3 + i]);
    }
    point.error = v[6];
    // Steps by two to take the image id of each pair and pass over the observation index.
    for (int i = 8; i < f.size(); i += 2) {
        const int image = f[i].toInt(&ok);
        if (!ok)
            return false;
        point.images.push_back(image);
    }
    // One image sees a point once in the stitch result.
    std::sort(point.images.begin(), point.images.end());
    // unique removes adjacent repeats only, so it relies on the sort: 7 3 7 becomes 3 7 7, then 3
    // 7.
    point.images.erase(std::unique(point.images.begin(), point.images.end()), point.images.end());
    return true;
}

QString Malformed(const QString& path, int line)
{
    return QString("\"%1\" line %2 is malformed").arg(path).arg(line + 1);
}

} // namespace

QString FindColmap()
{
    const QString configured = qEnvironmentVariable("KVL_COLMAP");
    // A configured path that is not executable gives an empty result; it does not fall back to
    // PATH.
    if (!configured.isEmpty())
        return QFileInfo(configured).isExecutable() ? configured : QString();
    return QStandardPaths::findExecutable("colmap");
}

bool RunColmap(const EngineRun& run, const QString& colmap, const QString& command, const QStringList& arguments,
               QString& error)
{
    ColmapProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    // Joins stderr to stdout, so the log requested below arrives through the same reads as the
    // normal output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    run.Progress(QString("colmap %1").arg(command));
    // Its log goes with the rest of its output instead of into files of its
    // own in the temporary folder, which nothing would remove.
    process.start(colmap, QStringList{command} + arguments + QStringList{"--log_to_stderr", "1"});
    if (!process.waitForStarted(-1)) {
        error = QString("cannot start \"%1\": %2").arg(colmap, process.errorString());
        return false;
    }
    SetStopChild(long(process.processId()));
    QStringList lastLines;
    // Takes complete lines only; a partial line stays buffered until its line feed arrives.
    auto forward = [&] {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine();
            std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
            lastLines << QString::fromUtf8(line).trimmed();
            if (lastLines.size() > kKeptOutputLines)
                lastLines.removeFirst();
        }
        std::fflush(stdout);
    };
    while (process.state() != QProcess::NotRunning) {
        // Wakes on new output or after half a second, so the state is checked again even while
        // colmap is silent.
        process.waitForReadyRead(500);
        forward();
    }
    // Cleared once the child is gone, since the system may give its process id to another process.
    SetStopChild(0);
    // Output can still be buffered after the exit: first the whole lines, then whatever is left
    // without a line feed.
    forward();
    const QByteArray rest = process.readAll();
    std::fwrite(rest.constData(), 1, size_t(rest.size()), stdout);
    // The exit code means something only after a normal exit, so the status is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QString("colmap %1 failed (exit %2)%3")
                    .arg(command)
                    .arg(process.exitStatus() == QProcess::NormalExit ? QString::number(process.exitCode())
                                                                      : QString("crash"))
                    .arg(lastLines.isEmpty() ? QString() : ": " + lastLines.last());
        return false;
    }
    return true;
}

// Adds to `out` without clearing it, so pass an empty model. After a false return it may be partly
// filled.
bool ReadColmapModel(const QString& folder, ColmapModel& out, QString& error)
{
    const QString camerasPath = folder + "/cameras.txt";
    const QString imagesPath = folder + "/images.txt";
    const QString pointsPath = folder + "/points3D.txt";
    QStringList lines;
    if (!ReadModelLines(camerasPath, lines, error))
        return false;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        out.scene.cameras.emplace_back();
        if (!ParseColmapCamera(lines[i].split(' ', Qt::SkipEmptyParts), out.scene.cameras.back())) {
            error = Malformed(camerasPath, i) + " (or not a SIMPLE_RADIAL camera)";
            return false;
        }
    }
    // ReadModelLines appends, so the previous file's lines have to go first.
    lines.clear();
    if (!ReadModelLines(imagesPath, lines, error))
        return false;
    // Two lines per image: the pose, then the observations (maybe empty).
    for (int i = 0; i < lines.size(); ++i) {
        // Blank lines are skipped only where a pose is expected; the one after a pose is its
        // observation line.
        if (lines[i].isEmpty())
            continue;
        StitchImage image;
        std::vector<std::array<double, 3>> observations;
        if (!ParseColmapImage(lines[i], lines[i].split(' ', Qt::SkipEmptyParts), image)
            || (i + 1 < lines.size()
                && !ParseObservations(lines[i + 1].split(' ', Qt::SkipEmptyParts), observations))) {
            error = Malformed(imagesPath, i);
            return false;
        }
        // Steps past the observation line, which would otherwise be parsed as the next pose.
        ++i;
        out.scene.images.push_back(image);
        out.observations.push_back(std::move(observations));
    }
    lines.clear();
    if (!ReadModelLines(pointsPath, lines, error))
        return false;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        long long id = 0;
        StitchPoint point;
        if (!ParseColmapPoint(lines[i].split(' ', Qt::SkipEmptyParts), id, point)) {
            error = Malformed(pointsPath, i);
            return false;
        }
        // Taken before the push, when the size equals the index the new point will get.
        out.pointIndex[id] = out.scene.points.size();
        out.scene.points.push_back(std::move(point));
    }
    return true;
}

bool WriteColmapModel(const QString& folder, const StitchScene& scene,
                      const std::vector<std::vector<std::array<double, 3>>>& observations, QString& error)
{
    QFile cameras(folder + "/cameras.txt"), images(folder + "/images.txt"), points(folder + "/points3D.txt");
    for (QFile* file : {&cameras, &images, &points}) {
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            error = QString("cannot write \"%1\": %2").arg(file->fileName(), file->errorString());
            return false;
        }
    }
    QTextStream cameraStream(&cameras), imageStream(&images), pointStream(&points);
    for (QTextStream* stream : {&cameraStream, &imageStream, &pointStream}) {
        stream->setCodec("UTF-8");
        // 17 significant digits let a double be read back to the same value.
        stream->setRealNumberPrecision(17);
    }
    for (const StitchCamera& c : scene.cameras)
        cameraStream << c.id << " SIMPLE_RADIAL " << c.width << ' ' << c.height << ' ' << c.focal << ' ' << c.cx << ' '
                     << c.cy << ' ' << c.k1 << '\n';
    // Per point, its track as (image id, observation index).
    std::vector<std::vector<std::pair<int, size_t>>> tracks(scene.points.size());
    // `observations` needs an entry for every image, registered or not, as both are indexed by i.
    for (size_t i = 0; i < scene.images.size(); ++i) {
        const StitchImage& image = scene.images[i];
        // An image without observations gives the adjuster nothing to hold it by.
        if (!image.registered || observations[i].empty())
            continue;
        imageStream << image.id;
        for (double q : image.rotation)
            imageStream << ' ' << q;
        for (double t : image.translation)
            imageStream << ' ' << t;
        // Writes a name made from the id, such as "image7", in place of the image's path.
        imageStream << ' ' << image.camera << " image" << image.id << '\n';
        const auto& seen = observations[i];
        for (size_t k = 0; k < seen.size(); ++k) {
            imageStream << (k ? " " : "") << seen[k][0] << ' ' << seen[k][1] << ' ' << (long long)seen[k][2];
            // Point ids start at 1, so id 5 is tracks[4]. Each id has to lie between 1 and the
            // number of points. k is the observation's position on the line just written, which
            // the track refers to.
            tracks[size_t(seen[k][2]) - 1].push_back({image.id, k});
        }
        imageStream << '\n';
    }
    for (size_t p = 0; p < scene.points.size(); ++p) {
        // Points seen by no written image are left out and the others keep their ids: with the
        // second of three unseen, ids 1 and 3 are written.
        if (tracks[p].empty())
            continue;
        const StitchPoint& point = scene.points[p];
        pointStream << p + 1 << ' ' << point.position[0] << ' ' << point.position[1] << ' ' << point.position[2] << ' '
                    << point.colour[0] << ' ' << point.colour[1] << ' ' << point.colour[2] << ' ' << point.error;
        for (const auto& [image, index] : tracks[p])
            pointStream << ' ' << image << ' ' << index;
        pointStream << '\n';
    }
    for (QTextStream* stream : {&cameraStream, &imageStream, &pointStream}) {
        // The streams buffer their text, so a write error may show in the status only after the
        // flush.
        stream->flush();
        if (stream->status() != QTextStream::Ok) {
            error = QString("cannot write the colmap model in \"%1\"").arg(folder);
            return false;
        }
    }
    return true;
}

} // namespace Kvl::Engine
