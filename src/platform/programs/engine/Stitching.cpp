// Z10A1: stitching. colmap finds and matches features in the listed photos
// and maps them; its text model becomes stitch.txt, stats.txt and the scene
// description stitch.pxi.

#include "Colmap.h"
#include "EngineSteps.h"
#include "ParallelFor.h"
#include "PendingOutput.h"
#include "PointMeasurements.h"
#include "SceneDescription.h"
#include "StitchPairs.h"
#include "TextOutput.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace Kvl::Engine {
namespace {

constexpr int kMinPhotos = 3;
constexpr int kMaxPhotos = 250;
constexpr qint64 kMaxPathChars = 4096;
constexpr qint64 kMaxListBytes = (kMaxPhotos + 1) * (kMaxPathChars + 2);

bool HasControlCharacters(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20)
            return true;
    return false;
}

// The photos of the list, '\' read as '/'. False with the exit code's reason
// for a list that is missing, too long or too short, or names a photo that
// cannot be read.
bool ReadPhotoList(const QString& path, QStringList& photos, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QString("cannot read the photo list \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > kMaxListBytes) {
        error = QString("the photo list \"%1\" names more than %2 photos").arg(path).arg(kMaxPhotos);
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine(kMaxPathChars).trimmed();
        if (line.isEmpty())
            continue;
        if (HasControlCharacters(line)) {
            error = QString("the photo list \"%1\" holds an unreadable line").arg(path);
            return false;
        }
        photos << NormalisedPath(line);
    }
    if (photos.size() > kMaxPhotos) {
        error = QString("%1 photos listed, at most %2 can be stitched").arg(photos.size()).arg(kMaxPhotos);
        return false;
    }
    if (photos.size() < kMinPhotos) {
        error = QString("%1 photos listed, at least %2 are needed").arg(photos.size()).arg(kMinPhotos);
        return false;
    }
    for (const QString& photo : photos) {
        QFile readable(photo);
        // A listed pipe or device would block the open or never end.
        if (!QFileInfo(photo).isFile() || !readable.open(QIODevice::ReadOnly) || readable.size() == 0) {
            error = QString("cannot read the photo \"%1\"").arg(photo);
            return false;
        }
    }
    return true;
}

// colmap sees the photos under names of our own in one folder, so that photos
// from several folders, or with the same file name, stay apart. Blanks become
// underscores: colmap's pair list separates the names by a blank.
QString LinkName(int index, const QString& photo)
{
    QString name = QFileInfo(photo).fileName();
    for (QChar& c : name)
        if (c.isSpace())
            c = '_';
    return QString("%1_%2").arg(index, 4, 10, QChar('0')).arg(name);
}

bool LinkPhotos(const QStringList& photos, const QString& folder, QString& error)
{
    if (!QDir().mkpath(folder)) {
        error = QString("cannot make \"%1\"").arg(folder);
        return false;
    }
    for (int i = 0; i < photos.size(); ++i) {
        if (!QFile::link(QFileInfo(photos[i]).absoluteFilePath(), folder + "/" + LinkName(i, photos[i]))) {
            error = QString("cannot link the photo \"%1\"").arg(photos[i]);
            return false;
        }
    }
    return true;
}

// colmap may map the photos into several unconnected models; all of them,
// the one with the most registered photos first.
bool ReadModels(const EngineRun& run, const QString& colmap, const QString& sparse, std::vector<ColmapModel>& models,
                QString& error)
{
    models.clear();
    const QStringList folders = QDir(sparse).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        const QString text = sparse + "-text/" + folder;
        ColmapModel read;
        if (!QDir().mkpath(text)
            || !RunColmap(run, colmap, "model_converter",
                          {"--input_path", sparse + "/" + folder, "--output_path", text, "--output_type", "TXT"}, error)
            || !ReadColmapModel(text, read, error))
            return false;
        models.push_back(std::move(read));
    }
    std::stable_sort(models.begin(), models.end(), [](const ColmapModel& a, const ColmapModel& b) {
        return a.scene.images.size() > b.scene.images.size();
    });
    return true;
}

