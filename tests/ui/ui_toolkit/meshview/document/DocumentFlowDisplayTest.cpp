/*
 * Drives the controller through the life of a document: importing an OBJ or PLY into a qvm
 * package, opening, checking and repairing a package, cancelling with Esc, saving and closing.
 * Tests create their files in the fixture's folder, call openFile, which can return before the
 * work is done, and turn the event loop with waitForModel, waitForIdle or settle until the result
 * can be judged. DialogAnswerer gives the queued answers and lists each dialog in seen, so answers
 * have to be queued before the call that leads to the question. A context stack back at its former
 * size shows that a load or conversion has taken back its lock on the commands.
 */
#include "DocumentTestSupport.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <ui_base/dialog/NotificationBar.h>
#include <ui_toolkit/commands/CloseMeshCommand.h>
#include <ui_toolkit/commands/SaveAsMeshCommand.h>
#include <ui_toolkit/commands/SaveMeshCommand.h>
#include <ui_toolkit/commands/environment/EnvironmentCommand.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <cmath>
#include <memory>

using DocumentTest::DialogAnswerer;
using DocumentTest::TestController;
using Kvl::Services::DocumentService;

namespace {

// Records the thread of every scene swap the view announces.
class SwapThreadRecorder : public QObject, public Kvl::UiToolkit::MeshViewSceneChangeProtocol {
public:
    void sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>,
                         Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>) override
    {
        ++swaps;
        // The application object lives in the main thread, so comparing with its thread tells
        // whether the swap was announced there.
        offMainThread += QThread::currentThread() != qApp->thread() ? 1 : 0;
    }
    int swaps = 0;
    int offMainThread = 0;
};

// Adds helpers that make test files in the fixture's folder, wait for the controller and measure
// what the viewport has drawn.
class DocumentFlowDisplayTest : public DocumentTest::ViewFixture {
protected:
    // QFile::copy does not overwrite, so the name must be new in the folder. The full path of the
    // copy is returned.
    QString copyBunny(const QString& name)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj"), path);
        return path;
    }

    // Waits until the controller reports no more work, then settles so that calls still queued for
    // the main thread run before the caller looks. The result is false if the time ran out first.
    bool waitForIdle(int timeoutMs = 120000)
    {
        const bool idle = QTest::qWaitFor([this] { return !controller->isIOInProgress(); }, timeoutMs);
        settle();
        return idle;
    }

    // A package made from the bunny by the document service, without a
    // thumbnail; the bunny's OBJ stays beside it.
    QString bunnyPackage(const QString& name)
    {
        const QString obj = copyBunny(name + ".obj");
        const QString package = QDir(folder.path()).filePath(name + ".qvm");
        // Starts at -1, which no ended conversion reports, so any value from 0 up means finished.
        // The callback shares ownership, so a report that comes after the wait has timed out still
        // finds a place to write.
        auto status = std::make_shared<std::atomic<int>>(-1);
        // Goes straight to the service and past the controller, so making the package leaves the
        // controller and its view out of it.
        EXPECT_TRUE(DocumentService::GetInstance().convertDocument(
            obj, package, [status](Kvl::Services::DocumentStatus ended) { *status = int(ended); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return *status >= 0; }, 120000));
        EXPECT_EQ(*status, int(Kvl::Services::Converted));
        settle();
        return package;
    }

    // Returns the bytes of the damaged package, which tests later compare with the .bak file. An
    // empty result means that the damaging failed.
    static QByteArray damage(const QString& package) { return DocumentTest::Damage(package); }

    // Repaints and grabs on every poll until a frame comes out, since the viewport may be missing
    // or have nothing to give at first. After five seconds a null image is returned, which callers
    // must expect.
    QImage currentFrame()
    {
        QImage frame;
        (void)QTest::qWaitFor(
            [&] {
                view->update();
                frame = view->getViewport() ? view->getViewport()->grabFrame() : QImage();
                return !frame.isNull();
            },
            5000);
        return frame;
    }

    // The box of the pixels that differ from the background's corner.
    QRect modelRect()
    {
        const QImage frame = currentFrame();
        if (frame.isNull())
            return QRect();
        // Takes a pixel near the top left corner as the background, so the measurement holds only
        // while the model stays clear of that corner and the background has one colour.
        const QRgb background = frame.pixel(2, 2);
        // Starts as a null rectangle, which a union ignores, and grows with each differing pixel.
        // Pixels at (10, 20) and (14, 21) give a box at (10, 20) that is 5 wide and 2 high. If
        // nothing differs, it stays empty.
        QRect box;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (frame.pixel(x, y) != background)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    // Looks at every fourth pixel in both directions, which is enough for a rough share. In a
    // frame of 800 x 600 that makes 200 x 150 = 30000 samples, so 300 differing ones give 0.01.
    // Without a frame the share is 0.
    double shareOfModel()
    {
        const QImage frame = currentFrame();
        if (frame.isNull())
            return 0.0;
        const QRgb background = frame.pixel(2, 2);
        int differing = 0;
        for (int y = 0; y < frame.height(); y += 4)
            for (int x = 0; x < frame.width(); x += 4)
                differing += frame.pixel(x, y) != background ? 1 : 0;
        return double(differing) / double((frame.width() / 4) * (frame.height() / 4));
    }
};

