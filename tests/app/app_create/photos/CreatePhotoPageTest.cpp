// The creation page shows the project's photos as thumbnails: ticks and
// removals on them are the project's, the limits show in the selection line
// and the create button, and a photo whose pixels cannot be shown leaves the
// project with its reason.

#include "../CreateTestSupport.h"

#include <app_create/pages/CreateProjectPanel.h>
#include <app_create/pages/CreateView.h>
#include <app_create/pages/LocalCreateViewController.h>
#include <app_create/pages/MainState.h>
#include <app_create/photos/PhotoItemPainter.h>
#include <app_create/photos/PhotoModel.h>
#include <app_create/photos/PhotoPreview.h>
#include <app_create/photos/PhotoThumbnailLoader.h>
#include <app_create/reconstruction/StitchResults.h>
#include <app_service/service/tasks/UploadTask.h>
#include <ui_base/view/ENubeoTaskStatus.h>
#include <ui_toolkit/image/ImageViewer.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <iostream>

namespace {

using namespace Kvl::AppCreate;
using namespace Kvl::AppCreate::Testing;

// Each test runs on its own instance, so it has a fresh folder, controller and page. The accessors
// below look up the state, panel and items again on every call instead of keeping pointers,
// because the page can be deleted and its items rebuilt or reordered between two calls.
class CreatePhotoPageTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test's body, but TearDown still runs, so what TearDown uses
    // must cope with a page that was never opened.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        controller = new LocalCreateViewController();
        QString error;
        ASSERT_TRUE(OpenCreatePage(*controller, view, false, error)) << error.toStdString();
    }
    void TearDown() override
    {
        // Reading has to end before the page is deleted. Deleting through the QPointer is harmless
        // when the page was never made, since deleting null does nothing.
        if (state() != nullptr)
            state()->WaitForPhotos();
        delete view.data();
        Settle();
    }
    MainState* state() const
    {
        // The view stands in for the controller's lifetime: the QPointer turns null when the page
        // is deleted, and the raw controller pointer is then no longer followed. The cast also
        // gives null when the current state is of another type.
        return controller != nullptr && view ? qobject_cast<MainState*>(controller->GetCurrentState()) : nullptr;
    }
    CreateProjectPanel* panel() const { return view->findChild<CreateProjectPanel*>(); }
    // The row is looked up for each call because removals, verdicts and reloads move the rows. A
    // test that runs before the photos are listed has to check the result against null.
    PhotoItemPainter* Item(const QString& path) const
    {
        return panel()->Model()->PhotoAt(panel()->Model()->RowOfPath(path));
    }
    // Adds the photos and waits until every thumbnail came or was refused.
    void AddAndShow(const QStringList& paths)
    {
        // AddLocalPhotos returns before the files are read, so the ready step is awaited first;
        // asking the loader earlier could find it idle with nothing requested yet. An ASSERT that
        // fails here leaves only this helper, and the calling test carries on to its own checks.
        ASSERT_TRUE(state()->AddLocalPhotos(paths));
        ASSERT_TRUE(WaitFor([this] { return state()->Step() == EWorkflowStep::eReady; }));
        ASSERT_TRUE(panel()->Loader()->WaitForFinished(30000));
        Settle();
    }
    // Asks the project, not the thumbnail, so that a test can compare the two sides. A path the
    // project does not hold also gives false, so false alone does not prove that the photo was
    // unticked.
    bool IsSelected(const QString& path) const
    {
        for (const ProjectPhoto& photo : state()->Photos())
            if (photo.header.path == path)
                return photo.selected;
        return false;
    }

    // Removed with the fixture, which is after TearDown has deleted the page, so the files exist
    // for as long as the page may read them.
    QTemporaryDir folder;
    CreateViewController* controller = nullptr;
    QPointer<QWidget> view;
    // Built before SetUp opens the page. The tests read the questions and notices from its
    // messages, and set its answer before the call that asks.
    MessageRecorder recorder;
};