size_t RegisteredCount(const std::vector<ColmapModel>& models)
{
    return models.empty() ? 0 : models.front().scene.images.size();
}

// The stitch groups file beside a stitch file: "stitch.groups".
QString StitchGroupsPath(const QString& stitchFile)
{
    const QFileInfo info(stitchFile);
    return info.absolutePath() + "/" + info.completeBaseName() + ".groups";
}

// The stitch result in list order: image ids are list positions plus one,
// unregistered photos have camera 0. `measurements` gets, per kept point,
// where the registered photos found it.
StitchScene StitchResult(const QStringList& photos, const ColmapModel& model, PointMeasurements& measurements)
{
    std::map<QString, int> indexOfLink;
    for (int i = 0; i < photos.size(); ++i)
        indexOfLink[LinkName(i, photos[i])] = i;
    StitchScene scene;
    scene.cameras = model.scene.cameras;
    scene.images.resize(size_t(photos.size()));
    for (int i = 0; i < photos.size(); ++i) {
        scene.images[size_t(i)].id = i + 1;
        scene.images[size_t(i)].camera = 0;
        scene.images[size_t(i)].path = photos[i];
    }
    std::map<int, int> idOfColmapImage;
    // Per colmap point index, its measurements in the stitch's image ids.
    PointMeasurements found(model.scene.points.size());
    for (size_t r = 0; r < model.scene.images.size(); ++r) {
        const StitchImage& registered = model.scene.images[r];
        const auto link = indexOfLink.find(registered.path);
        if (link == indexOfLink.end())
            continue;
        StitchImage& image = scene.images[size_t(link->second)];
        image.camera = registered.camera;
        image.rotation = registered.rotation;
        image.translation = registered.translation;
        image.registered = true;
        idOfColmapImage[registered.id] = image.id;
        if (r >= model.observations.size())
            continue;
        for (const auto& [x, y, pointId] : model.observations[r]) {
            const auto point = model.pointIndex.find((long long)pointId);
            if (pointId < 0 || point == model.pointIndex.end())
                continue;
            std::vector<PointMeasurement>& seen = found[point->second];
            // One measurement per photo, as the track lists each photo once.
            if (std::none_of(seen.begin(), seen.end(), [&](auto& m) { return m.image == image.id; }))
                seen.push_back({image.id, x, y});
        }
    }
    measurements.clear();
    for (size_t p = 0; p < model.scene.points.size(); ++p) {
        StitchPoint point = model.scene.points[p];
        std::vector<int> images;
        for (int colmapId : point.images)
            if (const auto id = idOfColmapImage.find(colmapId); id != idOfColmapImage.end())
                images.push_back(id->second);
        point.images = std::move(images);
        if (point.images.empty())
            continue;
        scene.points.push_back(std::move(point));
        measurements.push_back(std::move(found[p]));
    }
    return scene;
}

bool WriteStats(const QString& path, const StitchScene& scene, double seconds, QString& error)
{
    int registered = 0;
    for (const StitchImage& image : scene.images)
        registered += image.registered ? 1 : 0;
    double errorSum = 0;
    for (const StitchPoint& point : scene.points)
        errorSum += point.error;
    return WriteTextFile(
        path,
        [&](QTextStream& stream) {
            stream << "photos " << scene.images.size() << '\n'
                   << "registered " << registered << '\n'
                   << "points " << scene.points.size() << '\n'
                   << "reprojection_error " << (scene.points.empty() ? 0.0 : errorSum / double(scene.points.size()))
                   << '\n'
                   << "seconds " << seconds << '\n';
        },
        error);
}

// The photos' sizes as their headers give them (nothing is decoded).
std::vector<QSize> PhotoSizes(const QStringList& photos)
{
    std::vector<QSize> sizes;
    for (const QString& photo : photos)
        sizes.push_back(QImageReader(photo).size());
    return sizes;
}

// Photos of one size are taken as one camera's: a focal length and distortion
// shared by all of them is held by every photo, where one per photo drifts
// (a ring of photos without metadata bends into a wrong shape).
bool OfOneSize(const std::vector<QSize>& sizes)
{
    QSize first;
    for (const QSize& size : sizes) {
        if (!size.isValid() || (first.isValid() && size != first))
            return false;
        first = size;
    }
    return first.isValid();
}