TEST_F(DocumentFlowDisplayTest, ObjIsConvertedIntoAPackageThatOpensAndRenders)
{
    DialogAnswerer answerer;
    const QString obj = copyBunny("bunny.obj");
    ASSERT_TRUE(controller->openFile(obj));
    ASSERT_TRUE(waitForModel());
    const QString package = QDir(folder.path()).filePath("bunny.qvm");
    EXPECT_TRUE(QFile::exists(package));
    // Canonical paths are compared because the same file can be spelled in two ways, for example
    // through a symbolic link to the temporary folder.
    EXPECT_EQ(QFileInfo(currentDocument()->getFilePath()).canonicalFilePath(), QFileInfo(package).canonicalFilePath());
    // Importing must not count as an edit, or closing the fresh document would ask about unsaved
    // changes.
    EXPECT_FALSE(view->getScene3D()->isDirty());
    EXPECT_TRUE(QTest::qWaitFor(DocumentTest::NoticeFaded, 5000));
    EXPECT_GT(shareOfModel(), 0.01);
    EXPECT_TRUE(answerer.seen.isEmpty()) << answerer.seen.join('/').toStdString();
}

// The scan in tests/data is written Y up. Opened, it stands upright and shows
// its side from the front (+Z), not its underside: the camera's up is the
// scan's +Y, it looks across Y, and the drawn silhouette is about as tall as
// the scan's Y extent against its X extent (0.97), not as its Z extent (0.76).
TEST_F(DocumentFlowDisplayTest, AYUpScanIsFramedUprightFromItsFront)
{
    DialogAnswerer answerer;
    const QString ply = QDir(folder.path()).filePath("bunny.ply");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.ply"), ply));
    ASSERT_TRUE(controller->openFile(ply));
    ASSERT_TRUE(waitForModel());
    Mavix::Graphics::CameraController* camera = view->getCameraController();
    ASSERT_NE(camera, nullptr);
    const Mavix::Objects::Vector3<float> yUp(0, 1, 0);
    // For unit vectors a dot product above 0.99 means that they lie within about 8 degrees of each
    // other.
    EXPECT_GT(camera->getVerticalAxis().dot(yUp), 0.99f);
    // Close to zero means perpendicular: the camera looks neither down on the scan nor up at it,
    // within about half a degree.
    EXPECT_LT(std::abs(camera->getViewDirection().dot(yUp)), 0.01f);
    // The view direction points from the camera into the scene, so a camera standing on the +Z
    // side looks along -Z and the product is close to -1.
    EXPECT_LT(camera->getViewDirection().dot(Mavix::Objects::Vector3<float>(0, 0, 1)), -0.99f) << "seen from +Z";

    EXPECT_TRUE(QTest::qWaitFor(DocumentTest::NoticeFaded, 5000));
    // The silhouette alone: the ground the view shows by default lies wider than the model.
    Kvl::UiBase::CommandBase* noEnvironment = controller->findCommand(Kvl::UiToolkit::EnvironmentCommand::className());
    ASSERT_NE(noEnvironment, nullptr);
    noEnvironment->setChecked(true);
    settle();
    const QRect drawn = modelRect();
    // Also guards the division below against a width of zero.
    ASSERT_FALSE(drawn.isEmpty());
    // The limits lie around the expected 0.97 and shut out 0.76. A silhouette 400 pixels wide
    // passes with a height of 388 and fails with 304, the height it would have if Z stood upright.
    const double tallness = double(drawn.height()) / double(drawn.width());
    EXPECT_GT(tallness, 0.88) << drawn.width() << " x " << drawn.height();
    EXPECT_LT(tallness, 1.1) << drawn.width() << " x " << drawn.height();
}

TEST_F(DocumentFlowDisplayTest, PackageOpensDirectlyAndDropOpensAFile)
{
    const QString package = bunnyPackage("drop");
    DialogAnswerer answerer;
    // The drop event keeps only a pointer to this data, so the data is declared first and outlives
    // it.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(package)});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(controller->mouseDrop(&drop));
    ASSERT_TRUE(waitForModel());
    EXPECT_EQ(QFileInfo(currentDocument()->getFilePath()).canonicalFilePath(), QFileInfo(package).canonicalFilePath());
    EXPECT_TRUE(answerer.seen.isEmpty()) << answerer.seen.join('/').toStdString();
}