TEST_F(CreatePhotoPageTest, EveryPhotoOfTheProjectGetsAThumbnailWithItsPicture)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 8);
    AddAndShow(photos);
    EXPECT_EQ(panel()->ListedPhotoCount(), 8);
    for (const QString& path : photos) {
        PhotoItemPainter* item = Item(path);
        ASSERT_NE(item, nullptr) << path.toStdString();
        EXPECT_TRUE(item->IsPixmapLoaded()) << path.toStdString();
        EXPECT_TRUE(item->IsSelected());
        // A photo added from disk starts out ticked and local; the upload test below takes it from
        // there to the cloud status.
        EXPECT_EQ(item->PhotoStatus(), int(ePhotoLocal));
    }
}

TEST_F(CreatePhotoPageTest, TwoHundredPhotosFillThePageWhileItKeepsTurning)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 200, QSize(1600, 1200));
    ASSERT_EQ(photos.size(), 200);
    Settle(20);
    // The page keeps turning: the pictures come onto it over many turns of its
    // event loop, however busy the machine (turns, not milliseconds; the
    // longest stand-still is printed).
    qint64 longest = 0;
    // Counts runs of the ticker's handler. The handler can run only when the page's thread returns
    // to its event loop, so a thread that was held throughout would leave this near zero.
    int turns = 0;
    // Holds the different numbers of loaded pictures seen at the ticks. Pictures arriving all in
    // one go would leave only 0 and 200, a size of 2, and fail the check for at least 5.
    QSet<int> countsSeen;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // restart() returns the milliseconds since the last tick and starts the next span in one
        // step, so no time is lost between two measurements.
        longest = qMax(longest, sinceTick.restart());
        ++turns;
        int loaded = 0;
        // The ticker runs from before the photos are listed, so an item may still be missing and
        // counts as not loaded.
        for (const QString& path : photos)
            loaded += Item(path) != nullptr && Item(path)->IsPixmapLoaded() ? 1 : 0;
        countsSeen.insert(loaded);
    });
    QElapsedTimer fill;
    fill.start();
    // Has to be started before the ticker: the first tick calls restart(), which is undefined on a
    // QElapsedTimer that was never started.
    sinceTick.start();
    ticker.start();
    ASSERT_TRUE(state()->AddLocalPhotos(photos));
    // Both conditions are needed. The ready step says that the files have been read, while their
    // pictures may still be on the way from the loader.
    ASSERT_TRUE(WaitFor([this] { return state()->Step() == EWorkflowStep::eReady && !panel()->Loader()->IsLoading(); },
                        120000));
    ticker.stop();
    const qint64 total = qMax<qint64>(fill.elapsed(), 1);
    EXPECT_EQ(panel()->ListedPhotoCount(), 200);
    int shown = 0;
    for (const QString& path : photos)
        shown += Item(path) != nullptr && Item(path)->IsPixmapLoaded() ? 1 : 0;
    EXPECT_EQ(shown, 200);
    EXPECT_GE(turns, 20);
    EXPECT_GE(countsSeen.size(), 5) << "the pictures came onto the page in " << countsSeen.size() << " turns";
    std::cout << "longest stand-still of the page while 200 photos were added: " << longest << " of " << total
              << " ms\n";
}

TEST_F(CreatePhotoPageTest, TicksAndRemovalsOnTheThumbnailsAreTheProjects)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 6);
    AddAndShow(photos);
    PhotoModel* model = panel()->Model();

    // The change travels from the item to the project. PhotoCount() counts only ticked photos, so
    // it drops from 6 to 5, while the selection line keeps 6 as the total.
    Item(photos.at(1))->ToggleSelection(model->index(model->RowOfPath(photos.at(1))));
    EXPECT_FALSE(IsSelected(photos.at(1)));
    EXPECT_EQ(state()->PhotoCount(), 5);
    EXPECT_TRUE(panel()->SelectionText().startsWith(QStringLiteral("5 out of 6 photos selected")))
        << panel()->SelectionText().toStdString();

    // The project's own change reaches the thumbnail too.
    state()->SetPhotoSelected(photos.at(1), true);
    EXPECT_TRUE(Item(photos.at(1))->IsSelected());

    // The item asks and the project removes: the project's list shrinks to 5 and the path no
    // longer has a row, which RowOfPath reports as -1. The item must not be used after this call.
    Item(photos.at(0))->RequestDelete(model->index(model->RowOfPath(photos.at(0))));
    EXPECT_EQ(state()->Photos().size(), 5);
    EXPECT_EQ(model->RowOfPath(photos.at(0)), -1);
    // Removing a photo asks the user nothing and reports nothing.
    EXPECT_TRUE(recorder.messages.isEmpty());
    // A removed photo may come back.
    AddAndShow({photos.at(0)});
    EXPECT_EQ(panel()->ListedPhotoCount(), 6);
}