// Feature extraction holds, per thread, the scale space of one photo: about
// 17 float images of the size it works at (twice the photo's when it
// upsamples it first), besides the decoded photo. At 12 megapixels and a
// thread per core that exceeded the machine, and upsampled at 2400 pixels on
// six threads it came to 7 GB. Photos are read at most kLargestSiftSide
// large; only photos at most kUpsampledSide large are upsampled (a larger
// photo's own finest octave holds features enough, and four times fewer
// pixels), and the threads are as many as kSiftMemory holds.
constexpr int kLargestSiftSide = 2400;
constexpr int kUpsampledSide = 1600;
constexpr double kSiftMemory = 3.0 * (1 << 30);
constexpr double kScaleSpaceBytesPerPixel = 17 * 4;
constexpr double kDecodedBytesPerPixel = 8; // the photo's colours and its grey copy

// Matching a pair costs the product of their feature counts. The features per
// photo fall as one over the square root of the photo count (at 64 photos
// 4096 each; never more than colmap's own 8192): where every pair is matched
// the matching time then grows with the count, not its square, and beyond,
// where the pairs a photo are bounded, the mapper's problem stays small.
constexpr double kFeaturesAt64Photos = 4096;
constexpr int kMostFeatures = 8192;

int FeaturesPerPhoto(int photos)
{
    return int(std::min(double(kMostFeatures), kFeaturesAt64Photos * std::sqrt(64.0 / std::max(photos, 1))));
}

struct SiftPlan {
    bool upsample = true;
    int threads = 1;
};

SiftPlan PlanSift(const std::vector<QSize>& sizes)
{
    double largestPixels = 0, largestWorkingPixels = 0;
    int largestSide = 0;
    for (const QSize& size : sizes) {
        if (!size.isValid())
            continue;
        largestPixels = std::max(largestPixels, double(size.width()) * size.height());
        const int side = std::max(size.width(), size.height());
        largestSide = std::max(largestSide, side);
        const double scale = std::min(1.0, double(kLargestSiftSide) / side);
        largestWorkingPixels = std::max(largestWorkingPixels, double(size.width()) * size.height() * scale * scale);
    }
    SiftPlan plan;
    plan.upsample = largestSide <= kUpsampledSide;
    const double perThread = kScaleSpaceBytesPerPixel * largestWorkingPixels * (plan.upsample ? 4 : 1)
                             + kDecodedBytesPerPixel * largestPixels;
    const int fitting = perThread > 0 ? int(kSiftMemory / perThread) : QThread::idealThreadCount();
    plan.threads = std::clamp(std::min(QThread::idealThreadCount(), fitting), 1, QThread::idealThreadCount());
    return plan;
}

// Up to this many photos every pair is matched. Beyond, each photo is matched
// with at most kPartnersPerPhoto others: the photos next to it in the list
// and those that look most alike, so that matching grows with the count (32
// rendered photos of 800 x 600: 158 pairs matched in 4.3 s against all 496 in
// 23 s, every photo registered either way).
constexpr int kExhaustiveUpTo = 24;
constexpr int kPartnersPerPhoto = 12;
constexpr int kSequenceNeighbours = 2;

// The mapper adjusts the whole model again each time it has grown by 40 %
// (colmap's default: 10 %), with fewer iterations and refinements: the
// mapper's own last adjustment, and the adjustment step after the stitch,
// refine the finished model in full. Mapping 32 photos took 4.5 s instead of 6.8 s.
// With the model adjusted less often a photo that sees it early may fail to be
// placed a few times over; it is tried twice as often as colmap's default
// before it is left out (a photo of a ring of 32 was left out now and then).
QStringList MapperOptions()
{
    return {"--Mapper.ba_global_images_ratio",
            "1.4",
            "--Mapper.ba_global_points_ratio",
            "1.4",
            "--Mapper.ba_global_max_num_iterations",
            "25",
            "--Mapper.ba_global_max_refinements",
            "2",
            "--Mapper.max_reg_trials",
            "6"};
}