// The swap of scenes locks every command but Open; once the document is
// open, saving and closing it are possible again.
TEST_F(DocumentFlowDisplayTest, AnOpenedDocumentCanBeSavedAndClosed)
{
    const QString package = bunnyPackage("commands");
    DialogAnswerer answerer;
    ASSERT_TRUE(controller->openFile(package));
    ASSERT_TRUE(waitForModel());
    settle();
    for (const QString& id :
         {Kvl::UiToolkit::SaveMeshCommand::className(), Kvl::UiToolkit::SaveAsMeshCommand::className(),
          Kvl::UiToolkit::CloseMeshCommand::className()}) {
        Kvl::UiBase::CommandBase* command = controller->findCommand(id);
        ASSERT_NE(command, nullptr) << id.toStdString();
        EXPECT_TRUE(command->isEnabled()) << id.toStdString();
    }
}

// Every step the end of a load takes runs on the main thread, after the
// start, and takes back only the context this load pushed.
TEST_F(DocumentFlowDisplayTest, LoadEndsOnTheMainThreadAndLeavesOthersContextsAlone)
{
    const QString package = bunnyPackage("context");
    auto recorder = std::make_unique<SwapThreadRecorder>();
    // The recorder has two bases, and the cast picks the protocol by which the view registers its
    // observers. The removal at the end has to name the same one.
    view->addObserver(static_cast<Kvl::UiToolkit::MeshViewSceneChangeProtocol*>(recorder.get()));
    // Stands for a lock that somebody else holds. A load that took back one context too many would
    // remove this one, and the stack would end below the size noted here.
    controller->pushContext(controller->disabledContext(QStringLiteral("selection")));
    settle();
    const int before = controller->contextStackSize();
    ASSERT_TRUE(controller->openFile(package));
    ASSERT_TRUE(waitForModel());
    EXPECT_EQ(controller->contextStackSize(), before);
    EXPECT_TRUE(QTest::qWaitFor(DocumentTest::NoticeFaded, 5000));
    // Without at least one recorded swap, the zero count of swaps off the main thread would prove
    // nothing.
    EXPECT_GT(recorder->swaps, 0);
    EXPECT_EQ(recorder->offMainThread, 0);
    // The view outlives the recorder, so the recorder is taken off before it is freed.
    view->removeObserver(static_cast<Kvl::UiToolkit::MeshViewSceneChangeProtocol*>(recorder.get()));
}

// The service may report after the controller is gone: nothing may touch it.
TEST_F(DocumentFlowDisplayTest, ControllerDestroyedDuringALoadIgnoresItsEnd)
{
    const QString package = bunnyPackage("gone");
    ASSERT_TRUE(controller->openFile(package));
    // The controller goes with its view, so from here on the test asks only the guarded view
    // pointer and the service.
    delete view.data();
    // Gives the load time to end and report while nobody is left to receive it. A report that
    // still reached for the controller would show up as a crash here.
    QTest::qWait(3000);
    settle();
    EXPECT_TRUE(view.isNull());
    // The service is shared by the process and may still hold the document, so it is closed here
    // and not left to later tests.
    if (auto document = DocumentService::GetInstance().getDocumentbyPath(package))
        DocumentService::GetInstance().closeDocument(document->getId());
}

TEST_F(DocumentFlowDisplayTest, DamagedPackageLoadsAfterRepairOrFailsCleanly)
{
    const QString package = bunnyPackage("damaged");
    QByteArray bytes;
    {
        QFile file(package);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }
    // Garbles a few bytes of the stored mesh arrays in the first half: their
    // checksums fail, while the archive's directory at the end stays whole.
    ASSERT_GT(bytes.size(), 4096);
    // Overwrites sixteen bytes starting at a third of the file: in a package of 9000 bytes, those
    // at 3000 to 3015. The size check above keeps this range well clear of the end.
    for (int i = bytes.size() / 3; i < bytes.size() / 3 + 16; ++i)
        bytes[i] = char(0x5a);
    const auto writeDamaged = [&] {
        QFile file(package);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    };
    writeDamaged();
    // Confirms that the service sees the damage; otherwise no repair question would come and the
    // rest would test a sound package.
    ASSERT_TRUE(Mavix::IO::GetMeshIOService()->isQvmCorrupted(package.toStdWString()));

    {
        // Refused: the damaged package is tried and fails with the message; nothing stays behind.
        DialogAnswerer answerer;
        answerer.queue(QStringLiteral("No"));
        controller->openFile(package);
        ASSERT_TRUE(waitForIdle());
        (void)QTest::qWaitFor([&] { return answerer.seen.size() >= 2 || currentDocument(); }, 5000);
        settle();
        ASSERT_GE(answerer.seen.size(), 1);
        EXPECT_TRUE(answerer.seen.first().contains("Some issues were found with the qvm."));
        // Two endings are accepted after "No". Either the load gets through in spite of the damage
        // and a document is open, or it fails, and then a second dialog has to say so and the
        // service must have let go of the document.
        if (!currentDocument()) {
            ASSERT_EQ(answerer.seen.size(), 2) << answerer.seen.join('/').toStdString();
            EXPECT_TRUE(answerer.seen.last().contains("Unable to load mesh.")) << answerer.seen.last().toStdString();
            EXPECT_FALSE(DocumentService::GetInstance().getDocumentbyPath(package));
        }
        EXPECT_TRUE(QTest::qWaitFor(DocumentTest::NoticeFaded, 5000));
        EXPECT_EQ(controller->contextStackSize(), 0);
        // Closes whatever the first part may have left open, so the second part starts without a
        // document.
        controller->closeFile([] {});
    }
    {
        // Accepted: repaired, the original kept beside it, and loaded.
        DialogAnswerer answerer;
        answerer.queue(QStringLiteral("Yes"));
        ASSERT_TRUE(controller->openFile(package));
        ASSERT_TRUE(waitForModel());
        EXPECT_EQ(answerer.seen.size(), 1) << answerer.seen.join('/').toStdString();
        EXPECT_FALSE(Mavix::IO::GetMeshIOService()->isQvmCorrupted(package.toStdWString()));
        QFile backup(package + ".bak");
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        // The backup must match the damaged file byte for byte: the repair changes the package
        // itself and leaves the former content beside it.
        EXPECT_EQ(backup.readAll(), bytes);
    }
}

