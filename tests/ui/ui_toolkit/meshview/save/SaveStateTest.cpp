// The controller's save operations without a loaded model: refusals, the
// end-of-save reactions and on which thread they touch the scene.
#include "SaveTestSupport.h"

#include <app_service/service/documents/KvlDocument.h>
#include <ui_base/command/CommandContext.h>

#include <gtest/gtest.h>

#include <thread>

using Kvl::Services::DocumentStatus;
using SaveTest::DialogAnswerer;
using SaveTest::Settle;
using SaveTest::TestController;

namespace {

// Builds a new controller and view for each test without opening a file or showing the view, so a
// test calls the save steps directly and sets the I/O flag or the scene by hand where it needs
// them.
class SaveStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Mavix::Graphics::GetYgsCtrl()->Initialize();
        Kvl::Services::DocumentService::GetInstance().Initialize();
        controller = new TestController();
        view = controller->getView();
    }

    // Queued main-thread work runs while the controller is still there to receive it, and only
    // then is the view deleted. A test that deletes the view itself must set the pointer to null,
    // which makes this second delete do nothing.
    void TearDown() override
    {
        Settle();
        delete view;
    }

    TestController* controller = nullptr;
    Kvl::UiToolkit::MeshView* view = nullptr;
};

TEST_F(SaveStateTest, WithoutADocumentSaveAndCloseSucceedAndSaveAsIsRefused)
{
    DialogAnswerer answerer;
    bool called = false;
    // Captures a local by reference, so it must not run after the test body has ended. The flag
    // stays false below: with no document, saveFile reports success without calling its
    // completion.
    const auto completion = [&called](std::shared_ptr<Kvl::Data::KvlDocument>, DocumentStatus) { called = true; };
    EXPECT_TRUE(controller->saveFile(completion, {}));
    EXPECT_FALSE(controller->saveAsFile(QStringLiteral("/tmp/model.qvm")));
    EXPECT_TRUE(controller->saveFileSynchronously());
    EXPECT_TRUE(controller->closeFileSynchronously());
    Settle();
    EXPECT_FALSE(called);
    EXPECT_FALSE(controller->isIOInProgress());
    EXPECT_TRUE(answerer.seen.isEmpty());
}

TEST_F(SaveStateTest, EverySaveAndTheShutdownAreRefusedSilentlyWhileIOIsOutstanding)
{
    DialogAnswerer answerer;
    // Raising the flag by hand stands in for a running save, so the refusals can be checked
    // without a file or a second thread.
    controller->setIOInProgress(true);
    EXPECT_FALSE(controller->saveFile({}, {}));
    EXPECT_FALSE(controller->saveAsFile(QStringLiteral("/tmp/model.qvm")));
    EXPECT_FALSE(controller->saveFileSynchronously());
    EXPECT_FALSE(controller->closeFileSynchronously());
    EXPECT_FALSE(controller->canShutdown());
    Settle();
    // A refused call must leave the flag as it found it, since the flag belongs to the operation
    // that is still outstanding.
    EXPECT_TRUE(controller->isIOInProgress());
    EXPECT_TRUE(answerer.seen.isEmpty());
    controller->setIOInProgress(false);
}

// The end of a save that pushed no saving context (it ended inside the
// request, or it was synchronous) leaves contexts of others alone.
TEST_F(SaveStateTest, TheEndOfASaveTakesBackNoContextItDidNotPush)
{
    // Not asserted on here, but needed: SaveFailed raises a warning, and the answerer clicks it
    // away while Settle waits.
    DialogAnswerer answerer;
    (void)controller->pushContext(Kvl::UiBase::CommandContext());
    Settle();
    ASSERT_EQ(controller->contextStackSize(), 1);
    for (const DocumentStatus status : {Kvl::Services::Saved, Kvl::Services::SaveFailed}) {
        // Raised again in each round because the handler lowers it. The null document is passed
        // with Saved as well, so the handler has to cope with a success that names no document.
        controller->setIOInProgress(true);
        controller->saveCompletionHandler(nullptr, status);
        Settle();
        EXPECT_EQ(controller->contextStackSize(), 1) << status;
        EXPECT_FALSE(controller->isIOInProgress());
    }
}