// colmap's matching and mapping threads: one per core.
int ColmapThreads()
{
    return std::max(QThread::idealThreadCount(), 1);
}

// The pair list colmap's importer reads: "<name> <name>" a line.
bool WritePairList(const QString& path, const QStringList& photos, const std::vector<std::pair<int, int>>& pairs,
                   QString& error)
{
    return WriteTextFile(
        path,
        [&](QTextStream& stream) {
            for (const auto& [a, b] : pairs)
                stream << LinkName(a, photos[a]) << ' ' << LinkName(b, photos[b]) << '\n';
        },
        error);
}

// Matches every pair of photos, or the bounded pairs beyond kExhaustiveUpTo photos.
bool Match(const EngineRun& run, const QString& colmap, const QStringList& photos, const QString& database,
           const QString& root, QString& error)
{
    const QStringList common = {"--database_path",
                                database,
                                "--SiftMatching.use_gpu",
                                "0",
                                "--SiftMatching.num_threads",
                                QString::number(ColmapThreads())};
    if (photos.size() <= kExhaustiveUpTo)
        return RunColmap(run, colmap, "exhaustive_matcher", common, error);
    std::vector<PhotoSignature> signatures(size_t(photos.size()));
    ParallelFor(signatures.size(), [&](size_t i) { signatures[i] = SignatureOfPhoto(photos[int(i)]); });
    // colmap reads formats of its own: such a photo is matched with its neighbours in the list, and with
    // the others only where they have partners to spare.
    for (size_t i = 0; i < signatures.size(); ++i)
        if (signatures[i].empty())
            run.Progress(QString("the photo \"%1\" could not be decoded to choose its pairs").arg(photos[int(i)]));
    const std::vector<std::pair<int, int>> pairs =
        SelectStitchPairs(signatures, kPartnersPerPhoto, kSequenceNeighbours);
    run.Progress(QString("matching %1 pairs of photos, at most %2 a photo").arg(pairs.size()).arg(kPartnersPerPhoto));
    const QString list = root + "/pairs.txt";
    return WritePairList(list, photos, pairs, error)
           && RunColmap(run, colmap, "matches_importer",
                        QStringList(common) << "--match_list_path" << list << "--match_type"
                                            << "pairs",
                        error);
}

bool Map(const EngineRun& run, const QString& colmap, const QStringList& mapping, const QString& sparse,
         const QStringList& options, std::vector<ColmapModel>& models, QString& error)
{
    return QDir().mkpath(sparse)
           && RunColmap(run, colmap, "mapper", QStringList(mapping) << "--output_path" << sparse << options, error)
           && ReadModels(run, colmap, sparse, models, error);
}

// A largest model with fewer than this share of the photos is mapped again as
// colmap would: a photo or two of another object, or blurred, are left out
// either way and not worth a second stitch.
constexpr double kRemapBelowShare = 0.9;

// Weakly textured photos may leave the bounded matching and the quicker
// mapping short of what colmap makes of them on its own: features, matching
// of every pair and mapping as colmap does by default, in a database of their
// own. The photos are the same links.
bool MapWithColmapDefaults(const EngineRun& run, const QString& colmap, const QString& root,
                           std::vector<ColmapModel>& models, QString& error)
{
    const QString database = root + "/defaults.db";
    const QString images = root + "/images";
    const QString threads = QString::number(ColmapThreads());
    return RunColmap(run, colmap, "feature_extractor",
                     {"--database_path", database, "--image_path", images, "--SiftExtraction.use_gpu", "0",
                      "--SiftExtraction.num_threads", threads},
                     error)
           && RunColmap(
               run, colmap, "exhaustive_matcher",
               {"--database_path", database, "--SiftMatching.use_gpu", "0", "--SiftMatching.num_threads", threads},
               error)
           && Map(run, colmap, {"--database_path", database, "--image_path", images, "--Mapper.num_threads", threads},
                  root + "/sparse-defaults", {}, models, error);
}

const StitchCamera* UnusableCamera(const StitchScene& scene)
{
    for (const StitchCamera& camera : scene.cameras)
        if (!camera.IsUsable())
            return &camera;
    return nullptr;
}