TEST_F(DocumentFlowDisplayTest, ImportOverAnExistingPackageAsksAndAFailedConversionKeepsIt)
{
    const QString package = bunnyPackage("scan");
    QFile original(package);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray kept = original.readAll();
    // Closed before the import, so that the test holds no handle on the package while the
    // controller works with that path.
    original.close();
    // Shares its base name with the existing package, because importing scan.obj aims at scan.qvm.
    // That is what brings up the question.
    const QString broken = QDir(folder.path()).filePath("scan.obj");
    {
        QFile file(broken);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // The face refers to vertices 7 to 9 although none is defined, and the second line is no
        // OBJ statement, so the conversion has to fail.
        file.write("f 7 8 9\nnot a mesh\n");
    }
    DialogAnswerer answerer;
    answerer.queue(QStringLiteral("Overwrite"));
    controller->openFile(broken);
    ASSERT_TRUE(waitForIdle());
    (void)QTest::qWaitFor([&] { return answerer.seen.size() >= 2; }, 5000);
    settle();
    // First the question about the existing package, then the message of the failed conversion.
    ASSERT_EQ(answerer.seen.size(), 2) << answerer.seen.join('/').toStdString();
    EXPECT_TRUE(answerer.seen.first().contains("Importing the OBJ.")) << answerer.seen.first().toStdString();
    EXPECT_TRUE(answerer.seen.first().contains("scan.qvm already exists."));
    EXPECT_TRUE(answerer.seen.last().contains("Mesh conversion failed.")) << answerer.seen.last().toStdString();
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Even after "Overwrite" the old package must survive a conversion that fails, so it may be
    // replaced only by a result that succeeded.
    EXPECT_EQ(original.readAll(), kept);
    EXPECT_EQ(controller->contextStackSize(), 0);
}

// The question asked when the package of an imported mesh exists already:
// Cancel, and a cancelled file dialog, convert nothing; a name chosen without
// the package extension still names the package that opens. The existing
// package stays as it was.
TEST_F(DocumentFlowDisplayTest, ImportOverAnExistingPackageFollowsTheAnswer)
{
    const QString package = bunnyPackage("scan");
    const QString obj = QDir(folder.path()).filePath("scan.obj");
    QFile original(package);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray kept = original.readAll();
    original.close();
    const QString chosen = QDir(folder.path()).filePath("chosen");
    struct Case {
        QString answer;
        QString fileName; // empty: the file dialog is cancelled
        // Counts the question itself, so 1 means no file dialog followed and 2 means one did.
        int dialogs;
        QString opened; // empty: nothing opens
    };
    // The row that opens a document comes last, so the rows before it can expect that no document
    // is open. In that row "Save as" leads to the file dialog, the dialog gives "chosen", and
    // chosen.qvm is what opens.
    const Case cases[] = {
        {QStringLiteral("Cancel"), QString(), 1, QString()},
        {QStringLiteral("Save as"), QString(), 2, QString()},
        {QStringLiteral("Save as"), chosen, 2, chosen + ".qvm"},
    };
    for (const Case& row : cases) {
        // A new answerer for each row, so that seen lists only the dialogs of that row.
        DialogAnswerer answerer;
        answerer.queue(row.answer);
        if (!row.fileName.isEmpty())
            answerer.queueFileName(row.fileName);
        controller->openFile(obj);
        // Where nothing opens there is no model to wait for, so only the end of the work is
        // awaited.
        if (row.opened.isEmpty()) {
            ASSERT_TRUE(waitForIdle());
        } else {
            ASSERT_TRUE(waitForModel(30000))
                << answerer.seen.join('/').toStdString() << " busy " << controller->isIOInProgress() << " exists "
                << QFile::exists(row.opened) << " doc " << bool(currentDocument());
        }
        ASSERT_EQ(answerer.seen.size(), row.dialogs) << answerer.seen.join('/').toStdString();
        EXPECT_TRUE(answerer.seen.first().contains("Importing the OBJ.")) << answerer.seen.first().toStdString();
        EXPECT_TRUE(answerer.seen.first().contains("scan.qvm already exists."));
        if (row.dialogs == 2) {
            EXPECT_EQ(answerer.seen.last(), QStringLiteral("file dialog|Save File As"));
        }
        if (row.opened.isEmpty()) {
            EXPECT_FALSE(currentDocument()) << row.answer.toStdString();
        } else {
            ASSERT_TRUE(currentDocument());
            EXPECT_EQ(QFileInfo(currentDocument()->getFilePath()).canonicalFilePath(),
                      QFileInfo(row.opened).canonicalFilePath());
        }
        EXPECT_EQ(controller->contextStackSize(), 0);
    }
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), kept);
}

