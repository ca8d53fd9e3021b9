// Validation by stitching from the photo page, under a display, on photos the
// graphics engine rendered of an object with thin fingers and a hollow: the
// engine's stitching step runs on the chosen photos off the GUI thread with
// the progress dialog; a cancel puts the page back at once and leaves no file
// and no mark; the verdict then frames every photo; a set that cannot be
// stitched says so. Pictures of the page before, during and after go to
// build/artifacts/app_create, read from the X screen. Needs colmap and the
// engine's programs beside the test.

#include "../RenderedPhotoPageSupport.h"
#include "PhotoSetFixture.h"

#include <app_create/jobs/CreateModelFlyout.h>
#include <app_create/local/LocalCreation.h>
#include <app_create/local/LocalCreationRun.h>
#include <app_create/local/ProgressDialog.h>
#include <app_create/pages/CreateView.h>
#include <app_create/pages/LocalCreateViewController.h>
#include <app_create/pages/MainState.h>
#include <app_create/photos/PhotoItemPainter.h>
#include <app_create/photos/PhotoModel.h>
#include <app_create/photos/PhotoPreview.h>
#include <app_create/photos/PhotoThumbnailLoader.h>
#include <app_create/reconstruction/LocalReconstruct.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

using namespace Kvl::AppCreate;
using namespace Kvl::AppCreate::Testing;
using Kvl::Engine::Test::EPhotoObject;
using Kvl::Engine::Test::PhotoSet;

constexpr int kRunLimitMs = 900000;

// Photos of noise, which the stitching can place nowhere.
bool WriteNoisePhotos(const QDir& folder, const QString& prefix, int count, quint32 seed)
{
    QRandomGenerator noise(seed);
    for (int i = 0; i < count; ++i) {
        QImage image(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, noise.generate() | 0xff000000u);
        if (!image.save(folder.filePath(QString("%1_%2.jpg").arg(prefix).arg(i)), "JPG", 90))
            return false;
    }
    return true;
}

class PhotoValidationDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Kvl::Engine::Test::HasColmap())
            GTEST_SKIP() << "colmap is not installed";
        QString missing;
        ASSERT_TRUE(LocalReconstruct::IsAvailable(true, &missing))
            << "the engine's programs (target kvl_engine) are not built: " << qPrintable(missing);
        LocalReconstruct::sCancel = false;
    }
    void TearDown() override
    {
        if (state() != nullptr)
            state()->WaitForPhotos();
        delete view.data();
        Settle();
        LocalReconstruct::sCancel = false;
    }
    void OpenPage(const QStringList& photos)
    {
        OpenLocalPhotoPage(controller, view, QPoint(30, 30), photos);
        ASSERT_NE(state(), nullptr);
    }
    MainState* state() const
    {
        return controller != nullptr && view ? qobject_cast<MainState*>(controller->GetCurrentState()) : nullptr;
    }
    PhotoPreview* page() const { return view->findChild<PhotoPreview*>(); }
    QString Percentage() const
    {
        return page()->Progress()->findChild<QLabel*>(QStringLiteral("lbl_percentage"))->text();
    }
    QList<int> StitchStates() const
    {
        QList<int> states;
        for (int row = 0; row < page()->Model()->rowCount(); ++row)
            if (PhotoItemPainter* item = page()->Model()->PhotoAt(row))
                states << item->StitchState();
        return states;
    }
    // The view as the X screen shows it.
    void Screen(const QString& name) { GrabScreen(name, OnScreen(view)); }

    CreateViewController* controller = nullptr;
    QPointer<QWidget> view;
    MessageRecorder recorder;
};

