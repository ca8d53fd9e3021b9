// Saving the real bunny through the mesh view controller: Save, Save As to a
// new package and to targets that cannot be written, and the shutdown
// question with its three answers.
#include "../support/GridPackage.h"
#include "SaveTestSupport.h"

#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/documents/KvlDocument.h>
#include <ui_base/command/CommandBase.h>
#include <ui_toolkit/commands/SaveAsMeshCommand.h>
#include <ui_toolkit/commands/SaveMeshCommand.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <sys/stat.h>

using Kvl::Services::DocumentService;
using Kvl::Services::DocumentStatus;
using SaveTest::DialogAnswerer;
using SaveTest::Settle;
using SaveTest::TestController;

namespace {

constexpr int kLongWaitMs = 60000;

long long PackageFaces(const QString& path)
{
    Mavix::IO::ModelData data;
    if (Mavix::IO::GetMeshIOService()->readPackage(path.toStdWString(), data, {}) != Mavix::IO::eMeshLoaded)
        return -1;
    return static_cast<long long>(data.mesh.n_faces());
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A replaced file is a new file: the package writer renames a finished copy
// over the target.
ino_t FileNode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

bool HasThumbnail(const QString& path)
{
    return Mavix::IO::GetMeshIOService()->HasThumbnail(path.toStdWString());
}

class SaveDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Mavix::Graphics::GetYgsCtrl()->Initialize();
        DocumentService::GetInstance().Initialize();
        ASSERT_TRUE(folder.isValid());
        Kvl::Services::ApplicationService::GetInstance().setDelegate(titles, false);
        Kvl::Services::ApplicationService::GetInstance().GetConfigManager().setDelegate(recent, false);
        package = convertBunny();
        ASSERT_FALSE(package.isEmpty());
        bunnyFaces = PackageFaces(package);
        ASSERT_GT(bunnyFaces, 0);
        controller = new TestController();
        view = controller->getView();
        view->resize(640, 480);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    }