TEST_F(CreatePhotoPageTest, TheSelectionLineAndTheCreateButtonFollowTheLimits)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 6);
    AddAndShow(photos);
    PhotoModel* model = panel()->Model();
    // Read from the project so that the expected text follows whatever limit is in force. The
    // "available" figure is the limit less the ticked photos: a limit of 20 with 6 ticked would
    // give 14.
    const int limit = state()->PhotoLimit();
    EXPECT_EQ(panel()->SelectionText(), QStringLiteral("6 out of 6 photos selected / %1 available").arg(limit - 6));
    EXPECT_TRUE(panel()->CanCreate());

    // Below the lower limit of four.
    for (int i = 0; i < 3; ++i)
        Item(photos.at(i))->ToggleSelection(model->index(model->RowOfPath(photos.at(i))));
    // Three of the six were unticked, which leaves 3, one short of the lower limit. The photos are
    // still in the project, so it is the ticks that count and not the photos listed.
    EXPECT_EQ(state()->PhotoCount(), 3);
    EXPECT_FALSE(panel()->CanCreate());

    // Above the upper limit, in red with the excess.
    for (int i = 0; i < 3; ++i)
        state()->SetPhotoSelected(photos.at(i), true);
    // Lowering the limit changes no tick, yet the line and the button must follow at once: 6
    // ticked against 5 gives "1 over".
    state()->SetPhotoLimit(5);
    EXPECT_EQ(panel()->SelectionText(),
              QStringLiteral("6 out of 6 photos selected / <font color=\"red\">1 over maximum limit</font>"));
    EXPECT_FALSE(panel()->CanCreate());
    // The upper limit is inclusive: 6 ticked photos with a limit of 6 may be created.
    state()->SetPhotoLimit(6);
    EXPECT_TRUE(panel()->CanCreate());
}

TEST_F(CreatePhotoPageTest, APhotoWhosePixelsCannotBeShownLeavesTheProjectWithItsReason)
{
    const QDir dir(folder.path());
    QStringList photos = WritePhotoSet(dir, 4);
    // A sound header of a size no thumbnail is decoded from.
    QFile source(photos.first());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    source.close();
    // FF C0 is the JPEG marker of a baseline frame header. After it come two bytes of length and
    // one of precision, then the height at offsets 5 and 6 and the width at 7 and 8, high byte
    // first.
    const int frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    // indexOf gives -1 when the marker is absent, as in a progressive JPEG; the writes below would
    // then change unrelated bytes at the start of the file.
    ASSERT_GT(frame, 0);
    // EA 60 is 234 * 256 + 96 = 60000, written for the height and then for the width. The
    // refusal's text is checked for these numbers further down.
    bytes[frame + 5] = char(0xEA);
    bytes[frame + 6] = char(0x60);
    bytes[frame + 7] = char(0xEA);
    bytes[frame + 8] = char(0x60);
    const QString huge = WriteTextFile(dir, QStringLiteral("huge.jpg"), bytes);
    photos << huge;

    AddAndShow(photos);
    // The header is readable, so the photo first joins the project as the fifth and leaves only
    // once its thumbnail has been refused. That refusal may reach the project after the loader has
    // finished, hence a wait of its own.
    ASSERT_TRUE(WaitFor([this] { return state()->Photos().size() == 4; }));
    EXPECT_EQ(panel()->ListedPhotoCount(), 4);
    EXPECT_EQ(panel()->Model()->RowOfPath(huge), -1);
    ASSERT_EQ(state()->RefusedPhotos().size(), 1);
    EXPECT_EQ(state()->RefusedPhotos().first().path, huge);
    EXPECT_TRUE(state()->RefusedPhotos().first().reason.contains(QStringLiteral("60000 x 60000")))
        << state()->RefusedPhotos().first().reason.toStdString();
    // The panel counts the refusal as well, so the user can learn of a photo that is no longer
    // listed.
    EXPECT_EQ(panel()->RefusedPhotoCount(), 1);
}