TEST_F(DocumentFlowDisplayTest, EscDuringALongConversionOpensNothing)
{
    const QString path = QDir(folder.path()).filePath("large.obj");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Makes a grid of 700 x 700 = 490000 vertices and 2 x 699 x 699 = 977202 triangles, big
        // enough that the conversion is still running when Esc comes.
        constexpr int N = 700;
        QByteArray text;
        // About 64 bytes for each vertex: its own line takes at most 12, and the two face lines of
        // its cell at most 46, so the text does not have to grow while it is built.
        text.reserve(64 * N * N);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                text += "v " + QByteArray::number(x) + ' ' + QByteArray::number(y) + ' '
                        + QByteArray::number((x * y) % 7) + '\n';
        for (int y = 0; y + 1 < N; ++y)
            for (int x = 0; x + 1 < N; ++x) {
                // OBJ counts vertices from 1, hence the added one. The first cell gets the
                // triangles 1 2 701 and 2 702 701, which share the diagonal from 2 to 701. The
                // loops stop one short of N because the last row and column start no cell.
                const int a = y * N + x + 1;
                text += "f " + QByteArray::number(a) + ' ' + QByteArray::number(a + 1) + ' ' + QByteArray::number(a + N)
                        + "\nf " + QByteArray::number(a + 1) + ' ' + QByteArray::number(a + N + 1) + ' '
                        + QByteArray::number(a + N) + '\n';
            }
        file.write(text);
    }
    DialogAnswerer answerer;
    ASSERT_TRUE(controller->openFile(path));
    ASSERT_TRUE(controller->isIOInProgress());
    EXPECT_TRUE(controller->onEsc());
    // The first Esc has used up the cancellation, so a second one finds nothing to cancel and is
    // reported as not handled.
    EXPECT_FALSE(controller->onEsc());
    ASSERT_TRUE(waitForIdle());
    // Leaves time for a late result of the cancelled conversion to arrive, so that a document
    // opened by mistake would be noticed.
    QTest::qWait(500);
    settle();
    EXPECT_FALSE(currentDocument());
    EXPECT_TRUE(QTest::qWaitFor(DocumentTest::NoticeFaded, 5000));
    EXPECT_EQ(controller->contextStackSize(), 0);
    EXPECT_TRUE(answerer.seen.isEmpty()) << answerer.seen.join('/').toStdString();
}

// The question's answers: Cancel and a dismissed question keep the document;
// "Don't Save" closes it without putting the unsaved scene into the package's thumbnail.
TEST_F(DocumentFlowDisplayTest, CloseOfAModifiedDocumentFollowsTheAnswer)
{
    const QString package = bunnyPackage("close");
    {
        DialogAnswerer answerer;
        ASSERT_TRUE(controller->openFile(package));
        ASSERT_TRUE(waitForModel());
    }
    // The package must start without a thumbnail, or the check at the end could not tell whether
    // closing had written one.
    ASSERT_FALSE(Mavix::IO::GetMeshIOService()->HasThumbnail(package.toStdWString()));
    // Marks the scene as changed without editing it; this is what makes closing ask.
    view->getScene3D()->setDirty(true);
    // The empty answer stands for a question that is dismissed without choosing a button.
    for (const QString& keep : {QStringLiteral("Cancel"), QString()}) {
        DialogAnswerer answerer;
        answerer.queue(keep);
        bool closed = false;
        // A kept document means a false result and a callback that is not run, so a caller waiting
        // to go on after the close stays put.
        EXPECT_FALSE(controller->closeFile([&closed] { closed = true; }));
        EXPECT_FALSE(closed);
        EXPECT_TRUE(currentDocument());
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_TRUE(answerer.seen.first().contains("Want to save changes before you leave?"));
    }
    DialogAnswerer answerer;
    answerer.queue(QStringLiteral("Don't Save"));
    bool closed = false;
    EXPECT_TRUE(controller->closeFile([&closed] { closed = true; }));
    // Without a save to wait for, the callback has already run when closeFile returns.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(currentDocument());
    EXPECT_FALSE(Mavix::IO::GetMeshIOService()->HasThumbnail(package.toStdWString()));
}