    void TearDown() override
    {
        if (controller) {
            (void)QTest::qWaitFor([this] { return !controller->isIOInProgress(); }, kLongWaitMs);
            if (std::shared_ptr<Kvl::Data::KvlDocument> document = current())
                DocumentService::GetInstance().closeDocument(document->getId());
        }
        Settle();
        delete view;
        Kvl::Services::ApplicationService::GetInstance().setDelegate(std::shared_ptr<SaveTest::TitleRecorder>(), false);
        Kvl::Services::ApplicationService::GetInstance().GetConfigManager().setDelegate(
            std::shared_ptr<Kvl::Services::MRUProtocol>(), false);
    }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // The bunny as a package of its own, converted here from the OBJ.
    QString convertBunny()
    {
        const QString source = path(QStringLiteral("bunny.obj"));
        if (!QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj"), source))
            return QString();
        const QString target = path(QStringLiteral("bunny.qvm"));
        auto result = std::make_shared<std::atomic<int>>(-1);
        if (!DocumentService::GetInstance().convertDocument(source, target,
                                                            [result](DocumentStatus status) { *result = status; }))
            return QString();
        (void)QTest::qWaitFor([result] { return *result >= 0; }, kLongWaitMs);
        return *result == Kvl::Services::Converted ? QFileInfo(target).canonicalFilePath() : QString();
    }

    std::shared_ptr<Kvl::Data::KvlDocument> current() const
    {
        return DocumentService::GetInstance().getDocumentbyScene(controller->getScene3D());
    }

    // Opens the file through the controller and waits until it is shown.
    bool open(const QString& file)
    {
        if (!controller->openFile(file))
            return false;
        (void)QTest::qWaitFor([this] { return !controller->isIOInProgress() && current(); }, kLongWaitMs);
        Settle();
        return current() && !controller->isIOInProgress();
    }

    bool waitForSaveEnd()
    {
        const bool ended = QTest::qWaitFor([this] { return !controller->isIOInProgress(); }, kLongWaitMs);
        Settle();
        return ended;
    }

    QTemporaryDir folder;
    std::shared_ptr<SaveTest::TitleRecorder> titles = std::make_shared<SaveTest::TitleRecorder>();
    std::shared_ptr<SaveTest::SavedFilesRecorder> recent = std::make_shared<SaveTest::SavedFilesRecorder>();
    QString package;
    long long bunnyFaces = 0;
    TestController* controller = nullptr;
    Kvl::UiToolkit::MeshView* view = nullptr;
};

TEST_F(SaveDisplayTest, SaveWritesTheModifiedSceneIntoItsOwnFile)
{
    DialogAnswerer answerer;
    ASSERT_TRUE(open(package));
    const int contexts = controller->contextStackSize();
    const ino_t before = FileNode(package);
    controller->getScene3D()->setDirty(true);

    ASSERT_TRUE(controller->saveFile({}, {}));
    ASSERT_TRUE(waitForSaveEnd());

    EXPECT_NE(FileNode(package), before);
    EXPECT_EQ(PackageFaces(package), bunnyFaces);
    EXPECT_TRUE(HasThumbnail(package));
    EXPECT_FALSE(controller->getScene3D()->isDirty());
    EXPECT_EQ(controller->contextStackSize(), contexts);
    EXPECT_EQ(current()->getFilePath(), package);
    EXPECT_TRUE(titles->titles.contains(package));
    EXPECT_TRUE(answerer.seen.isEmpty());
}

// The controller's own Save command starts the save; while it runs every
// document command is disabled, and the end gives back their states.
TEST_F(SaveDisplayTest, TheSaveCommandSavesAndDocumentCommandsWaitForTheEnd)
{
    DialogAnswerer answerer;
    // Large enough that its save is still running when the command returns,
    // however the threads are scheduled.
    const QString package = MeshViewTest::GridPackage(folder.path(), QStringLiteral("grid"), 700);
    ASSERT_FALSE(package.isEmpty());
    ASSERT_TRUE(open(package));
    Kvl::UiBase::CommandBase* save = controller->findCommand(Kvl::UiToolkit::SaveMeshCommand::className());
    Kvl::UiBase::CommandBase* saveAs = controller->findCommand(Kvl::UiToolkit::SaveAsMeshCommand::className());
    ASSERT_NE(save, nullptr);
    ASSERT_NE(saveAs, nullptr);
    Settle();
    ASSERT_TRUE(save->isEnabled());
    ASSERT_TRUE(saveAs->isEnabled());
    const int contexts = controller->contextStackSize();
    const ino_t before = FileNode(package);
    controller->getScene3D()->setDirty(true);

    save->trigger();
    ASSERT_TRUE(controller->isIOInProgress());
    EXPECT_TRUE(QTest::qWaitFor([save] { return !save->isEnabled(); }, 5000));
    EXPECT_FALSE(saveAs->isEnabled());
    ASSERT_TRUE(waitForSaveEnd());

    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(saveAs->isEnabled());
    EXPECT_EQ(controller->contextStackSize(), contexts);
    EXPECT_NE(FileNode(package), before);
    EXPECT_FALSE(controller->getScene3D()->isDirty());
    EXPECT_TRUE(answerer.seen.isEmpty());
}

TEST_F(SaveDisplayTest, SaveAsWritesANewPackageThatReopensWithTheSameMesh)
{
    DialogAnswerer answerer;
    ASSERT_TRUE(open(package));
    const QByteArray original = ReadAll(package);
    const QString copy = path(QStringLiteral("copy.QVM"));

    ASSERT_TRUE(controller->saveAsFile(copy));
    ASSERT_TRUE(waitForSaveEnd());
    const QString saved = QFileInfo(copy).canonicalFilePath();
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(current()->getFilePath(), saved);
    EXPECT_EQ(titles->titles.value(titles->titles.size() - 1), saved);
    EXPECT_EQ(recent->saved(), QStringList{saved});
    EXPECT_EQ(ReadAll(package), original);

    // The next Save goes to the new package.
    const ino_t copyNode = FileNode(saved);
    controller->getScene3D()->setDirty(true);
    ASSERT_TRUE(controller->saveFile({}, {}));
    ASSERT_TRUE(waitForSaveEnd());
    EXPECT_NE(FileNode(saved), copyNode);
    EXPECT_EQ(ReadAll(package), original);

    ASSERT_TRUE(controller->closeFileSynchronously());
    EXPECT_FALSE(current());
    ASSERT_TRUE(open(saved));
    EXPECT_EQ(PackageFaces(saved), bunnyFaces);
    EXPECT_TRUE(answerer.seen.isEmpty());
}

TEST_F(SaveDisplayTest, SaveAsToATargetThatCannotBeWrittenTellsAndKeepsTheOldFile)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.qvm")));
    const QString targets[] = {path(QStringLiteral("missing/model.qvm")), path(QStringLiteral("taken.qvm"))};
    ASSERT_TRUE(open(package));
    const QByteArray original = ReadAll(package);
    for (const QString& target : targets) {
        DialogAnswerer answerer;
        controller->getScene3D()->setDirty(true);
        ASSERT_TRUE(controller->saveAsFile(target)) << target.toStdString();
        ASSERT_TRUE(waitForSaveEnd());
        (void)QTest::qWaitFor([&answerer] { return !answerer.seen.isEmpty(); }, 5000);
        ASSERT_EQ(answerer.seen.size(), 1) << target.toStdString();
        EXPECT_TRUE(answerer.seen.front().contains(QStringLiteral("File is not writable.")))
            << answerer.seen.front().toStdString();
        EXPECT_EQ(ReadAll(package), original);
        EXPECT_EQ(current()->getFilePath(), package);
        EXPECT_TRUE(controller->getScene3D()->isDirty());
        EXPECT_FALSE(titles->titles.contains(QFileInfo(target).absoluteFilePath()));
    }
    // Neither failed target reaches the recent-file list.
    EXPECT_TRUE(recent->saved().isEmpty());
}