TEST_F(CreatePhotoPageTest, AStitchVerdictFramesThePhotosUntilTheSelectionChanges)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 4);
    AddAndShow(photos);
    StitchVerdict verdict;
    verdict.readable = true;
    // The groups are left empty here. The stitched photos then all count as one group, number 0 on
    // the items.
    verdict.stitched = QStringList{photos.at(1), photos.at(3)};
    verdict.unstitched = QStringList{photos.at(0), photos.at(2)};
    panel()->Preview()->ShowStitchVerdict(verdict);
    PhotoModel* model = panel()->Model();
    QStringList order;
    for (int row = 0; row < model->rowCount(); ++row)
        order << model->PhotoAt(row)->FilePath();
    // The rows follow the verdict: the stitched photos first, then the others, each part in the
    // verdict's own order. With 1 and 3 stitched, the rows read 1, 3, 0, 2.
    EXPECT_EQ(order, (QStringList{photos.at(1), photos.at(3), photos.at(0), photos.at(2)}));
    EXPECT_EQ(Item(photos.at(1))->StitchState(), int(eStitchStitched));
    EXPECT_EQ(Item(photos.at(1))->StitchGroups(), QList<int>{0});
    EXPECT_EQ(Item(photos.at(2))->StitchState(), int(eStitchNotStitched));

    // The verdict was about the whole selection, so one changed tick makes it void for all photos
    // and not just the one clicked. The frames go and the rows return to the project's order, with
    // photo 0 back in row 0.
    Item(photos.at(0))->ToggleSelection(model->index(model->RowOfPath(photos.at(0))));
    for (const QString& path : photos) {
        EXPECT_EQ(Item(path)->StitchState(), int(eStitchNotValidated)) << path.toStdString();
        EXPECT_TRUE(Item(path)->StitchGroups().isEmpty());
    }
    EXPECT_EQ(model->RowOfPath(photos.at(0)), 0);
}

// The stitching's groups: the model's first (group 0 on the items), a group
// placed only among itself after it; what a model would leave out is said
// photo by photo with why.
TEST_F(CreatePhotoPageTest, AVerdictInGroupsFramesEachPhotoWithItsGroupAndNamesThoseLeftOut)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 6);
    AddAndShow(photos);
    StitchVerdict verdict;
    verdict.readable = true;
    verdict.stitched = QStringList{photos.at(0), photos.at(1), photos.at(2)};
    verdict.unstitched = QStringList{photos.at(3), photos.at(4), photos.at(5)};
    // Photos 3 and 4 are in the unstitched list and also in a second group. The group decides:
    // they are framed as stitched with group 1, and only photo 5, which is in no group, is marked
    // as not stitched.
    verdict.groups = {QStringList{photos.at(0), photos.at(1), photos.at(2)}, QStringList{photos.at(3), photos.at(4)}};
    panel()->Preview()->ShowStitchVerdict(verdict);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Item(photos.at(i))->StitchState(), int(eStitchStitched)) << i;
        EXPECT_EQ(Item(photos.at(i))->StitchGroups(), QList<int>{0}) << i;
    }
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(Item(photos.at(i))->StitchState(), int(eStitchStitched)) << i;
        EXPECT_EQ(Item(photos.at(i))->StitchGroups(), QList<int>{1}) << i;
    }
    EXPECT_EQ(Item(photos.at(5))->StitchState(), int(eStitchNotStitched));
    EXPECT_TRUE(Item(photos.at(5))->StitchGroups().isEmpty());

    // Works from the verdict alone, without the page. It numbers groups from 1 while the items
    // number them from 0, so group 1 on the items is "Group 2" in this text.
    const QString text = PhotoPreview::LeftOutText(verdict);
    const QStringList lines = text.split('\n');
    // Three lines are expected: one for the model's group, one for the other group and one for the
    // photo in no group. The ASSERT also guards the indexing below.
    ASSERT_EQ(lines.size(), 3) << text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Group 1 (3 photos) makes the model."));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Group 2 (photo_03.jpg, photo_04.jpg): stitched only among "
                                                   "themselves")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("left out of the model."))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Not placed (photo_05.jpg): too few features in common")))
        << lines[2].toStdString();

    // Every photo in the model's group: nothing is left out.
    StitchVerdict whole;
    whole.stitched = photos;
    whole.groups = {photos};
    EXPECT_TRUE(PhotoPreview::LeftOutText(whole).isEmpty());
}

