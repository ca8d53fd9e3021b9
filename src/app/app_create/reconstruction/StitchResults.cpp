/*
 * Places the photos of a run in its folder under unique names, and later turns the stitching's
 * answers back into the user's own paths. LinkPhotos comes first and yields the table both readers
 * need: ReadStitchVerdict looks photos up by link name, ReadStitchGroups by their place in
 * `listed`. Neither the names nor that order may change in between.
 */
#include "StitchResults.h"

#include "ReconstructionLog.h"

#include <Kvl/Platform/FileSystem.h>
#include <app_service/scenexml/CpelxCameraFrame.h>
#include <app_service/scenexml/CpelxDocument.h>
#include <app_service/scenexml/CpelxImagePlane.h>
#include <app_service/scenexml/CpelxParser.h>
#include <app_service/scenexml/CpelxProject.h>
#include <app_service/scenexml/CpelxShot.h>

#include <QFile>
#include <QSaveFile>
#include <QSet>

namespace Kvl::AppCreate {

using Mavix::Core::eLogDebug;
using Mavix::Core::eLogError;

namespace {

const QString kImageList = QStringLiteral("images.txt");

QString FreeLinkName(const QFileInfo& photo, const QDir& folder, const QHash<QString, QString>& taken)
{
    QString name = photo.fileName();
    // The number is added to the original base name each time: three photos called a.jpg become
    // a.jpg, a_1.jpg and a_2.jpg. The list's own name is reserved because its file does not exist
    // yet while the photos are placed.
    for (int n = 1; taken.contains(name) || folder.exists(name) || name == kImageList; ++n)
        name = photo.completeBaseName() + QStringLiteral("_%1").arg(n)
               + (photo.suffix().isEmpty() ? QString() : QLatin1Char('.') + photo.suffix());
    return name;
}

bool PlacePhoto(const QFileInfo& photo, const QString& link)
{
    // A link is tried first because it needs no second copy of the picture data.
    const std::error_code error = Kvl::Platform::CreateHardLink(photo.absoluteFilePath().toStdWString(),
                                                                QDir::toNativeSeparators(link).toStdWString());
    if (!error)
        return true;
    // Hard links stay on one file system; elsewhere the photo is copied.
    return QFile::copy(photo.absoluteFilePath(), link);
}

} // namespace

QStringList PhotoLinks::Originals() const
{
    QStringList paths;
    // `listed` holds full paths while `originals` is keyed by file name alone.
    for (const QString& link : listed)
        paths.append(originals.value(QFileInfo(link).fileName()));
    return paths;
}

PhotoLinks LinkPhotos(const QList<QFileInfo>& photos, const QDir& folder)
{
    PhotoLinks links;
    const QString listPath = folder.filePath(kImageList);
    // The old list goes first, so a failure further down leaves no list rather than one from an
    // earlier run.
    QFile::remove(listPath);
    QSaveFile list(listPath);
    if (!list.open(QIODevice::WriteOnly))
        return links;
    KVL_RECON_LOG(eLogDebug, QStringLiteral("Writing: %1").arg(QDir::toNativeSeparators(listPath)));
    QByteArray text;
    for (const QFileInfo& photo : photos) {
        const QString name = FreeLinkName(photo, folder, links.originals);
        const QString link = folder.filePath(name);
        // A photo that cannot be placed gets no line, so numbers count listed photos: if the
        // second of three fails, the third becomes number 2.
        if (!photo.isFile() || !PlacePhoto(photo, link)) {
            KVL_RECON_LOG(eLogError, QStringLiteral("Failed to create hard links for photo: %1").arg(photo.fileName()));
            links.skipped.append(photo.absoluteFilePath());
            continue;
        }
        // The entry in `listed` and the line in the text are added together, which keeps line n of
        // the file equal to listed.at(n - 1).
        links.originals.insert(name, photo.absoluteFilePath());
        links.listed.append(link);
        links.bytes += photo.size();
        text += QDir::toNativeSeparators(link).toUtf8() + '\n';
    }
    // An empty `listed` tells the caller that no list was written. The links already placed stay
    // in the folder and in `originals`.
    if (list.write(text) != text.size() || !list.commit()) {
        KVL_RECON_LOG(eLogError, QStringLiteral("Failed to create: %1").arg(QDir::toNativeSeparators(listPath)));
        links.listed.clear();
        links.bytes = 0;
    }
    return links;
}

StitchVerdict ReadStitchVerdict(const QString& path, const PhotoLinks& links, const std::atomic<bool>& cancel,
                                const std::function<void(double)>& onProgress)
{
    StitchVerdict verdict;
    CpelxParser parser;
    CpelxDocument document;
    if (!QFileInfo(path).isFile() || !parser.parse(path.toStdWString(), &document) || document.getProject() == nullptr)
        return verdict;
    verdict.readable = true;
    const CpelxProject* project = document.getProject();
    const unsigned int shots = project->getShotCount();
    double progress = 80;
    // The shots share the percents from 80 to 99: with 38 of them each adds 0.5. Shots that are
    // passed over add nothing, so the last value can be lower.
    const double increment = shots == 0 ? 0 : 19.0 / shots;
    for (unsigned int i = 0; i < shots; ++i) {
        // A cancel returns before the final sorting out, so a photo may then stand in both lists.
        if (cancel.load()) {
            verdict.cancelled = true;
            return verdict;
        }
        const CpelxShot* shot = project->getShot(i);
        if (shot == nullptr || shot->getImagePlane() == nullptr)
            continue;
        // One camera frame with a getCf() other than 0 is enough; a shot without frames counts as
        // unstitched.
        bool stitched = false;
        for (unsigned int k = 0; k < shot->getCameraFrameCount(); ++k)
            stitched = stitched || (shot->getCameraFrame(k) != nullptr && shot->getCameraFrame(k)->getCf() != 0);
        // Only the file name is compared, so the folder written in the document does not matter.
        const QString name = QFileInfo(QString::fromStdWString(shot->getImagePlane()->getImg())).fileName();
        const auto original = links.originals.constFind(name);
        if (original == links.originals.constEnd())
            continue;
        QStringList& target = stitched ? verdict.stitched : verdict.unstitched;
        if (!target.contains(*original))
            target.append(*original);
        progress += increment;
        if (onProgress)
            onProgress(progress);
    }
    // A photo may occur in several shots. If one was stitched and another was not, it is in both
    // lists by now, and the stitched one wins.
    for (const QString& photo : verdict.stitched)
        verdict.unstitched.removeAll(photo);
    return verdict;
}

bool ReadStitchGroups(const QString& path, const PhotoLinks& links, StitchVerdict& verdict)
{
    // Cleared at once and filled only at the end, so a bad line leaves no groups instead of some
    // of them.
    verdict.groups.clear();
    QFile file(path);
    // A line per group; more groups than photos is no groups file.
    const qint64 limit = (qint64(links.listed.size()) + 2) * 16 * 1024;
    // For 10 photos the limit is 12 * 16 KiB, or 196608 bytes. It is checked before readAll, so a
    // larger file is not loaded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != "KGROUPS 1")
        return false;
    QSet<int> placed;
    QList<QStringList> groups;
    for (int l = 1; l < lines.size(); ++l) {
        const QList<QByteArray> words = lines.at(l).simplified().split(' ');
        // A blank line, such as the piece after the final line end, splits into one empty word.
        if (words.size() == 1 && words.first().isEmpty())
            continue;
        if (words.size() < 3 || words.first() != "group")
            return false;
        QStringList group;
        // The word after "group" is not read; the photo numbers start at the third.
        for (int w = 2; w < words.size(); ++w) {
            bool number = false;
            const int id = words.at(w).toInt(&number);
            if (!number || id < 1 || id > links.listed.size())
                return false;
            // A photo stays in the first group that names it. After "group 1 1 2" a line "group 2
            // 2" has nothing left, and its empty group is dropped below.
            if (placed.contains(id))
                continue;
            placed.insert(id);
            // Numbers count from 1, so 1 stands for listed.at(0); the range check above keeps the
            // index valid.
            const QString original = links.originals.value(QFileInfo(links.listed.at(id - 1)).fileName());
            if (!original.isEmpty())
                group.append(original);
        }
        if (!group.isEmpty())
            groups.append(group);
    }
    verdict.groups = groups;
    return true;
}

} // namespace Kvl::AppCreate