TEST_F(DocumentFlowDisplayTest, CloseOfAnUnmodifiedPackageGivesItAThumbnail)
{
    const QString package = bunnyPackage("thumb");
    ASSERT_TRUE(controller->openFile(package));
    ASSERT_TRUE(waitForModel());
    ASSERT_FALSE(Mavix::IO::GetMeshIOService()->HasThumbnail(package.toStdWString()));
    DialogAnswerer answerer;
    EXPECT_TRUE(controller->closeFile([] {}));
    EXPECT_TRUE(answerer.seen.isEmpty());
    // Checked right after the call with no event loop turn between, so the thumbnail has to be
    // written before closeFile returns.
    EXPECT_TRUE(Mavix::IO::GetMeshIOService()->HasThumbnail(package.toStdWString()));
}

TEST_F(DocumentFlowDisplayTest, SaveAnswerClosesOnceTheSaveHasFinished)
{
    const QString package = bunnyPackage("saved");
    ASSERT_TRUE(controller->openFile(package));
    ASSERT_TRUE(waitForModel());
    view->getScene3D()->setDirty(true);
    DialogAnswerer answerer;
    answerer.queue(QStringLiteral("Save"));
    bool closed = false;
    // True means only that the close is under way. The callback follows when the save has ended,
    // which is why the next line waits for it and does not expect it at once.
    EXPECT_TRUE(controller->closeFile([&closed] { closed = true; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 60000));
    EXPECT_FALSE(currentDocument());
}

// The check of a package for damage reads all of it: the GUI keeps turning
// meanwhile, and the load starts only once the check has found it sound.
TEST_F(DocumentFlowDisplayTest, EventLoopKeepsTurningWhileALargePackageIsChecked)
{
    const QString package = gridPackage("large", 400);
    ASSERT_FALSE(package.isEmpty());
    DialogAnswerer answerer;
    int turns = 0;
    QTimer turn;
    // With an interval of zero the timer fires on each turn of the event loop, so the counter
    // measures how often the GUI got its turn.
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&turns] { ++turns; });
    turn.start();
    ASSERT_TRUE(controller->openFile(package));
    // Becomes 0 if the service already has the document when openFile returns, and -1 if the load
    // has yet to begin.
    const int turnsBeforeLoad = DocumentService::GetInstance().getDocumentbyPath(package) ? 0 : -1;
    EXPECT_TRUE(controller->isIOInProgress());
    // While one open is in progress, another is refused, even for the same file.
    EXPECT_FALSE(controller->openFile(package));
    const bool loadStarted =
        turnsBeforeLoad == 0
        || QTest::qWaitFor([&] { return bool(DocumentService::GetInstance().getDocumentbyPath(package)); }, 60000);
    // If the load had begun inside the call, the loop had no turn and 0 is recorded, which fails
    // the limit of 2 below. Otherwise it is the count when the document showed up: after 30 turns,
    // 30 passes.
    const int turnsDuringCheck = turnsBeforeLoad == 0 ? 0 : turns;
    turn.stop();
    ASSERT_TRUE(loadStarted);
    EXPECT_GE(turnsDuringCheck, 2);
    ASSERT_TRUE(waitForModel());
    EXPECT_TRUE(answerer.seen.isEmpty()) << answerer.seen.join('/').toStdString();
}

// Esc while the package is still being checked: nothing is loaded, the
// controller is free again, and a later open works.
TEST_F(DocumentFlowDisplayTest, EscDuringTheCheckOpensNothing)
{
    const QString package = gridPackage("escaped", 400);
    DialogAnswerer answerer;
    ASSERT_TRUE(controller->openFile(package));
    // If the document is already there, the moment this test needs has passed, so it is skipped
    // and not failed.
    if (DocumentService::GetInstance().getDocumentbyPath(package))
        GTEST_SKIP() << "the check ended inside the call";
    EXPECT_TRUE(controller->onEsc());
    // Esc frees the controller at once, before the event loop has turned.
    EXPECT_FALSE(controller->isIOInProgress());
    settle();
    // Lets the background work that is still running finish, and the settle after it delivers what
    // that work sent. Only then do the checks show that a late result of the cancelled open is
    // dropped.
    Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, 60000);
    settle();
    EXPECT_FALSE(DocumentService::GetInstance().getDocumentbyPath(package));
    EXPECT_FALSE(currentDocument());
    EXPECT_EQ(controller->contextStackSize(), 0);
    EXPECT_TRUE(QTest::qWaitFor(DocumentTest::NoticeFaded, 5000));
    ASSERT_TRUE(controller->openFile(package));
    ASSERT_TRUE(waitForModel());
    EXPECT_TRUE(answerer.seen.isEmpty()) << answerer.seen.join('/').toStdString();
}

