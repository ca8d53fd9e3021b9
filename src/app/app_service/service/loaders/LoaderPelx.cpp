/*
 * Builds a photo scene from a capture file and the files that belong to it. LoadFile parses the
 * capture into the scene's document, follows its locator references, lets LinkPhotos turn shared
 * locators into link strengths, and finally points the scene at the mesh package. Its failure
 * exits report an empty scene, so listeners do not receive a half-built one. Load runs the same
 * LoadFile on the loader's own thread.
 */
#include "LoaderPelx.h"

#include "LoaderThread.h"

#include <app_service/scenexml/CpelxDocument.h>
#include <app_service/scenexml/CpelxLocator.h>
#include <app_service/scenexml/CpelxParser.h>
#include <app_service/scenexml/CpelxProject.h>
#include <app_service/scenexml/CpelxXref.h>
#include <app_service/service/reporting/AppServiceLog.h>
#include <app_service/service/scenedata/MeshData.h>
#include <app_service/service/scenedata/PhotoSceneData.h>
#include <common_res/String.h>
#include <common_util/Dir.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <utility>

namespace Kvl::Services {

namespace {

// The "t" value of an Xref that names the locator file.
constexpr int kXrefLocators = 3;

// The function-local static lets GetDescription return a reference; the text is translated once,
// at the first call, and keeps that language.
const QString& CaptureDescription()
{
    static const QString description = QObject::tr("Ostrel Captures");
    return description;
}

const QStringList& CaptureExtensions()
{
    static const QStringList extensions{QStringLiteral("3dp")};
    return extensions;
}

void LogRefusal(const QString& capture, const QString& reason)
{
    AppServiceLog(Mavix::Core::eLogWarning, QStringLiteral("Capture '%1' not loaded: %2").arg(capture, reason));
}

// Gives a plain pointer whether the scene hands out a raw or a smart one. It dereferences the
// argument, which therefore must not be null.
template<class Pointer>
CpelxDocument* Raw(const Pointer& document)
{
    return &*document;
}

bool ParseInto(CpelxDocument* document, const QString& path)
{
    CpelxParser parser;
    return parser.parse(path.toStdWString(), document);
}

// True when `path` lies inside `folder` once both are cleaned and, where they
// exist, their links resolved: a capture's references stay inside its folder.
bool IsInsideFolder(const QString& path, const QString& folder)
{
    const QFileInfo pathInfo(path);
    // canonicalFilePath returns an empty string for a path that does not exist, so such a path is
    // made absolute and cleaned instead.
    const QString resolvedPath =
        pathInfo.exists() ? pathInfo.canonicalFilePath() : QDir::cleanPath(pathInfo.absoluteFilePath());
    const QFileInfo folderInfo(folder);
    QString resolvedFolder =
        folderInfo.exists() ? folderInfo.canonicalFilePath() : QDir::cleanPath(folderInfo.absoluteFilePath());
    // Without the final slash, the folder "/data/cap" would also accept "/data/capture/x".
    if (!resolvedFolder.endsWith(QLatin1Char('/')))
        resolvedFolder += QLatin1Char('/');
    return resolvedPath.startsWith(resolvedFolder);
}

// The locator file named by an Xref id: first in a folder named after the
// capture, then beside the capture. Empty when the id leads out of the
// capture's folder.
QString LocatorFilePath(const QFileInfo& capture, const QString& id)
{
    // For the capture "/shots/a.b.3dp" and the id "l.xml" the candidates are "/shots/a/l.xml" and
    // "/shots/l.xml", as baseName stops at the first dot.
    const QString folder = capture.absolutePath();
    const QString inCaptureFolder = Utilities::Dir::CombinePaths(QStringList{folder, capture.baseName(), id});
    const QString path =
        QFileInfo::exists(inCaptureFolder) ? inCaptureFolder : Utilities::Dir::CombinePaths(folder, id);
    return IsInsideFolder(QDir::fromNativeSeparators(path), folder) ? path : QString();
}

} // namespace

class LoaderPelxPrivate {
public:
    explicit LoaderPelxPrivate(LoaderPelx* owner)
        : thread([owner](const QString& path) {
              RunGuardedLoad(*owner, QLatin1Char('\'') + path + QLatin1Char('\''), [&] { owner->LoadFile(path); });
          })
    {}