TEST_F(SaveDisplayTest, SaveAsRefusesTargetsThatAreNoPackage)
{
    ASSERT_TRUE(open(package));
    for (const QString& target : {path(QStringLiteral("model.obj")), path(QStringLiteral("model"))}) {
        DialogAnswerer answerer;
        EXPECT_FALSE(controller->saveAsFile(target)) << target.toStdString();
        EXPECT_FALSE(controller->isIOInProgress());
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_TRUE(answerer.seen.front().contains(QStringLiteral("Mesh format is not supported.")));
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

TEST_F(SaveDisplayTest, ShutdownIsRefusedWhileASaveRuns)
{
    // The bunny's save can end on its worker before the main thread asks, on
    // a busy machine; the large grid's cannot.
    const QString grid = MeshViewTest::GridPackage(folder.path(), QStringLiteral("grid"), 700);
    ASSERT_FALSE(grid.isEmpty());
    ASSERT_TRUE(open(grid));
    ASSERT_TRUE(controller->saveFile({}, {}));
    EXPECT_FALSE(controller->canShutdown());
    ASSERT_TRUE(waitForSaveEnd());
    EXPECT_TRUE(current());
}

TEST_F(SaveDisplayTest, ClosingAPackageWithoutAThumbnailGivesItOne)
{
    ASSERT_FALSE(HasThumbnail(package));
    ASSERT_TRUE(open(package));
    ASSERT_TRUE(controller->canShutdown());
    EXPECT_FALSE(current());
    EXPECT_TRUE(HasThumbnail(package));
    EXPECT_EQ(PackageFaces(package), bunnyFaces);
}

// The save's end reaches a controller only while it exists.
TEST_F(SaveDisplayTest, AControllerDestroyedDuringASaveIsNotCalledBack)
{
    DialogAnswerer answerer;
    ASSERT_TRUE(open(package));
    const std::shared_ptr<Kvl::Data::KvlDocument> document = current();
    const ino_t before = FileNode(package);
    ASSERT_TRUE(controller->saveFile({}, {}));
    delete view;
    view = nullptr;
    controller = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileNode(package) != before; }, kLongWaitMs));
    Settle(200);
    EXPECT_TRUE(answerer.seen.isEmpty());
    EXPECT_EQ(PackageFaces(package), bunnyFaces);
    DocumentService::GetInstance().closeDocument(document->getId());
}