// The check runs beside the load. A sound package is loaded by one document
// only; a damaged one, small (its load may end before the check) or large
// (its load is stopped), gets the repair question before any of its model is
// shown, and after the repair loads.
TEST_F(DocumentFlowDisplayTest, SoundPackageLoadsOnceWhileChecked)
{
    const QString package = gridPackage("sound", 200);
    DialogAnswerer answerer;
    // Holds addresses only to count different documents and never follows them, so it does not
    // matter if one is freed meanwhile. Loading the package a second time would normally add a
    // second address.
    QSet<const Kvl::Data::KvlDocument*> documents;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (const auto document = DocumentService::GetInstance().getDocumentbyPath(package))
            documents.insert(document.get());
    });
    watch.start();
    ASSERT_TRUE(controller->openFile(package));
    ASSERT_TRUE(waitForModel());
    watch.stop();
    EXPECT_EQ(documents.size(), 1);
    EXPECT_TRUE(answerer.seen.isEmpty()) << answerer.seen.join('/').toStdString();
    EXPECT_TRUE(QTest::qWaitFor(DocumentTest::NoticeFaded, 5000));
    EXPECT_EQ(controller->contextStackSize(), 0);
}

// The open judges the package in the read of its load: a sound package's
// entries are read as often as one load reads them, and no more.
TEST_F(DocumentFlowDisplayTest, SoundPackageOpenReadsEachEntryOnce)
{
    const QString package = gridPackage("readonce", 200);
    ASSERT_FALSE(package.isEmpty());
    Mavix::IO::ModelData model;
    // The counter keeps running across calls, so each measurement is a difference. If one direct
    // load reads 12 entries, the open below must add 12 as well; 24 would mean that the package
    // was read once for the check and again for the load.
    const uint64_t beforeLoad = Mavix::IO::MeshIOService::entryReads();
    ASSERT_EQ(Mavix::IO::GetMeshIOService()->readPackage(package.toStdWString(), model, {}), Mavix::IO::eMeshLoaded);
    const uint64_t oneLoad = Mavix::IO::MeshIOService::entryReads() - beforeLoad;
    // A count of zero would let the comparison at the end pass without proving anything.
    ASSERT_GT(oneLoad, 0u);

    DialogAnswerer answerer;
    const uint64_t beforeOpen = Mavix::IO::MeshIOService::entryReads();
    ASSERT_TRUE(controller->openFile(package));
    ASSERT_TRUE(waitForModel());
    // Settles before the counter is read again, so that reads set off by calls still queued are
    // included.
    settle();
    EXPECT_EQ(Mavix::IO::MeshIOService::entryReads() - beforeOpen, oneLoad);
    EXPECT_TRUE(answerer.seen.isEmpty()) << answerer.seen.join('/').toStdString();
}

// Until the repair question is answered the view holds no scene with a model
// of the damaged package, not even for a turn of the event loop.
TEST_F(DocumentFlowDisplayTest, DamagedPackageIsNeverOnTheViewBeforeTheAnswer)
{
    const QString package = gridPackage("unseendamage", 200);
    ASSERT_FALSE(damage(package).isEmpty());
    DialogAnswerer answerer;
    answerer.queue(QStringLiteral("No"));
    bool onViewBeforeQuestion = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const auto document = DocumentService::GetInstance().getDocumentbyPath(package);
        // Compares the scenes themselves, so the document's scene counts as on the view even while
        // its model is still missing. Once the question has been asked, the watch no longer
        // records anything.
        if (answerer.seen.isEmpty() && document && view->getScene3D() == document->getScene())
            onViewBeforeQuestion = true;
    });
    watch.start();
    ASSERT_TRUE(controller->openFile(package));
    // Waits for both dialogs: the repair question and, after "No", the message that the mesh could
    // not be loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.seen.size() >= 2; }, 20000));
    watch.stop();
    settle();
    EXPECT_FALSE(onViewBeforeQuestion);
    EXPECT_TRUE(answerer.seen.first().contains("Some issues were found with the qvm."));
    EXPECT_TRUE(answerer.seen.last().contains("Unable to load mesh.")) << answerer.seen.last().toStdString();
    EXPECT_FALSE(currentDocument());
    EXPECT_EQ(controller->contextStackSize(), 0);
}