    LoaderThread<QString> thread;
};

LoaderPelx::LoaderPelx() : d(std::make_unique<LoaderPelxPrivate>(this)) {}

LoaderPelx::~LoaderPelx()
{
    // The thread calls LoadFile on this object, so it must stop while the loader is still whole,
    // before the members and the base go.
    d->thread.Stop();
}

const QString& LoaderPelx::GetDescription() const
{
    return CaptureDescription();
}

const QStringList& LoaderPelx::GetExtensions() const
{
    return CaptureExtensions();
}

const QString& LoaderPelx::GetLoaderName() const
{
    static const QString none;
    return none;
}

bool LoaderPelx::CanLoad(const QString& path) const
{
    return CaptureExtensions().contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

void LoaderPelx::Load(const QString& path)
{
    // Made absolute in the caller, so a change of the working directory before the queued load
    // runs cannot redirect it.
    d->thread.Enqueue(QFileInfo(path).absoluteFilePath());
}

void LoaderPelx::WaitForLoads()
{
    d->thread.wait();
}

std::shared_ptr<Kvl::Data::ISceneData> LoaderPelx::LoadFile(const QString& path)
{
    const QFileInfo capture(path);
    const QString capturePath = capture.absoluteFilePath();
    // Shared exit for failures: logs the reason, emits the code with an empty scene and returns
    // that empty scene, so a caller can write return fail(...).
    auto fail = [this, &capturePath](ELoadCode code, const QString& reason) {
        LogRefusal(capturePath, reason);
        emit LoadCompleted(code, {});
        return std::shared_ptr<Kvl::Data::ISceneData>();
    };

    auto scene = std::make_shared<Kvl::Data::PhotoSceneData>();
    CpelxDocument* document = Raw(scene->GetDocument());
    if (!ParseInto(document, capturePath))
        return fail(eLoadParseFailed, QStringLiteral("it does not parse"));
    scene->SetFilePath(capturePath);
    CpelxProject* root = document->getProject();
    if (!root)
        return fail(eLoadParseFailed, QStringLiteral("it has no root element"));

    // A capture without a locator reference still loads, just without links.
    for (unsigned i = 0; i < root->getXrefCount(); ++i) {
        const CpelxXref* xref = root->getXref(i);
        if (!xref || xref->getT() != kXrefLocators)
            continue;
        const QString id = QString::fromStdWString(xref->getId());
        const QString locatorPath = LocatorFilePath(capture, id);
        if (locatorPath.isEmpty())
            return fail(eLoadParseFailed, QStringLiteral("the locator reference '%1' leads out of its folder").arg(id));
        CpelxDocument* locators = Raw(scene->GetLocatorDocument());
        if (!ParseInto(locators, locatorPath))
            return fail(eLoadParseFailed, QStringLiteral("the locator file '%1' does not parse").arg(locatorPath));
        // LinkPhotos returns silently on a missing root, so the error has to be raised here.
        if (!locators->getProject())
            return fail(eLoadParseFailed, QStringLiteral("the locator file '%1' has no root element").arg(locatorPath));
        LinkPhotos(*scene);
    }

    const QString meshPath =
        Utilities::Dir::CombinePaths(capture.absoluteDir().absolutePath(),
                                     capture.baseName() + QLatin1Char('.') + Resource::String::FILE_EXTENSION_QVM);
    if (!QFileInfo::exists(meshPath))
        return fail(eLoadParseFailed, QStringLiteral("no mesh package '%1' beside it").arg(meshPath));
    const auto mesh = std::dynamic_pointer_cast<Kvl::Data::MeshData>(scene->GetMeshData());
    if (!mesh)
        return fail(eLoadFailed, QStringLiteral("the scene has no mesh data"));
    mesh->SetPath(meshPath);

    // A QObject can be moved away only by the thread it lives in, and receivers may use the scene
    // once the signal is out, so the move comes before the emit.
    if (QCoreApplication* application = QCoreApplication::instance())
        scene->moveToThread(application->thread());
    emit LoadCompleted(eLoadSucceeded, scene);
    return scene;
}

void LoaderPelx::LinkPhotos(Kvl::Data::PhotoSceneData& scene)
{
    const CpelxProject* root = Raw(scene.GetLocatorDocument())->getProject();
    if (!root)
        return;
    // Ordered by lower id, then higher id: the order the lists are built in.
    std::map<std::pair<unsigned, unsigned>, unsigned> pairCounts;
    for (unsigned i = 0; i < root->getLocatorCount(); ++i) {
        const CpelxLocator* locator = root->getLocator(i);
        if (!locator || locator->getVCount() < 2)
            continue;
        const unsigned first = static_cast<unsigned>(locator->getV(0));
        // Pairs start from the first photo only. Locators over the photos (5, 2, 7) and (2, 5)
        // count {2, 5} twice and {5, 7} once; {2, 7} is not counted.
        for (unsigned k = 1; k < locator->getVCount(); ++k) {
            const unsigned other = static_cast<unsigned>(locator->getV(k));
            ++pairCounts[{std::min(first, other), std::max(first, other)}];
        }
    }
    unsigned largest = 0;
    for (const auto& entry : pairCounts)
        largest = std::max(largest, entry.second);
    // Nothing was counted: existing links stay untouched.
    if (largest == 0)
        return;

    auto pair = pairCounts.cbegin();
    // Each round handles one lower id, and the inner loop moves the iterator at least once, so
    // this ends. In the example above the largest count is 2: photo 2 is given photo 5 with
    // strength 1.0, and photo 5 is given photo 7 with 0.5. A pair is passed on once, under its
    // lower id.
    while (pair != pairCounts.cend()) {
        const unsigned lower = pair->first.first;
        QList<QPair<uint, double>> links;
        for (; pair != pairCounts.cend() && pair->first.first == lower; ++pair)
            links.append(qMakePair(uint(pair->first.second), double(pair->second) / double(largest)));
        scene.SetLinkedPhotos(lower, links);
    }
}

} // namespace Kvl::Services