TEST_F(SaveStateTest, AFailedSaveTellsWhy)
{
    struct Case {
        DocumentStatus status;
        const char* message;
    };
    // Only SaveNotWritable has a text of its own. LoadFailed, which is no save result, shows that
    // other failures fall back to the general message.
    const Case cases[] = {
        {Kvl::Services::SaveNotWritable, "File is not writable."},
        {Kvl::Services::SaveFailed, "Mesh failed to save."},
        {Kvl::Services::LoadFailed, "Mesh failed to save."},
    };
    for (const Case& c : cases) {
        // A new answerer for each case starts with an empty list, so exactly one entry means that
        // this case raised exactly one dialog.
        DialogAnswerer answerer;
        controller->setIOInProgress(true);
        controller->saveCompletionHandler(nullptr, c.status);
        // Checked before the event loop turns: the handler itself lowers the flag, and the warning
        // may come up later, which is why the next step waits for it.
        EXPECT_FALSE(controller->isIOInProgress());
        (void)QTest::qWaitFor([&answerer] { return !answerer.seen.isEmpty(); }, 3000);
        ASSERT_EQ(answerer.seen.size(), 1) << c.status;
        EXPECT_TRUE(answerer.seen.front().contains(QString::fromLatin1(c.message)))
            << answerer.seen.front().toStdString();
    }
}

TEST_F(SaveStateTest, AFailureWarningForAControllerGoneMeanwhileIsNotShown)
{
    DialogAnswerer answerer;
    // Nothing turns the event loop between this call and the delete, so a warning that the handler
    // has queued finds its controller already gone.
    controller->saveCompletionHandler(nullptr, Kvl::Services::SaveFailed);
    delete view;
    view = nullptr;
    // Longer than the usual wait: at one look every 20 ms the answerer gets about ten chances in
    // 200 ms to notice a dialog that should not be there.
    Settle(200);
    EXPECT_TRUE(answerer.seen.isEmpty());
}

// The service reports the end on its writing thread; the scene's flag and
// the window title are changed on the main thread, with the scene the view
// shows then.
TEST_F(SaveStateTest, ASaveEndedOnAWorkerMarksTheSceneSavedOnTheMainThread)
{
    auto titles = std::make_shared<SaveTest::TitleRecorder>();
    Kvl::Services::ApplicationService::GetInstance().setDelegate(titles, false);
    // The path serves only as the expected title. The test reports a save as ended and does not
    // run one.
    const auto document = std::make_shared<Kvl::Data::KvlDocument>(QStringLiteral("/tmp/saved.qvm"));
    controller->setScene3D(document->getScene());
    ASSERT_EQ(controller->getScene3D(), document->getScene());
    document->getScene()->setDirty(true);
    controller->setIOInProgress(true);

    std::thread writer([this, document] { controller->saveCompletionHandler(document, Kvl::Services::Saved); });
    // The main thread goes straight from starting the writer to joining it, so work queued for the
    // main thread cannot have run yet. The three checks that follow therefore see just what the
    // handler did on the worker: the I/O flag is down, while the scene is still dirty and no title
    // has been set.
    writer.join();
    EXPECT_FALSE(controller->isIOInProgress());
    EXPECT_TRUE(document->getScene()->isDirty());
    EXPECT_TRUE(titles->titles.isEmpty());

    Settle();
    EXPECT_FALSE(document->getScene()->isDirty());
    EXPECT_EQ(titles->titles, QStringList{document->getFilePath()});
    // Takes the scene out of the view before the local document goes, and below the recorder out
    // of the application service, whose single instance lives on into later tests.
    controller->setScene3D(nullptr);
    Kvl::Services::ApplicationService::GetInstance().setDelegate(std::shared_ptr<SaveTest::TitleRecorder>(), false);
}

} // namespace
