/*
 * Checks the command that closes the open document and the one that goes back from a view. The
 * document tests go through the real document service: openSquare() writes a small package, opens
 * it and waits for the load, and close() then runs the command on the scene in the view. Whether a
 * save question appears depends on the scene's dirty flag, and because close() returns only after
 * that dialog is answered, the answer has to be arranged before the call. The back command needs
 * no document, only a controller that gives a scripted answer.
 */
#include "../support/CommandTestSupport.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/IO/ModelData.h>
#include <app_service/service/documents/DocumentService.h>
#include <ui_base/view/BaseView.h>
#include <ui_base/view/BaseViewController.h>
#include <ui_toolkit/commands/CloseMeshCommand.h>
#include <ui_toolkit/commands/CloseViewCommand.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <QTimer>

namespace Kvl::UiToolkit::Testing {
namespace {

TEST(CloseMeshCommandTest, IsTheCloseActionWithItsIdTagsAndKeys)
{
    ControllerFixture fixture;
    auto* close = dynamic_cast<CloseMeshCommand*>(fixture.controller->findCommand(CloseMeshCommand::className()));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->commandId(), QStringLiteral("Kvl::UiToolkit::CloseMeshCommand"));
    // findCommand() returned the command by its class name although its object name is empty, so
    // the look-up cannot rest on object names.
    EXPECT_TRUE(close->objectName().isEmpty());
    // Compared with Qt's own list, because the standard Close keys differ between platforms.
    EXPECT_EQ(close->shortcuts(), QKeySequence::keyBindings(QKeySequence::Close));
    EXPECT_EQ(close->text(), QStringLiteral("Close"));
    EXPECT_EQ(close->toolTip(), QStringLiteral("Close this model"));
    EXPECT_EQ(close->commandTags(), (QStringList{QStringLiteral("mesh"), QStringLiteral("document")}));
}

TEST(CloseMeshCommandTest, AViewWithoutADocumentHasNothingToClose)
{
    ControllerFixture fixture;
    auto* close = fixture.controller->findCommand(CloseMeshCommand::className());
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->onExecute(false));
    // The result alone would not tell an early stop from a refused close; the empty log shows that
    // the controller recorded no call.
    EXPECT_TRUE(fixture.controller->log.empty());
}

TEST(CloseMeshCommandTest, WithoutAControllerNothingHappens)
{
    CloseMeshCommand close(nullptr);
    EXPECT_FALSE(close.onExecute(false));
}

class CloseMeshDocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Kvl::Services::DocumentService::GetInstance().Initialize()); }

    bool hasDocument()
    {
        return Kvl::Services::DocumentService::GetInstance().getDocumentbyScene(fixture.view->getScene3D()) != nullptr;
    }
    void openSquare()
    {
        fixture.controller->realDocuments = true;
        ASSERT_TRUE(fixture.controller->openFile(WriteSquarePackage(dir)));
        // An accepted openFile() is not yet a loaded document. The wait runs the event loop until
        // the scene has its document and the I/O has ended, for at most 30 seconds.
        ASSERT_TRUE(QTest::qWaitFor([this] { return hasDocument() && !fixture.controller->isIOInProgress(); }, 30000));
        settle();
    }
    bool close() { return fixture.controller->findCommand(CloseMeshCommand::className())->onExecute(false); }

    // Declared before the fixture and so destroyed after it: the package stays on disk as long as
    // the controller lives.
    QTemporaryDir dir;
    ControllerFixture fixture;
};

TEST_F(CloseMeshDocumentTest, AnUnchangedDocumentClosesAndASecondCloseFindsNothing)
{
    openSquare();
    EXPECT_TRUE(close());
    settle();
    EXPECT_FALSE(hasDocument());
    EXPECT_NE(fixture.view->getScene3D(), nullptr);

    fixture.controller->log.clear();
    EXPECT_FALSE(close());
    EXPECT_TRUE(fixture.controller->log.empty());
}

TEST_F(CloseMeshDocumentTest, ClosingTheSaveQuestionWithoutAnAnswerKeepsTheDocument)
{
    openSquare();
    fixture.view->getScene3D()->setDirty(true);
    bool asked = false;
    WhenDialogShows([&asked](Kvl::UiBase::TaskDialog* dialog) {
        asked = true;
        dialog->reject();
    });

    EXPECT_FALSE(close());
    // Tells a close that the question stopped from one that failed for another reason.
    EXPECT_TRUE(asked);
    EXPECT_TRUE(hasDocument());
    fixture.view->getScene3D()->setDirty(false);
}