TEST_F(CreatePhotoPageTest, TheZoomOpensTheViewerOnThatPhotoAmongTheProjectsPhotos)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 5);
    AddAndShow(photos);
    PhotoModel* model = panel()->Model();
    // The viewer receives the whole project in its order and opens on the photo of the given row,
    // so the user can page on to its neighbours.
    panel()->Model()->ShowImageViewer(model->index(model->RowOfPath(photos.at(3))));
    Settle();
    auto* viewer = view->window()->findChild<Kvl::UiToolkit::ImageViewer*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->ImageList(), photos);
    EXPECT_EQ(viewer->CurrentPath(), photos.at(3));
    viewer->close();
}

TEST_F(CreatePhotoPageTest, ASecondAddWhileTheFirstIsReadReturnsAtOnceAndKeepsTheOrder)
{
    const QDir dir(folder.path());
    dir.mkpath(QStringLiteral("first"));
    dir.mkpath(QStringLiteral("second"));
    QStringList first = WritePhotoSet(QDir(dir.filePath(QStringLiteral("first"))), 60);
    QStringList second;
    for (const QString& path : WritePhotoSet(QDir(dir.filePath(QStringLiteral("second"))), 3)) {
        // Both sets are written with the same file names, photo_00.jpg and so on. Without the new
        // prefix the second add would raise the question about duplicate names.
        const QString renamed = QFileInfo(path).dir().filePath(QStringLiteral("late_") + QFileInfo(path).fileName());
        ASSERT_TRUE(QFile::rename(path, renamed));
        second << renamed;
    }
    ASSERT_TRUE(state()->AddLocalPhotos(first));
    // No event loop runs between the two adds, so the second is made while the first is still
    // pending. It must be queued, not refused or merged in early.
    ASSERT_TRUE(state()->AddLocalPhotos(second));
    // Nothing was read on the page's thread: no header has been reported yet.
    EXPECT_TRUE(state()->Photos().isEmpty());
    EXPECT_TRUE(state()->IsReadingPhotos());
    // The ready step has to wait for both adds; coming after the first alone, it would leave the
    // list below three photos short.
    ASSERT_TRUE(WaitFor([this] { return state()->Step() == EWorkflowStep::eReady; }));
    QStringList listed;
    for (const ProjectPhoto& photo : state()->Photos())
        listed << photo.header.path;
    // The order is that of the calls, not of finishing: the 3 photos of the short second add stay
    // behind the 60 of the first.
    EXPECT_EQ(listed, first + second);
    ASSERT_TRUE(panel()->Loader()->WaitForFinished(30000));
    EXPECT_EQ(panel()->ListedPhotoCount(), 63);
}