TEST_F(PhotoValidationDisplayTest, ACancelLeavesNothingAndThenEachChosenPhotoIsFramedByWhetherItStitched)
{
    const PhotoSet photos(EPhotoObject::eThinParts);
    QTemporaryDir folder;
    QString reason;
    if (!photos.Render(folder.path(), reason))
        GTEST_SKIP() << qPrintable(reason);
    const QStringList rendered = Jpegs(folder.path());
    ASSERT_EQ(size_t(rendered.size()), photos.Cameras().size());
    // Two more that fit nowhere; named so that they list last.
    ASSERT_TRUE(WriteNoisePhotos(QDir(folder.path()), QStringLiteral("zz_noise"), 2, 5));
    const QStringList paths = Jpegs(folder.path());
    const QStringList noise = paths.mid(rendered.size());
    ASSERT_EQ(noise.size(), 2);
    OpenPage(paths);
    const QStringList before = Entries(folder.path());
    const QList<int> notValidated = QVector<int>(paths.size(), eStitchNotValidated).toList();
    EXPECT_EQ(StitchStates(), notValidated);
    EXPECT_TRUE(page()->CanValidate());
    Screen(QStringLiteral("validation_0_before"));

    // Answering No starts nothing.
    recorder.answer = Kvl::UiToolkit::EDialogResult_No;
    EXPECT_FALSE(page()->ValidatePhotos());
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("Do you want to start photo validation process?"));
    EXPECT_FALSE(page()->IsValidating());
    EXPECT_TRUE(page()->isEnabled());

    // Started, then cancelled while it works.
    recorder.messages.clear();
    recorder.answer = Kvl::UiToolkit::EDialogResult_Yes;
    ASSERT_TRUE(page()->ValidatePhotos());
    EXPECT_TRUE(page()->IsValidating());
    EXPECT_FALSE(page()->isEnabled());
    EXPECT_TRUE(controller->IsValidationRunning());
    EXPECT_TRUE(page()->Progress()->isVisible());
    EXPECT_TRUE(WaitFor([this] { return Percentage() != QStringLiteral("0%") || !page()->IsValidating(); }, 60000));
    ASSERT_TRUE(page()->IsValidating()) << "the stitching ended before it could be cancelled";
    Screen(QStringLiteral("validation_1_running"));
    // The action panel's command while it runs: no second run.
    EXPECT_FALSE(page()->ValidatePhotos());
    ASSERT_EQ(recorder.messages.size(), 2);
    EXPECT_TRUE(recorder.messages.last().text.contains(QStringLiteral("being validated already")));
    recorder.messages.removeLast();
    // Nor a local model beside it: a cancel of either would stop both.
    {
        LocalCreationRun model;
        Kvl::Services::MeshCreationTask::CreationParameters order;
        order.name = QStringLiteral("beside");
        order.local.photos = paths;
        order.local.projectFolder = folder.path();
        QString refusal;
        EXPECT_TRUE(model.Start(order, refusal).isNull());
        EXPECT_TRUE(refusal.contains(QStringLiteral("being validated"))) << refusal.toStdString();
        EXPECT_FALSE(model.IsRunning());
    }
    // As the progress dialog's close button does after its question.
    emit page()->Progress()->CancelStitching();
    EXPECT_TRUE(page()->isEnabled());
    EXPECT_FALSE(page()->Progress()->isVisible());
    EXPECT_FALSE(controller->IsValidationRunning());
    // Until the cancelled run has ended, no second one starts beside it.
    if (page()->IsValidating()) {
        EXPECT_FALSE(page()->ValidatePhotos());
        ASSERT_EQ(recorder.messages.size(), 2);
        EXPECT_TRUE(recorder.messages.last().text.contains(QStringLiteral("still ending")));
    }
    ASSERT_TRUE(WaitFor([this] { return !page()->IsValidating(); }, 120000));
    Settle(100);
    EXPECT_LE(recorder.messages.size(), 2) << "a cancelled validation has no summary";
    EXPECT_EQ(StitchStates(), notValidated);
    EXPECT_EQ(Entries(folder.path()), before) << "a cancelled validation leaves no file";

    // A validation after the cancelled one runs to its verdict.
    recorder.messages.clear();
    QElapsedTimer took;
    took.start();
    ASSERT_TRUE(page()->ValidatePhotos());
    ASSERT_TRUE(WaitFor([this] { return !page()->IsValidating(); }, kRunLimitMs));
    std::printf("[page] validation of %d photos: %.1f s\n", int(paths.size()), took.elapsed() / 1000.0);
    ASSERT_EQ(recorder.messages.size(), 2);
    const CreateMessage& summary = recorder.messages.last();
    EXPECT_EQ(summary.title, QStringLiteral("Photo validation is completed")) << summary.text.toStdString();
    // The noise photos never stitch; every rendered one does.
    int unstitched = 0;
    for (const QString& path : paths) {
        PhotoItemPainter* item = page()->Model()->PhotoAt(page()->Model()->RowOfPath(path));
        ASSERT_NE(item, nullptr);
        const bool stitched = item->StitchState() == int(eStitchStitched);
        if (noise.contains(path))
            EXPECT_EQ(item->StitchState(), int(eStitchNotStitched)) << path.toStdString();
        else
            EXPECT_TRUE(stitched) << path.toStdString();
        EXPECT_EQ(item->StitchGroups(), stitched ? QList<int>{0} : QList<int>{}) << path.toStdString();
        unstitched += stitched ? 0 : 1;
    }
    EXPECT_EQ(unstitched, noise.size());
    // Then which photos a model leaves out, and why.
    EXPECT_EQ(
        summary.text,
        QStringLiteral("%1 photo(s) did not stitch. If possible,\nretake them for better results.").arg(unstitched)
            + QStringLiteral("\n\nNot placed (%1, %2): too few features in common with any other photo; left "
                             "out of the model.")
                  .arg(QFileInfo(noise.at(0)).fileName(), QFileInfo(noise.at(1)).fileName()));
    // Sorted by status: the stitched ones first, or the others when asked.
    auto* stitchOrder = page()->findChild<QComboBox*>(QStringLiteral("sort_stitchdirection_combobox"));
    ASSERT_NE(stitchOrder, nullptr);
    EXPECT_EQ(page()->Model()->PhotoAt(0)->StitchState(), int(eStitchStitched));
    stitchOrder->setCurrentIndex(1);
    for (int row = 0; row < unstitched; ++row)
        EXPECT_EQ(page()->Model()->PhotoAt(row)->StitchState(), int(eStitchNotStitched)) << row;
    EXPECT_EQ(page()->Model()->PhotoAt(unstitched)->StitchState(), int(eStitchStitched));
    EXPECT_TRUE(page()->isEnabled());
    EXPECT_FALSE(page()->Progress()->isVisible());
    EXPECT_TRUE(page()->Model()->IsStatusSortEnabled());
    EXPECT_EQ(Entries(folder.path()), before) << "a validation leaves no file";
    Screen(QStringLiteral("validation_2_after"));

    // Leaving a photo out makes the verdict stale.
    state()->SetPhotoSelected(noise.first(), false);
    EXPECT_EQ(StitchStates(), notValidated);
}

