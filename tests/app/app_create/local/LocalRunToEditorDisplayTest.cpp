// A local model from the photo page to the editor, under a display, in the
// program's window: photos the graphics engine rendered of an object with
// thin fingers and a hollow are added to the page and validated; the page's
// create button, its flyout and question answered, starts the local run with
// the progress dialog; a cancel from the dialog while the dense step works
// leaves no package and the project ready; started again, the run's package
// opens in the editor and enters the recent files. Pictures of the page, the
// dialog and the editor, read from the X screen, go to
// build/artifacts/app_create. Needs colmap and the engine's programs.

#include "../RenderedPhotoPageSupport.h"
#include "MainTestServices.h"
#include "PhotoSetFixture.h"

#include <app_create/jobs/CreateModelFlyout.h>
#include <app_create/local/LocalCreation.h>
#include <app_create/local/LocalCreationRun.h>
#include <app_create/local/ProgressDialog.h>
#include <app_create/pages/LocalCreateViewController.h>
#include <app_create/photos/PhotoItemPainter.h>
#include <app_create/photos/PhotoModel.h>
#include <app_create/photos/PhotoPreview.h>
#include <app_create/photos/PhotoThumbnailLoader.h>
#include <app_create/reconstruction/LocalReconstruct.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/stack/StackedWidget.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <KvlMainWindow.h>
#include <cstdio>

namespace {

using namespace Kvl::AppCreate;
using namespace Kvl::AppCreate::Testing;
using Kvl::Engine::Test::EPhotoObject;
using Kvl::Engine::Test::PhotoSet;

const auto* const kServices = ::testing::AddGlobalTestEnvironment(new Kvl::TestSupport::MainServicesEnvironment);

constexpr int kRunLimitMs = 1200000;
const QString kModel = QStringLiteral("ThinParts");

// Names the model in the next model flyout and starts it.
void AnswerModelFlyout(bool& seen)
{
    QTimer::singleShot(0, [&seen] {
        auto* flyout = qobject_cast<CreateModelFlyout*>(QApplication::activeModalWidget());
        if (flyout == nullptr)
            return;
        seen = true;
        flyout->findChild<QLineEdit*>(QStringLiteral("modelname_lineedit"))->setText(kModel);
        QTest::mouseClick(flyout->findChild<QAbstractButton*>(QStringLiteral("start_button")), Qt::LeftButton);
    });
}

bool InRecentFiles(const QString& path)
{
    for (const auto& file : Kvl::Services::ApplicationService::GetInstance().GetConfigManager().GetRecentFiles())
        if (QFileInfo(file.path) == QFileInfo(path))
            return true;
    return false;
}

class LocalRunToEditorDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Kvl::Engine::Test::HasColmap())
            GTEST_SKIP() << "colmap is not installed";
        QString missing;
        ASSERT_TRUE(LocalReconstruct::IsAvailable(false, &missing))
            << "the engine's programs (target kvl_engine) are not built: " << qPrintable(missing);
        LocalReconstruct::sCancel = false;
        SetLocalCreation(run);
    }
    void TearDown() override
    {
        if (state() != nullptr)
            state()->WaitForPhotos();
        delete view.data();
        Settle();
        SetLocalCreation(nullptr);
        LocalReconstruct::sCancel = false;
    }
    MainState* state() const
    {
        return controller != nullptr && view ? qobject_cast<MainState*>(controller->GetCurrentState()) : nullptr;
    }
    PhotoPreview* page() const { return view->findChild<PhotoPreview*>(); }
    // The dialog's percentage; -1 while no run shows one.
    int Percent() const
    {
        ProgressDialog* dialog = run->Dialog();
        if (dialog == nullptr || !dialog->isVisible())
            return -1;
        QString text = dialog->findChild<QLabel*>(QStringLiteral("lbl_percentage"))->text();
        text.chop(1);
        return text.toInt();
    }
    // The page's create button, the flyout and the long-run question answered.
    void StartFromThePage()
    {
        recorder.messages.clear();
        recorder.answer = Kvl::UiToolkit::EDialogResult_Yes;
        bool flyoutSeen = false;
        AnswerModelFlyout(flyoutSeen);
        QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("create_model_toolbutton")), Qt::LeftButton);
        ASSERT_TRUE(flyoutSeen);
        ASSERT_EQ(state()->Step(), EWorkflowStep::eLocalHandedOver) << state()->LastError().toStdString();
        ASSERT_TRUE(run->IsRunning());
        ASSERT_FALSE(recorder.messages.isEmpty());
        EXPECT_TRUE(recorder.messages.first().title.contains(QStringLiteral("Do you really want to continue?")));
    }

    std::shared_ptr<LocalCreationRun> run = std::make_shared<LocalCreationRun>();
    CreateViewController* controller = nullptr;
    QPointer<QWidget> view;
    MessageRecorder recorder;
};