// A photo named like one of the project is asked about once: Yes puts it in
// the old one's place, No keeps the old one, Cancel adds nothing at all.
TEST_F(CreatePhotoPageTest, AFileNamedLikeAPhotoOfTheProjectIsAskedAboutOnce)
{
    struct Case {
        int answer;
        bool added;    // the call added anything
        bool replaced; // the new file stands for the name
    };
    const QList<Case> cases{{Kvl::UiToolkit::EDialogResult_Yes, true, true},
                            {Kvl::UiToolkit::EDialogResult_No, true, false},
                            {Kvl::UiToolkit::EDialogResult_Cancel, false, false}};
    // The cases share one page, so each must leave the project empty for the next. The folders
    // belong to the case and vanish at its end.
    for (const Case& c : cases) {
        QTemporaryDir first;
        QTemporaryDir second;
        const QStringList photos = WritePhotoSet(QDir(first.path()), 4);
        const QStringList others = WritePhotoSet(QDir(second.path()), 5);
        AddAndShow(photos);
        recorder.messages.clear();
        // Set before the add because the question is asked inside the call, whose return value
        // already depends on the answer.
        recorder.answer = c.answer;
        // photo_01 clashes; photo_04 is a new name.
        EXPECT_EQ(state()->AddLocalPhotos({others.at(1), others.at(4)}), c.added) << c.answer;
        // AddAndShow cannot be used for this step, since it asserts that the add succeeded, and
        // the Cancel case returns false.
        state()->WaitForPhotos();
        Settle();
        ASSERT_EQ(recorder.messages.size(), 1) << c.answer;
        EXPECT_EQ(recorder.messages.first().title, QStringLiteral("Duplicate file names are found."));
        EXPECT_EQ(recorder.messages.first().buttons, Kvl::UiToolkit::EDialogButtons_CancelNoYes);
        QStringList listed;
        for (const ProjectPhoto& photo : state()->Photos())
            listed << photo.header.path;
        EXPECT_EQ(listed.contains(others.at(1)), c.replaced) << c.answer;
        EXPECT_EQ(listed.contains(photos.at(1)), !c.replaced) << c.answer;
        EXPECT_EQ(listed.contains(others.at(4)), c.added) << c.answer;
        // Yes gives 4 - 1 + 2 = 5, No gives 4 + 1 = 5 and Cancel leaves 4. The totals for Yes and
        // No are equal, so the checks of the single paths above are what tells them apart.
        EXPECT_EQ(listed.size(), c.added ? 5 : 4) << c.answer;
        EXPECT_EQ(panel()->ListedPhotoCount(), listed.size()) << "the page lists what the project holds";
        EXPECT_EQ(panel()->Model()->RowOfPath(photos.at(1)) >= 0, !c.replaced) << c.answer;
        // Goes through the copied list of paths, because removing while walking the project's own
        // list would change it underfoot.
        for (const QString& path : listed)
            ASSERT_TRUE(state()->RemovePhoto(path));
        Settle();
    }
}

// Two files of one name in one add: Yes takes the later, No the first.
TEST_F(CreatePhotoPageTest, FilesOfOneNameInOneAddAreAskedAboutOnce)
{
    QTemporaryDir first;
    QTemporaryDir second;
    const QStringList a = WritePhotoSet(QDir(first.path()), 5);
    const QStringList b = WritePhotoSet(QDir(second.path()), 5);
    for (const int answer : {int(Kvl::UiToolkit::EDialogResult_Yes), int(Kvl::UiToolkit::EDialogResult_No)}) {
        recorder.messages.clear();
        recorder.answer = answer;
        // Five files with four names: the last two are both photo_03.jpg, from different folders.
        // Names are compared, not paths, and the clash is found within the add itself, as the
        // project is empty.
        AddAndShow({a.at(0), a.at(1), a.at(2), a.at(3), b.at(3)});
        EXPECT_EQ(recorder.messages.size(), 1);
        QStringList listed;
        for (const ProjectPhoto& photo : state()->Photos())
            listed << photo.header.path;
        const QString kept = answer == Kvl::UiToolkit::EDialogResult_Yes ? b.at(3) : a.at(3);
        EXPECT_EQ(listed, (QStringList{a.at(0), a.at(1), a.at(2), kept})) << answer;
        // The file that lost its name to the other is listed as refused. The second round finds
        // one entry again, so refusals of the first round are not carried over.
        ASSERT_EQ(state()->RefusedPhotos().size(), 1);
        for (const QString& path : listed)
            ASSERT_TRUE(state()->RemovePhoto(path));
        Settle();
    }
}

