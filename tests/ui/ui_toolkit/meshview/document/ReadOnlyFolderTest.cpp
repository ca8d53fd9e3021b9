// A mesh in a folder the user cannot write (a shipped sample, a read-only
// medium) opens like any other: its package is written to the user's own
// folder of converted meshes, and nothing is written beside the mesh.
#include "DocumentTestSupport.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmScene.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/document/MeshDocumentOperation.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using DocumentTest::DialogAnswerer;
using DocumentTest::TestController;
using Kvl::Services::DocumentService;
using Kvl::UiToolkit::MeshDocumentOperation;

namespace {

// The execute bits stay set because without them the files inside the folder could not be reached
// at all, and the mesh could not be read.
constexpr QFileDevice::Permissions kReadOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                     | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                     | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kReadOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Each test gets its own "samples" folder holding only bunny.obj, still writable after SetUp; a
// test takes away the permission it is about.
class ReadOnlyFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        folder = QDir(root.path()).filePath(QStringLiteral("samples"));
        ASSERT_TRUE(QDir().mkpath(folder));
        mesh = QDir(folder).filePath(QStringLiteral("bunny.obj"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj"), mesh));
        // The folder of converted meshes outlives the test and is shared between runs. A bunny.qvm
        // left there would already occupy the target, while the open test expects no dialog about
        // an existing package.
        QFile::remove(QDir(MeshDocumentOperation::convertedMeshFolder()).filePath(QStringLiteral("bunny.qvm")));
    }

    void TearDown() override
    {
        // Comes first and also runs after a skipped test: the temporary directory can't delete the
        // mesh from a folder without write permission.
        QFile(folder).setPermissions(kReadOnlyFolder | QFileDevice::WriteOwner);
        settle();
        // Null in the tests that only ask for a target path, as they never create a view.
        if (view) {
            DialogAnswerer closing;
            if (auto document = DocumentService::GetInstance().getDocumentbyScene(view->getScene3D()))
                DocumentService::GetInstance().closeDocument(document->getId());
            delete view.data();
        }
        settle();
    }

    // False (and the test is skipped) where the folder stays writable: for
    // root, permission bits do not keep a folder from being written.
    bool makeReadOnly(const QString& path, QFileDevice::Permissions permissions)
    {
        // Setting the bits must succeed, but whether they have an effect is read back from the
        // file system, since that depends on the user running the test.
        EXPECT_TRUE(QFile(path).setPermissions(permissions));
        return !QFileInfo(path).isWritable();
    }

    static void settle()
    {
        Mavix::Core::Testing::drainMainQueue(5000);
        QTest::qWait(50);
    }

    QTemporaryDir root;
    QString folder;
    QString mesh;
    QPointer<Kvl::UiToolkit::MeshView> view;
};

// The baseline for the two tests after it: with nothing protected, bunny.obj maps to bunny.qvm in
// the mesh's own folder.
TEST_F(ReadOnlyFolderTest, PackageGoesBesideAWritableMesh)
{
    EXPECT_EQ(MeshDocumentOperation::packageTargetFor(mesh), QDir(folder).filePath(QStringLiteral("bunny.qvm")));
}

TEST_F(ReadOnlyFolderTest, PackageOfAMeshInAReadOnlyFolderGoesToTheUsersFolder)
{
    if (!makeReadOnly(folder, kReadOnlyFolder))
        GTEST_SKIP() << "this user may write a folder without write permission";
    // Only the folder has changed since SetUp, so the different target is due to its missing write
    // permission.
    const QString target = MeshDocumentOperation::packageTargetFor(mesh);
    EXPECT_EQ(target, QDir(MeshDocumentOperation::convertedMeshFolder()).filePath(QStringLiteral("bunny.qvm")));
    // The inner QFileInfo yields the folder of the target. isWritable() is false for a path that
    // does not exist, so this also checks that the folder is already there before a conversion
    // starts.
    EXPECT_TRUE(QFileInfo(QFileInfo(target).absolutePath()).isWritable());
}

// Here the folder stays writable and only the existing package is protected, so the file's own
// permission must be enough to send the target elsewhere.
TEST_F(ReadOnlyFolderTest, AReadOnlyPackageBesideTheMeshIsNotWrittenOver)
{
    const QString beside = QDir(folder).filePath(QStringLiteral("bunny.qvm"));
    QFile existing(beside);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Closed while still empty; the test needs only its presence and its permissions.
    existing.close();
    if (!makeReadOnly(beside, kReadOnlyFile))
        GTEST_SKIP() << "this user may write a file without write permission";
    EXPECT_EQ(MeshDocumentOperation::packageTargetFor(mesh),
              QDir(MeshDocumentOperation::convertedMeshFolder()).filePath(QStringLiteral("bunny.qvm")));
}

// The whole way through the controller: the mesh is read from the protected folder, converted into
// the user's folder and shown from there.
TEST_F(ReadOnlyFolderTest, MeshInAReadOnlyFolderOpens)
{
    if (!makeReadOnly(folder, kReadOnlyFolder))
        GTEST_SKIP() << "this user may write a folder without write permission";
    // Graphics, service and view are set up here and not in SetUp, because the path tests above do
    // without them.
    Mavix::Graphics::GetYgsCtrl()->Initialize();
    DocumentService::GetInstance().Initialize();
    TestController* controller = new TestController();
    view = controller->getView();
    view->resize(320, 240);
    view->show();

    // Created before the open so that any dialog is recorded; the list must be empty at the end,
    // so the other target is chosen without asking the user.
    DialogAnswerer answerer;
    ASSERT_TRUE(controller->openFile(mesh));
    ASSERT_TRUE(QTest::qWaitFor([controller] { return !controller->isIOInProgress(); }, 120000))
        << "the request never ended";
    settle();
    const auto document = DocumentService::GetInstance().getDocumentbyScene(view->getScene3D());
    ASSERT_TRUE(document) << answerer.seen.join('/').toStdString();
    EXPECT_TRUE(view->getScene3D()->getMainModel());
    const QString expected = QDir(MeshDocumentOperation::convertedMeshFolder()).filePath(QStringLiteral("bunny.qvm"));
    // Canonical paths resolve symbolic links, so two spellings of the same location compare equal.
    EXPECT_EQ(QFileInfo(document->getFilePath()).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
    EXPECT_TRUE(answerer.seen.isEmpty()) << answerer.seen.join('/').toStdString();
    // Hidden entries are listed too, so a leftover temporary or lock file with a leading dot would
    // also fail the test.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("bunny.obj")});
}

} // namespace