TEST_F(LocalRunToEditorDisplayTest, PhotosFromThePageBecomeAModelInTheEditorAfterACancelInTheDenseStep)
{
    const PhotoSet photos(EPhotoObject::eThinParts);
    QTemporaryDir folder, projectFolder;
    QString reason;
    if (!photos.Render(folder.path(), reason))
        GTEST_SKIP() << qPrintable(reason);
    const QStringList paths = Jpegs(folder.path());
    ASSERT_EQ(size_t(paths.size()), photos.Cameras().size());
    // The model goes where the user chose; the photos' folder is only read.
    const QString package = QDir(projectFolder.path()).filePath(kModel + ".qvm");

    {
        // The first start's welcome would stand over the page.
        QSettings settings;
        settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
        settings.setValue(Kvl::Utilities::CFG_ELEM_DONT_SHOW_WELCOME_SCREEN, true);
        settings.endGroup();
    }
    Kvl::KvlMainWindow window;
    ASSERT_TRUE(window.Initialize());
    window.resize(1200, 800);
    window.move(0, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    OpenLocalPhotoPage(controller, view, QPoint(40, 20), paths, projectFolder.path());
    ASSERT_NE(state(), nullptr);
    EXPECT_EQ(page()->ListedPhotoCount(), paths.size());
    EXPECT_TRUE(page()->CanCreate());
    GrabScreen(QStringLiteral("local_run_0_page"), OnScreen(view));

    // Validated first: every photo stitches.
    recorder.answer = Kvl::UiToolkit::EDialogResult_Yes;
    ASSERT_TRUE(page()->ValidatePhotos());
    ASSERT_TRUE(WaitFor([this] { return !page()->IsValidating(); }, kRunLimitMs));
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_EQ(recorder.messages.last().title, QStringLiteral("Photo validation is completed"))
        << recorder.messages.last().text.toStdString();
    for (int row = 0; row < page()->Model()->rowCount(); ++row)
        EXPECT_EQ(page()->Model()->PhotoAt(row)->StitchState(), int(eStitchStitched)) << row;
    GrabScreen(QStringLiteral("local_run_1_validated"), OnScreen(view));
    const QStringList before = Entries(folder.path());
    const QStringList projectBefore = Entries(projectFolder.path());

    // Cancelled from the dialog's close button a second into the dense step
    // (steps 0 to 3 end at 1 + 4 * 9.9 per cent).
    ASSERT_NO_FATAL_FAILURE(StartFromThePage());
    ProgressDialog* dialog = run->Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lblText"))->text(), QStringLiteral("Generating model..."));
    auto* close = dialog->findChild<QPushButton*>(QStringLiteral("close_button"));
    ASSERT_TRUE(close->isVisible()) << "the run could not be cancelled";
    EXPECT_FALSE(page()->CanCreate());
    ASSERT_TRUE(WaitFor([this] { return Percent() >= 40 || !run->IsRunning(); }, kRunLimitMs));
    ASSERT_TRUE(run->IsRunning()) << "the run ended before its dense step";
    Settle(1000);
    const int cancelledAt = Percent();
    GrabScreen(QStringLiteral("local_run_2_progress"), OnScreen(dialog));
    bool asked = false;
    AnswerNextQuestion(QString(Kvl::Resource::String::YES_BUTTON_TEXT), asked);
    close->click();
    EXPECT_TRUE(asked);
    ASSERT_TRUE(WaitFor([this] { return !run->IsRunning(); }, 120000));
    std::printf("[page] cancelled at %d %%\n", cancelledAt);
    EXPECT_GE(cancelledAt, 40);
    EXPECT_LE(cancelledAt, 50);
    ASSERT_TRUE(WaitFor([this] { return state()->Step() == EWorkflowStep::eReady; }, 10000));
    EXPECT_FALSE(QFileInfo::exists(package));
    EXPECT_EQ(Entries(folder.path()), before);
    for (const QString& entry : Entries(projectFolder.path()))
        EXPECT_TRUE(projectBefore.contains(entry) || entry.endsWith(".rcl")) << "left behind: " << qPrintable(entry);
    EXPECT_TRUE(page()->CanCreate()) << "the project is not ready to run again";
    EXPECT_NE(window.Pages()->currentIndex(), Kvl::KvlMainWindow::EDITOR_PAGE);

    // Started again from the page, to the end.
    ASSERT_NO_FATAL_FAILURE(StartFromThePage());
    int lastSeen = 0;
    bool grew = true;
    ASSERT_TRUE(WaitFor(
        [&] {
            const int percent = Percent();
            if (percent >= 0) {
                grew = grew && percent >= lastSeen;
                lastSeen = percent;
            }
            return !run->IsRunning();
        },
        kRunLimitMs));
    EXPECT_TRUE(grew) << "the progress went back";
    EXPECT_GT(lastSeen, 90);
    ASSERT_TRUE(QFileInfo(package).isFile())
        << (recorder.messages.isEmpty() ? std::string() : recorder.messages.last().title.toStdString());
    const CreateMessage& done = recorder.messages.last();
    EXPECT_EQ(done.title, QStringLiteral("Model is successfully generated!"));
    EXPECT_EQ(done.text, QDir::toNativeSeparators(package));
    ASSERT_TRUE(WaitFor([&] { return window.Pages()->currentIndex() == Kvl::KvlMainWindow::EDITOR_PAGE; }, 30000))
        << "the package never reached the editor";
    ASSERT_TRUE(WaitFor([&] { return !window.Editor()->isIOInProgress(); }, 120000));
    EXPECT_NE(window.Editor()->getScene3D(), nullptr) << "the package did not load";
    EXPECT_TRUE(InRecentFiles(package));
    EXPECT_TRUE(!view || !view->isVisible()) << "the creation page stays after its model opened";
    EXPECT_FALSE(QFileInfo::exists(QDir(projectFolder.path()).filePath(kModel + "_caches")));
    EXPECT_EQ(Entries(folder.path()), before);
    // The model drawn before the picture is taken.
    Settle(1500);
    GrabScreen(QStringLiteral("local_run_3_editor"), OnScreen(&window));
}

} // namespace