// The upload reaches the items through the page: the bar from the start,
// each photo's share kept within a percent, the cloud's confirmation ending
// it for good, and only for the folder the page shows.
TEST_F(CreatePhotoPageTest, AnUploadShowsOnTheItemsThroughThePagesOperations)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 4);
    AddAndShow(photos);
    PhotoPreview* page = panel()->Preview();
    ASSERT_EQ(state()->GetPhotoPreview(), page);
    const Kvl::Services::SCloudFile shown = state()->CurrentFolder();
    PhotoItemPainter* item = page->FindPhotoThumbnail(photos.at(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(page->FindPhotoThumbnail(shown, photos.at(0)), item);
    EXPECT_EQ(page->FindPhotoThumbnail(Kvl::Services::SCloudFile(QStringLiteral("elsewhere"), QString()), photos.at(0)),
              nullptr);

    // The upload starts with an empty cloud file, as the photo has no id yet. The bar shows at 0
    // before any progress is reported.
    page->SetPhotoUploadStatus(shown, photos.at(0), Kvl::Services::SCloudFile(), ePhotoUploading, true);
    EXPECT_EQ(item->TaskStatus(), int(Kvl::UiBase::ENubeoTaskStatus_Uploading));
    EXPECT_EQ(item->Progress(), 0);
    struct Report {
        int percent, shown;
    };
    // Reports are held within 0 to 100, so 120 shows as 100 and -5 as 0. The latest report stands
    // even when it is lower than the one before. A full 100 still counts as uploading, because
    // only the cloud's confirmation finishes the item.
    for (const Report& r : QList<Report>{{40, 40}, {120, 100}, {-5, 0}, {100, 100}}) {
        Kvl::Services::UploadTask::ProgressDetails details;
        details.filePercents.insert(photos.at(0), r.percent);
        page->OnSetUploadProgressDetails(details);
        EXPECT_EQ(item->Progress(), r.shown) << r.percent;
        EXPECT_EQ(item->TaskStatus(), int(Kvl::UiBase::ENubeoTaskStatus_Uploading)) << r.percent;
    }

    Kvl::Services::SCloudFile stored(QStringLiteral("photo_00.jpg"), QStringLiteral("id-0"));
    // The path matches but the folder does not, so the item must stay as it is: the same local
    // file may also be uploading to another folder.
    page->SetPhotoUploadStatus(Kvl::Services::SCloudFile(QStringLiteral("elsewhere"), QString()), photos.at(0), stored,
                               ePhotoInCloud, false);
    EXPECT_EQ(item->TaskStatus(), int(Kvl::UiBase::ENubeoTaskStatus_Uploading)) << "another folder's report";
    page->SetPhotoUploadStatus(shown, photos.at(0), stored, ePhotoInCloud, false);
    EXPECT_EQ(item->TaskStatus(), int(Kvl::UiBase::ENubeoTaskStatus_Finished));
    EXPECT_EQ(item->PhotoStatus(), int(ePhotoInCloud));
    EXPECT_EQ(item->CloudId(), QStringLiteral("id-0"));
    EXPECT_EQ(item->FilePath(), photos.at(0)) << "still listed under its path";
    // The search by path alone covers local photos only. Code that needs the item after the
    // confirmation has to hold on to it, as this test does.
    EXPECT_EQ(page->FindPhotoThumbnail(photos.at(0)), nullptr) << "no local photo any more";
    Kvl::Services::UploadTask::ProgressDetails late;
    late.filePercents.insert(photos.at(0), 30);
    page->OnSetUploadProgressDetails(late);
    EXPECT_EQ(item->TaskStatus(), int(Kvl::UiBase::ENubeoTaskStatus_Finished)) << "a late report changes nothing";

    EXPECT_FALSE(page->IsUploadBusy());
    page->SetUploadBusy(true);
    EXPECT_TRUE(page->IsUploadBusy());
    // The buttons are found by object name. A name changed in the form must be changed here too,
    // since findChild returns null for an unknown one.
    for (const char* name : {"upload_button", "create_model_button", "upload_and_create_model_button"})
        EXPECT_FALSE(page->findChild<QWidget*>(QLatin1String(name))->isEnabled()) << name;
    page->SetUploadBusy(false);
    for (const char* name : {"upload_button", "create_model_button", "upload_and_create_model_button"})
        EXPECT_TRUE(page->findChild<QWidget*>(QLatin1String(name))->isEnabled()) << name;
}

// The verdict is the main state's until the page has framed the photos by
// it: a photo in two groups gets both numbers, once each.
TEST_F(CreatePhotoPageTest, TheStitchGroupsOfTheMainStateFrameThePhotosAndAreThenEmptied)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 4);
    AddAndShow(photos);
    const auto file = [](const QString& path) { return Kvl::Services::SCloudFile(path, QString()); };
    MainState::StitchGroupMap groups;
    // The keys are the numbers shown on the items, not positions in the map: 2 and 5 appear as
    // they are. Photo 1 is in both groups and so carries 2 and 5.
    groups[2] = {file(photos.at(0)), file(photos.at(1))};
    groups[5] = {file(photos.at(1)), file(photos.at(2))};
    state()->SetStitchResults(groups, {file(photos.at(3))});
    panel()->Preview()->ShowStitchResults();
    EXPECT_EQ(Item(photos.at(0))->StitchGroups(), QList<int>{2});
    EXPECT_EQ(Item(photos.at(1))->StitchGroups(), (QList<int>{2, 5}));
    EXPECT_EQ(Item(photos.at(2))->StitchState(), int(eStitchStitched));
    EXPECT_EQ(Item(photos.at(3))->StitchState(), int(eStitchNotStitched));
    // Showing the results takes them out of the main state, so a second call would have no verdict
    // left to show.
    EXPECT_TRUE(state()->StitchGroups().isEmpty());
    EXPECT_TRUE(state()->UnstitchedPhotos().isEmpty());

    // A run with no group (after the marks of the last were taken off, as a
    // validation's start does) frames nothing and sorts by status no more.
    panel()->Preview()->ClearStitchResults();
    state()->SetStitchResults({}, {file(photos.at(0))});
    panel()->Preview()->ShowStitchResults();
    // Photo 0 was reported as unstitched, but with no group at all there is nothing to set it
    // against, so it stays as not validated.
    EXPECT_EQ(Item(photos.at(0))->StitchState(), int(eStitchNotValidated));
    EXPECT_FALSE(panel()->Model()->IsStatusSortEnabled());
}