TEST_F(DocumentFlowDisplayTest, DamagedPackageGetsTheRepairQuestionBeforeItsModelIsShown)
{
    // Zero stands for the small bunny package and 400 for a large grid, so the check and the load
    // can end in either order.
    for (const int cells : {0, 400}) {
        SCOPED_TRACE(cells);
        const QString name = QStringLiteral("damaged%1").arg(cells);
        const QString package = cells == 0 ? bunnyPackage(name) : gridPackage(name, cells);
        const QByteArray bytes = damage(package);
        ASSERT_FALSE(bytes.isEmpty());
        ASSERT_TRUE(Mavix::IO::GetMeshIOService()->isQvmCorrupted(package.toStdWString()));

        DialogAnswerer answerer;
        answerer.queue(QStringLiteral("Yes"));
        bool shownBeforeQuestion = false;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // Counts the model as shown only when the load has ended as well: a document is open,
            // its scene has a main model and the controller is idle, all before any dialog was
            // seen.
            if (answerer.seen.isEmpty() && currentDocument() && view->getScene3D()->getMainModel()
                && !controller->isIOInProgress())
                shownBeforeQuestion = true;
        });
        watch.start();
        ASSERT_TRUE(controller->openFile(package));
        ASSERT_TRUE(waitForModel());
        watch.stop();
        EXPECT_FALSE(shownBeforeQuestion);
        ASSERT_EQ(answerer.seen.size(), 1) << answerer.seen.join('/').toStdString();
        EXPECT_TRUE(answerer.seen.first().contains("Some issues were found with the qvm."));
        EXPECT_FALSE(Mavix::IO::GetMeshIOService()->isQvmCorrupted(package.toStdWString()));
        QFile backup(package + ".bak");
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        EXPECT_EQ(backup.readAll(), bytes);
        EXPECT_TRUE(QTest::qWaitFor(DocumentTest::NoticeFaded, 5000));
        EXPECT_EQ(controller->contextStackSize(), 0);
        // The next round must start without a document, because the watch does not look at which
        // package is open and could take this one for a model shown too early.
        controller->closeFile([] {});
        settle();
    }
}

// A load and a conversion begin once the view's notice has been drawn, but
// never wait for good: with the notice's window hidden a package and an OBJ
// still open.
TEST_F(DocumentFlowDisplayTest, FilesOpenWhenTheNoticeWindowIsNeverDrawn)
{
    const QString files[] = {bunnyPackage("unseen"), copyBunny("hidden.obj")};
    DialogAnswerer answerer;
    // Shows a notice that does not fade, so that the bar exists and can be found below.
    controller->showNotification(QStringLiteral("ready"), Kvl::UiBase::ENotificationFadeOption_NoFade, 0, false);
    settle();
    auto* bar = view->findChild<Kvl::UiBase::NotificationBar*>();
    ASSERT_NE(bar, nullptr);
    // The bar has a window of its own, so hiding that window leaves the view itself visible.
    ASSERT_NE(bar->window(), view->window());
    for (const QString& file : files) {
        // Hidden anew before each open, so that the OBJ starts under the same condition as the
        // package.
        bar->window()->hide();
        settle();
        ASSERT_TRUE(controller->openFile(file)) << file.toStdString();
        // An open that waited for the notice to be drawn would run into this limit.
        ASSERT_TRUE(waitForModel(20000)) << file.toStdString();
        // Only the base names are compared, because hidden.obj opens as hidden.qvm while the
        // package opens under its own name.
        EXPECT_EQ(QFileInfo(currentDocument()->getFilePath()).completeBaseName(), QFileInfo(file).completeBaseName());
        EXPECT_EQ(controller->contextStackSize(), 0);
    }
    EXPECT_TRUE(answerer.seen.isEmpty()) << answerer.seen.join('/').toStdString();
}

// Esc before the conversion has begun (its notice not yet drawn): nothing is
// converted or opened, the controller is free again, and a later open works.
TEST_F(DocumentFlowDisplayTest, EscBeforeTheConversionBeginsConvertsNothing)
{
    const QString obj = copyBunny("early.obj");
    const QString package = QDir(folder.path()).filePath("early.qvm");
    DialogAnswerer answerer;
    ASSERT_TRUE(controller->openFile(obj));
    ASSERT_TRUE(controller->isIOInProgress());
    // The event loop has not turned since openFile, so the notice cannot have been painted and the
    // conversion is still held back.
    EXPECT_TRUE(controller->onEsc());
    ASSERT_TRUE(waitForIdle(5000));
    // Any conversion that had begun after all would be finished by now, so the missing package
    // shows that none was started.
    Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, 60000);
    settle();
    EXPECT_FALSE(QFile::exists(package));
    EXPECT_FALSE(currentDocument());
    EXPECT_EQ(controller->contextStackSize(), 0);
    EXPECT_TRUE(QTest::qWaitFor(DocumentTest::NoticeFaded, 5000));
    // The same OBJ again. As the cancelled attempt left no package, no question about an existing
    // one comes up, and seen stays empty to the end.
    ASSERT_TRUE(controller->openFile(obj));
    ASSERT_TRUE(waitForModel());
    EXPECT_TRUE(QFile::exists(package));
    EXPECT_TRUE(answerer.seen.isEmpty()) << answerer.seen.join('/').toStdString();
}

} // namespace