// The dirty flag follows the history: a recorded edit asks to be saved, the
// same edit undone closes without a question, redone asks again.
TEST_F(CloseMeshDocumentTest, AnEditUndoneBackToTheSavedModelClosesWithoutAQuestion)
{
    openSquare();
    Mavix::Graphics::QvmScene* scene = fixture.view->getScene3D();
    auto* model = dynamic_cast<Mavix::Graphics::QvmModel*>(scene->getMainModelInternal().get());
    ASSERT_NE(model, nullptr);
    ASSERT_FALSE(scene->isDirty());
    const std::shared_ptr<Mavix::IO::ModelData> before = model->snapshot();
    // The edit goes into a copy, since the snapshot must stay the state that undo returns to.
    auto edited = std::make_shared<Mavix::IO::ModelData>(*before);
    edited->mesh.point(Mavix::IO::QvmTriMesh::VertexHandle(0))[2] += 1.0f;
    model->replaceData(edited);
    scene->undoManager()->recordStep(model, before);

    // Answers every save question with a close of the dialog, which keeps the document.
    int questions = 0;
    // Repeats, as the test closes more than once. The ticks arrive while close() waits in the
    // dialog's own event loop; the timer is destroyed before the counter its handler refers to.
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&questions] {
        if (auto* dialog = qobject_cast<Kvl::UiBase::TaskDialog*>(QApplication::activeModalWidget())) {
            ++questions;
            dialog->reject();
        }
    });
    answering.start(10);
    EXPECT_FALSE(close());
    EXPECT_EQ(questions, 1) << "the edit is not saved";

    // Undo followed by redo ends at the edited model, so the dirty flag has to come back and not
    // just be cleared by the first undo.
    ASSERT_TRUE(scene->undoManager()->undo());
    ASSERT_TRUE(scene->undoManager()->redo());
    EXPECT_FALSE(close());
    EXPECT_EQ(questions, 2) << "redone, the edit is there again";

    ASSERT_TRUE(scene->undoManager()->undo());
    EXPECT_TRUE(close());
    EXPECT_EQ(questions, 2) << "undone, the model is the saved one";
    settle();
    EXPECT_FALSE(hasDocument());
}

// A controller whose dismissal answer is set by the test.
class ScriptedDismissal : public Kvl::UiBase::BaseViewController {
public:
    // Dismisses nothing; it counts the question and gives the scripted answer.
    bool dismissViewController() override
    {
        ++asked;
        return answer;
    }
    bool answer = true;
    int asked = 0;
};

TEST(CloseViewCommandTest, IsTheBackButtonWithoutTagsOrController)
{
    CloseViewCommand back(nullptr);
    EXPECT_EQ(back.commandId(), QStringLiteral("Kvl::UiToolkit::CloseViewCommand"));
    EXPECT_EQ(back.objectName(), back.commandId());
    EXPECT_EQ(back.text(), QStringLiteral("Back"));
    EXPECT_EQ(back.toolTip(), QStringLiteral("Back"));
    EXPECT_TRUE(back.commandTags().isEmpty());
    EXPECT_TRUE(back.shortcuts().isEmpty());
    EXPECT_EQ(back.getViewController(), nullptr);
    EXPECT_EQ(back.executionQoS(), Mavix::Core::eQoSMain);
}

struct DismissCase {
    const char* name;
    bool hasController;
    bool answer;
    bool expected;
};

class CloseViewDismissTest : public ::testing::TestWithParam<DismissCase> {};

TEST_P(CloseViewDismissTest, PassesTheControllersAnswerOn)
{
    const DismissCase& c = GetParam();
    auto* controller = new ScriptedDismissal();
    const std::unique_ptr<Kvl::UiBase::BaseView> view(controller->getView()); // owns the controller
    controller->answer = c.answer;
    // The controller lives on in the case without one too, so that its count can be read and shown
    // to be 0.
    CloseViewCommand back(c.hasController ? controller : nullptr);

    EXPECT_EQ(back.onExecute(false), c.expected);
    EXPECT_EQ(controller->asked, c.hasController ? 1 : 0);
}

// NoController pairs an answer of true with an expected false: a command that reached the
// controller anyway would return the wrong value.
INSTANTIATE_TEST_SUITE_P(Cases, CloseViewDismissTest,
                         ::testing::Values(DismissCase{"Dismissed", true, true, true},
                                           DismissCase{"Refused", true, false, false},
                                           DismissCase{"NoController", false, true, false}),
                         [](const ::testing::TestParamInfo<DismissCase>& info) {
                             // GoogleTest puts this into the test's name, so the case names must
                             // be unique and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace Kvl::UiToolkit::Testing