// "Save" chosen at shutdown, and the package's folder has gone meanwhile: the
// user hears why, and the application stays open with the document.
TEST_F(SaveDisplayTest, AShutdownSaveThatFailsKeepsTheDocumentOpen)
{
    const QString moved = path(QStringLiteral("gone/bunny.qvm"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(moved).absolutePath()));
    ASSERT_TRUE(QFile::rename(package, moved));
    ASSERT_TRUE(open(moved));
    ASSERT_TRUE(QDir(QFileInfo(moved).absolutePath()).removeRecursively());
    controller->getScene3D()->setDirty(true);

    DialogAnswerer answerer;
    answerer.queue(QStringLiteral("Save"));
    EXPECT_FALSE(controller->canShutdown());
    Settle();
    (void)QTest::qWaitFor([&answerer] { return answerer.seen.size() >= 2; }, 5000);
    ASSERT_EQ(answerer.seen.size(), 2);
    EXPECT_TRUE(answerer.seen.at(1).contains(QStringLiteral("File is not writable.")))
        << answerer.seen.at(1).toStdString();
    ASSERT_TRUE(current());
    EXPECT_TRUE(controller->getScene3D()->isDirty());
    EXPECT_FALSE(controller->isIOInProgress());
    EXPECT_FALSE(QFileInfo::exists(moved));
}

// The three answers of the question asked when the application closes with
// unsaved changes.
TEST_F(SaveDisplayTest, ShutdownWithChangesAsksAndFollowsTheAnswer)
{
    struct Case {
        const char* answer;
        bool shutsDown;
        bool rewritten;
    };
    // Saving last: the cases before it leave the package as converted.
    const Case cases[] = {{"Cancel", false, false}, {"Don't Save", true, false}, {"Save", true, true}};
    // A grid whose save outlasts the main thread's first turn of its wait on
    // a loaded machine: the bunny's, and one of half a million faces since
    // the writer gathers its blocks on several threads, can end before it.
    const QString package = MeshViewTest::GridPackage(folder.path(), QStringLiteral("grid"), 1200);
    ASSERT_FALSE(package.isEmpty());
    const long long gridFaces = PackageFaces(package);
    ASSERT_GT(gridFaces, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(open(package));
        ASSERT_FALSE(HasThumbnail(package));
        const ino_t before = FileNode(package);
        controller->getScene3D()->setDirty(true);
        Mavix::Graphics::QvmScene* scene = controller->getScene3D();

        // Turns with the main thread's event loop while the question or the
        // save runs; notes whether it ever saw the save outstanding.
        bool sawSaveRunning = false;
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] { sawSaveRunning |= controller->isIOInProgress(); });
        probe.start();

        DialogAnswerer answerer;
        answerer.queue(QString::fromUtf8(c.answer));
        EXPECT_EQ(controller->canShutdown(), c.shutsDown);
        probe.stop();
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_TRUE(answerer.seen.front().contains(QStringLiteral("Want to save changes before you leave?")));
        EXPECT_EQ(!current(), c.shutsDown);
        EXPECT_EQ(FileNode(package) != before, c.rewritten);
        EXPECT_EQ(sawSaveRunning, c.rewritten);
        // Only a saved package gets a picture: never one of changes it does not hold.
        EXPECT_EQ(HasThumbnail(package), c.rewritten);
        EXPECT_EQ(PackageFaces(package), gridFaces);
        if (!c.shutsDown) {
            EXPECT_EQ(controller->getScene3D(), scene);
            EXPECT_TRUE(scene->isDirty());
            ASSERT_TRUE(DocumentService::GetInstance().closeDocument(current()->getId()));
            controller->setScene3D(nullptr);
        }
        Settle();
    }
}

} // namespace
