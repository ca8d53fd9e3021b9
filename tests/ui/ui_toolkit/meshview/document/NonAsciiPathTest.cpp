/*
 * Opens a scan or a ready-made package through the real controller and document service, with
 * non-ASCII characters in the file name or the folder name. Each case copies the bunny mesh into a
 * temporary folder, converts it beforehand if the case asks for a package, and then waits for the
 * controller to become idle. It passes when a model is shown, the document lies at the expected
 * package path and no dialog appeared on the way. The fixture keeps the view only through a
 * QPointer and closes its document before deleting it.
 */
#include "DocumentTestSupport.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmScene.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

using DocumentTest::DialogAnswerer;
using DocumentTest::TestController;
using Kvl::Services::DocumentService;

namespace {

// A scan or a package whose folder or name the C locale cannot represent is
// opened through the controller like any other; the request always ends.
struct NonAsciiCase {
    const char* folder;
    const char* file;
    bool convertFirst; // the file is a package made beforehand from the scan
};

class NonAsciiPathTest : public ::testing::TestWithParam<NonAsciiCase> {
protected:
    void SetUp() override
    {
        Mavix::Graphics::GetYgsCtrl()->Initialize();
        DocumentService::GetInstance().Initialize();
        ASSERT_TRUE(root.isValid());
        controller = new TestController();
        view = controller->getView();
        view->resize(320, 240);
        view->show();
    }

    void TearDown() override
    {
        // Lives until the end of TearDown, so a question left open by a failed step gets an answer
        // while the queue is drained.
        DialogAnswerer closing;
        settle();
        if (view) {
            // The document is looked up through the view's scene, so it has to be closed before
            // the view is deleted.
            if (auto document = currentDocument())
                DocumentService::GetInstance().closeDocument(document->getId());
            delete view.data();
        }
        settle();
    }

    // Drains the work posted to the main queue first, then gives Qt 50 ms for the events that this
    // work produced.
    static void settle()
    {
        Mavix::Core::Testing::drainMainQueue(5000);
        QTest::qWait(50);
    }

    std::shared_ptr<Kvl::Data::KvlDocument> currentDocument() const
    {
        return DocumentService::GetInstance().getDocumentbyScene(view->getScene3D());
    }

    // Converts the scan into the package through the service, as a prior session would have.
    static bool convert(const QString& scan, const QString& package)
    {
        // Shared with the handler, so a conversion that ends after the wait has timed out still
        // writes to live memory. The -1 means "not ended yet"; the wait relies on real statuses
        // being zero or more.
        auto status = std::make_shared<std::atomic<int>>(-1);
        if (!DocumentService::GetInstance().convertDocument(
                scan, package, [status](Kvl::Services::DocumentStatus ended) { *status = int(ended); }))
            return false;
        return QTest::qWaitFor([&] { return *status >= 0; }, 120000) && *status == int(Kvl::Services::Converted);
    }

    QTemporaryDir root;
    TestController* controller = nullptr;
    QPointer<Kvl::UiToolkit::MeshView> view;
};

TEST_P(NonAsciiPathTest, OpensAndLeavesTheControllerIdle)
{
    const NonAsciiCase& c = GetParam();
    // The names are stored as UTF-8 bytes and decoded explicitly, so they do not depend on the
    // locale the test runs in.
    ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromUtf8(c.folder)));
    const QDir folder(QDir(root.path()).filePath(QString::fromUtf8(c.folder)));
    const QString file = folder.filePath(QString::fromUtf8(c.file));
    // With convertFirst the mesh is copied to scan.obj and the named file is made from it;
    // otherwise the copy itself is the file to open.
    const QString scan = c.convertFirst ? folder.filePath(QStringLiteral("scan.obj")) : file;
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj"), scan));
    if (c.convertFirst) {
        ASSERT_TRUE(convert(scan, file));
    }

    // Must exist before openFile(), so that an unexpected dialog is answered and recorded in
    // "seen" instead of blocking the wait.
    DialogAnswerer answerer;
    ASSERT_TRUE(controller->openFile(file));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !controller->isIOInProgress(); }, 120000)) << "the request never ended";
    settle();
    const auto document = currentDocument();
    ASSERT_TRUE(document) << answerer.seen.join('/').toStdString();
    EXPECT_TRUE(view->getScene3D()->getMainModel());
    // A package opens in place, a scan as the package beside it: bunny.obj is expected as
    // bunny.qvm in the same folder.
    const QString expected = c.convertFirst ? file : folder.filePath(QFileInfo(file).completeBaseName() + ".qvm");
    EXPECT_EQ(QFileInfo(document->getFilePath()).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
    EXPECT_TRUE(answerer.seen.isEmpty()) << answerer.seen.join('/').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Names, NonAsciiPathTest,
                         ::testing::Values(NonAsciiCase{"x", "Hasen-\xc3\xbc.obj", false},
                                           NonAsciiCase{"x", "\xc3\xbc.qvm", true},
                                           NonAsciiCase{"Gr\xc3\xb6\xc3\x9f\xe3\x81\x86", "bunny.obj", false}));

} // namespace