TEST_F(PhotoValidationDisplayTest, APhotoSetThatCannotBeStitchedSaysSoAndMarksNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(WriteNoisePhotos(QDir(folder.path()), QStringLiteral("noise"), 6, 11));
    const QStringList paths = Jpegs(folder.path());
    OpenPage(paths);
    const QStringList before = Entries(folder.path());
    recorder.answer = Kvl::UiToolkit::EDialogResult_Yes;
    ASSERT_TRUE(page()->ValidatePhotos());
    ASSERT_TRUE(WaitFor([this] { return !page()->IsValidating(); }, kRunLimitMs));
    ASSERT_EQ(recorder.messages.size(), 2);
    const CreateMessage& summary = recorder.messages.last();
    EXPECT_EQ(summary.title, QStringLiteral("Photo validation failed"));
    EXPECT_EQ(summary.kind, EMessageKind::eError);
    // The reason names the engine's step and its exit code.
    EXPECT_TRUE(summary.text.contains(QStringLiteral("Z10A1"))) << summary.text.toStdString();
    EXPECT_EQ(StitchStates(), QVector<int>(paths.size(), eStitchNotValidated).toList());
    EXPECT_FALSE(page()->Model()->IsStatusSortEnabled());
    EXPECT_TRUE(page()->isEnabled());
    EXPECT_EQ(Entries(folder.path()), before);
    Screen(QStringLiteral("validation_3_not_stitched"));
}

// The create button of a local project hands the chosen photos to the
// program's local run; one that cannot make a model names the step and its
// exit code and leaves the project ready to run again.
TEST_F(PhotoValidationDisplayTest, ALocalRunFromThePageThatFailsNamesTheStepAndKeepsTheProject)
{
    QTemporaryDir folder;
    ASSERT_TRUE(WriteNoisePhotos(QDir(folder.path()), QStringLiteral("noise"), 5, 3));
    const QStringList paths = Jpegs(folder.path());
    auto run = std::make_shared<LocalCreationRun>();
    SetLocalCreation(run);
    OpenPage(paths);
    QString error;
    const QString out = QDir(folder.path()).filePath(QStringLiteral("out"));
    ASSERT_TRUE(state()->SetProjectFolder(out, error)) << error.toStdString();
    state()->SetPhotoSelected(paths.last(), false);
    recorder.answer = Kvl::UiToolkit::EDialogResult_Yes;
    bool flyoutSeen = false;
    QTimer::singleShot(0, [&flyoutSeen]() {
        QWidget* flyout = QApplication::activeModalWidget();
        ASSERT_NE(qobject_cast<CreateModelFlyout*>(flyout), nullptr);
        flyoutSeen = true;
        flyout->findChild<QLineEdit*>(QStringLiteral("modelname_lineedit"))->setText(QStringLiteral("Noise"));
        QTest::mouseClick(flyout->findChild<QAbstractButton*>(QStringLiteral("start_button")), Qt::LeftButton);
    });
    page()->on_create_model_toolbutton_clicked();
    ASSERT_TRUE(flyoutSeen);
    ASSERT_EQ(state()->Step(), EWorkflowStep::eLocalHandedOver) << state()->LastError().toStdString();
    EXPECT_TRUE(run->IsRunning());
    ASSERT_TRUE(WaitFor([this] { return state()->Step() == EWorkflowStep::eReady; }, kRunLimitMs));
    EXPECT_FALSE(run->IsRunning());
    EXPECT_FALSE(state()->IsCompleted());
    EXPECT_TRUE(page()->CanCreate());
    ASSERT_GE(recorder.messages.size(), 2);
    // The question before the run, then why it made nothing.
    EXPECT_TRUE(recorder.messages.first().title.contains(QStringLiteral("Do you really want to continue?")));
    const QString reason = recorder.messages.last().title;
    EXPECT_TRUE(reason.contains(QStringLiteral("Z10A1"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("exit code"))) << reason.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(out).filePath(QStringLiteral("Noise.qvm"))));
    SetLocalCreation(nullptr);
}

} // namespace