// The photos mapped: `models` holds every model colmap made, the one the
// stitch keeps first.
bool Sparse(const EngineRun& run, const QString& colmap, const QStringList& photos, std::vector<ColmapModel>& models,
            QString& error)
{
    ScratchFolder workspace("kvl-stitch");
    if (!workspace.IsValid()) {
        error = "cannot make a temporary workspace";
        return false;
    }
    const QString root = workspace.Path();
    const QString database = root + "/database.db";
    const QString images = root + "/images";
    const std::vector<QSize> sizes = PhotoSizes(photos);
    const SiftPlan sift = PlanSift(sizes);
    QStringList extraction = {"--database_path",
                              database,
                              "--image_path",
                              images,
                              "--ImageReader.camera_model",
                              "SIMPLE_RADIAL",
                              "--SiftExtraction.use_gpu",
                              "0",
                              "--SiftExtraction.max_image_size",
                              QString::number(kLargestSiftSide),
                              "--SiftExtraction.first_octave",
                              sift.upsample ? "-1" : "0",
                              "--SiftExtraction.num_threads",
                              QString::number(sift.threads),
                              "--SiftExtraction.max_num_features",
                              QString::number(FeaturesPerPhoto(int(photos.size())))};
    if (OfOneSize(sizes))
        extraction << "--ImageReader.single_camera"
                   << "1";
    run.Progress(QString("at most %1 features a photo, on %2 threads%3")
                     .arg(FeaturesPerPhoto(int(photos.size())))
                     .arg(sift.threads)
                     .arg(sift.upsample ? ", photos upsampled" : ""));
    QElapsedTimer clock;
    clock.start();
    if (!LinkPhotos(photos, images, error) || !RunColmap(run, colmap, "feature_extractor", extraction, error))
        return false;
    const double extractionSeconds = clock.restart() / 1000.0;
    if (!Match(run, colmap, photos, database, root, error))
        return false;
    const double matchingSeconds = clock.restart() / 1000.0;
    QStringList mapping = {
        "--database_path", database, "--image_path", images, "--Mapper.num_threads", QString::number(ColmapThreads())};
    mapping << MapperOptions();
    bool mapped = Map(run, colmap, mapping, root + "/sparse", {}, models, error);
    run.Progress(QString("features found in %1 s, matched in %2 s, mapped in %3 s")
                     .arg(extractionSeconds, 0, 'f', 1)
                     .arg(matchingSeconds, 0, 'f', 1)
                     .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    if (mapped && double(RegisteredCount(models)) < kRemapBelowShare * photos.size()) {
        run.Progress(QString("%1 of %2 photos in the largest model: matching every pair and mapping again as "
                             "colmap does by default")
                         .arg(RegisteredCount(models))
                         .arg(photos.size()));
        clock.restart();
        std::vector<ColmapModel> again;
        QString why;
        if (MapWithColmapDefaults(run, colmap, root, again, why)) {
            run.Progress(QString("%1 photos in the largest model the second time, in %2 s")
                             .arg(RegisteredCount(again))
                             .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
            if (RegisteredCount(again) > RegisteredCount(models))
                models = std::move(again);
        } else
            run.Progress(QString("the second mapping failed: %1").arg(why));
    }
    if (!mapped)
        return false;
    if (models.empty()) {
        error = "no photo registered";
        return false;
    }
    const StitchCamera* unusable = UnusableCamera(models.front().scene);
    if (!unusable)
        return true;
    // A few photos of a smooth object can leave the distortion free to run
    // away; the lens is then taken as distortion-free rather than the whole
    // stitch failing later in texturing.
    run.Progress(
        QString("the lens distortion came out of range (k1 = %1): mapping again without it").arg(unusable->k1));
    if (!Map(run, colmap, mapping, root + "/sparse-pinhole", {"--Mapper.ba_refine_extra_params", "0"}, models, error))
        return false;
    if (models.empty()) {
        error = "no photo registered";
        return false;
    }
    if ((unusable = UnusableCamera(models.front().scene))) {
        error = QString("the stitch found no usable lens for camera %1").arg(unusable->id);
        return false;
    }
    return true;
}

// The stitch groups: per model, the image ids (list positions plus one) of
// its photos that no larger model holds (colmap may register a photo in
// two), the kept model first. Written beside the stitch file as "KGROUPS 1",
// then "group <n> <ids...>" a line, n from 1.
bool WriteGroups(const QString& path, const QStringList& photos, const std::vector<ColmapModel>& models, QString& error)
{
    std::map<QString, int> idOfLink;
    for (int i = 0; i < photos.size(); ++i)
        idOfLink[LinkName(i, photos[i])] = i + 1;
    return WriteTextFile(
        path,
        [&](QTextStream& stream) {
            stream << "KGROUPS 1\n";
            std::set<int> placed;
            int group = 0;
            for (const ColmapModel& model : models) {
                std::vector<int> ids;
                for (const StitchImage& image : model.scene.images)
                    if (const auto id = idOfLink.find(image.path);
                        id != idOfLink.end() && placed.insert(id->second).second)
                        ids.push_back(id->second);
                std::sort(ids.begin(), ids.end());
                if (ids.empty())
                    continue;
                stream << "group " << ++group;
                for (int id : ids)
                    stream << ' ' << id;
                stream << '\n';
            }
        },
        error);
}

} // namespace

int RunStitching(const EngineRun& run)
{
    QString stitch, list, stats, output;
    int exitCode = eEngineUsage;
    if (!run.RequiredPath("--stitch", stitch, exitCode) || !run.RequiredPath("--ifile", list, exitCode)
        || !run.RequiredPath("--stats", stats, exitCode) || !run.RequiredPath("--output", output, exitCode))
        return exitCode;
    const QString colmap = FindColmap();
    if (colmap.isEmpty())
        return run.Fail(eEngineUnreadable, "colmap not found");
    QStringList photos;
    QString error;
    if (!ReadPhotoList(list, photos, error))
        return run.Fail(eEngineUnreadable, error);
    run.Progress(QString("stitching %1 photos").arg(photos.size()));
    QElapsedTimer clock;
    clock.start();
    std::vector<ColmapModel> models;
    if (!Sparse(run, colmap, photos, models, error))
        return run.Fail(eEngineFailed, error);
    PointMeasurements measurements;
    const StitchScene scene = StitchResult(photos, models.front(), measurements);
    int registered = 0;
    for (const StitchImage& image : scene.images)
        registered += image.registered ? 1 : 0;
    if (registered == 0)
        return run.Fail(eEngineFailed, "no photo registered");
    run.Progress(QString("%1 of %2 photos registered, %3 points")
                     .arg(registered)
                     .arg(scene.images.size())
                     .arg(scene.points.size()));
    if (models.size() > 1)
        run.Progress(QString("%1 models: the photos of the %2 smaller ones are left out")
                         .arg(models.size())
                         .arg(models.size() - 1));
    PendingOutput stitchOut(stitch), measurementsOut(MeasurementsPath(stitch)), statsOut(stats), descriptionOut(output),
        groupsOut(StitchGroupsPath(stitch));
    if (!WriteStitchFile(stitchOut.TemporaryPath(), scene, error)
        || !WriteMeasurements(measurementsOut.TemporaryPath(), measurements, error)
        || !WriteGroups(groupsOut.TemporaryPath(), photos, models, error)
        || !WriteStats(statsOut.TemporaryPath(), scene, double(clock.elapsed()) / 1000.0, error)
        || !WriteSceneDescription(descriptionOut.TemporaryPath(), scene, error)) {
        return run.Fail(eEngineFailed, error);
    }
    // The scene description last: the application reads it as the sign of a finished stitch.
    if (!measurementsOut.Commit(error) || !groupsOut.Commit(error) || !stitchOut.Commit(error)
        || !statsOut.Commit(error) || !descriptionOut.Commit(error)) {
        QFile::remove(MeasurementsPath(stitch));
        QFile::remove(StitchGroupsPath(stitch));
        QFile::remove(stitch);
        QFile::remove(stats);
        return run.Fail(eEngineFailed, error);
    }
    return eEngineSuccess;
}

} // namespace Kvl::Engine