// A stop drops the pictures asked for; a reload builds the items again and
// the next start gives every one its picture.
TEST_F(CreatePhotoPageTest, AReloadAfterAStopGivesEveryItemItsPictureAgain)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 6);
    // Added without AddAndShow so that the stop below comes before the files are read and before
    // their pictures can be complete.
    ASSERT_TRUE(state()->AddLocalPhotos(photos));
    PhotoPreview* page = panel()->Preview();
    page->StopThumbnailLoading();
    state()->WaitForPhotos();
    ASSERT_TRUE(panel()->Loader()->WaitForFinished(30000));
    Settle();
    // The items are built anew here, so pointers to the earlier ones must not be kept. All 6 are
    // listed at once, before any picture is loaded.
    page->ReloadPhotos();
    EXPECT_EQ(panel()->ListedPhotoCount(), 6);
    // Needed after the stop: loading stays off until it is started again, and this start must ask
    // for the pictures of the new items.
    page->StartThumbnailLoading();
    ASSERT_TRUE(panel()->Loader()->WaitForFinished(30000));
    Settle();
    for (const QString& path : photos) {
        ASSERT_NE(Item(path), nullptr) << path.toStdString();
        EXPECT_TRUE(Item(path)->IsPixmapLoaded()) << path.toStdString();
    }
}

} // namespace
