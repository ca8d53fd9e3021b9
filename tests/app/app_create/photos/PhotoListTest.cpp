// The photo thumbnails of the creation page, their overlay controls and the
// photo list model, headless.

#include "../CreateTestSupport.h"

#include <app_create/photos/ControlManager.h>
#include <app_create/photos/PhotoItemPainter.h>
#include <app_create/photos/PhotoModel.h>
#include <app_dashboard/DashboardThumbnailButtonManager.h>
#include <app_dashboard/DashboardThumbnailControls.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using namespace Kvl::AppCreate;
using namespace Kvl::AppCreate::Testing;
using Kvl::AppDashboard::DashboardThumbnailBase;
using Kvl::AppDashboard::EThumbnailAction;
using Kvl::AppDashboard::SThumbnailCheckBox;
using Kvl::AppDashboard::SThumbnailControlBase;

// Builds real photo items and drives them as a list would, by painting them and sending them mouse
// releases, then checks their signals, tooltips, texts and rendered pixels. The overlay controls
// live in a shared ControlManager that looks them up by the item's address, so tests reach them
// through it rather than through the item. A control's place and visibility are settled by
// painting, which is why a test paints before it clicks a control and again after changing what
// the controls depend on. The model tests put the same items into a PhotoModel and watch rows,
// sort order, selection and removal.
const QSize kCell = DashboardThumbnailBase::DEFAULT_THUMBNAIL_SIZE;
const QRect kCellRect(QPoint(0, 0), kCell);

// Exposes what the list reads of an item only through its painting.
class ProbeItem : public PhotoItemPainter {
public:
    using PhotoItemPainter::IsNew;
    using PhotoItemPainter::PhotoItemPainter;
};

// The item has a path but no cloud id, and stands outside any model, so what it does is seen
// through its own state and signals.
std::unique_ptr<ProbeItem> LocalItem(const QString& path = QStringLiteral("/photos/a.jpg"))
{
    return std::make_unique<ProbeItem>(SPhotoFile{path, QString(), QUrl()}, ePhotoLocal, true, kCell);
}

// The name goes where a local photo has its path, and the id is what ties the item to cloud
// storage.
std::unique_ptr<ProbeItem> CloudItem(const QString& name, const QString& id)
{
    return std::make_unique<ProbeItem>(SPhotoFile{name, id, QUrl()}, ePhotoInCloud, true, kCell);
}

// The rect starts at the origin, so control rects found by painting can be used directly as mouse
// positions.
QStyleOptionViewItem Option()
{
    QStyleOptionViewItem option;
    option.rect = kCellRect;
    return option;
}

// Paints the item as the list does; its controls then have their rules and places.
QImage Paint(const PhotoItemPainter& item)
{
    // A new QImage holds undefined pixels, so it is filled before anything is painted or sampled.
    QImage image(kCell, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    item.Paint(&painter, Option());
    return image;
}

// Turns the manager's success flag and output argument into one pointer, null when the item has no
// such control. The cast is needed because the manager looks controls up by the dashboard's action
// type, which the photo control ids share.
SThumbnailControlBase* Control(const PhotoItemPainter& item, EPhotoControl id)
{
    SThumbnailControlBase* control = nullptr;
    return ControlManager::Instance()->FindControl(&item, static_cast<EThumbnailAction>(id), control) ? control
                                                                                                      : nullptr;
}

// Sends a left button release without a press before it. The index stays invalid for items outside
// a model; the model tests pass the item's row.
bool Release(PhotoItemPainter& item, const QPoint& at, const QModelIndex& index = QModelIndex())
{
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    return item.editorEvent(&release, Option(), index);
}

// --- Overlay controls --------------------------------------------------------

TEST(PhotoControlTest, AControlRegisteredTwiceIsListedOnceAtTheEnd)
{
    auto item = LocalItem();
    ControlManager* manager = ControlManager::Instance();
    QList<SThumbnailControlBase*> before;
    ASSERT_TRUE(manager->Controls(item.get(), before));
    ASSERT_EQ(before.size(), 4);
    // Adding a known control moves it instead of duplicating it: the order 0, 1, 2, 3 becomes 1,
    // 2, 3, 0.
    manager->AddControl(item.get(), before.first());
    QList<SThumbnailControlBase*> after;
    ASSERT_TRUE(manager->Controls(item.get(), after));
    EXPECT_EQ(after, (QList<SThumbnailControlBase*>{before[1], before[2], before[3], before[0]}));
}

TEST(PhotoControlTest, AnItemTakesItsControlsAlongWhenItDies)
{
    auto item = LocalItem();
    // Kept past the item's death purely as a lookup key; it must not be dereferenced after the
    // reset.
    const PhotoItemPainter* address = item.get();
    EXPECT_TRUE(Kvl::AppDashboard::DashboardThumbnailButtonManager::Instance().HasEntry(address));
    item.reset();
    // Both the dashboard's button manager and the photo ControlManager have to forget the address,
    // as a later item could be allocated at the same place.
    EXPECT_FALSE(Kvl::AppDashboard::DashboardThumbnailButtonManager::Instance().HasEntry(address));
    QList<SThumbnailControlBase*> none;
    EXPECT_FALSE(ControlManager::Instance()->Controls(address, none));
}

TEST(PhotoControlTest, AnEventForAnItemWithoutControlsIsRefusedAndLeavesTheId)
{
    auto item = LocalItem();
    ControlManager::Instance()->RemoveControls(item.get());
    // The id is passed by reference, so it starts at a recognizable value; any write by the
    // refused event would show.
    EThumbnailAction id = static_cast<EThumbnailAction>(ePhotoControlZoom);
    QMouseEvent release(QEvent::MouseButtonRelease, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(ControlManager::Instance()->EditorEvent(&release, item.get(), id));
    EXPECT_EQ(id, static_cast<EThumbnailAction>(ePhotoControlZoom));
}

TEST(PhotoControlTest, TheButtonUnderThePointerHidesTheCheckBoxBelowIt)
{
    auto item = LocalItem();
    Paint(*item);
    SThumbnailControlBase* remove = Control(*item, ePhotoControlRemove);
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(remove->visible);
    // A second check box placed right under the remove button.
    SThumbnailCheckBox under(static_cast<EThumbnailAction>(ePhotoControlSelect), QPixmap(), QPixmap(), remove->size,
                             Kvl::AppDashboard::TopRight, QStringLiteral("box below"), true, true);
    // Nothing paints the item after this control is added, so its visibility and place are set by
    // hand, exactly on top of the remove button's.
    under.visible = true;
    under.rect = remove->rect;
    ControlManager::Instance()->AddControl(item.get(), &under);

    EThumbnailAction id = Kvl::AppDashboard::EThumbnailAction_NoAction;
    QMouseEvent release(QEvent::MouseButtonRelease, remove->rect.center(), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    EXPECT_TRUE(ControlManager::Instance()->EditorEvent(&release, item.get(), id));
    // Both rects contain the point, yet the id and the tooltip come from the button, and the check
    // box does not even become hovered.
    EXPECT_EQ(id, static_cast<EThumbnailAction>(ePhotoControlRemove));
    EXPECT_EQ(ControlManager::Instance()->Tooltip(), remove->tooltip);
    EXPECT_FALSE(under.hovered);
    // The manager holds a pointer to the local check box, which is destroyed before the item
    // because it was declared later. The list is dropped here so that no dangling pointer is left
    // in it.
    ControlManager::Instance()->RemoveControls(item.get());
}

TEST(PhotoControlTest, TheNewlyAddedMarkerExplainsItselfButReportsNoClick)
{
    auto item = LocalItem();
    Paint(*item);
    SThumbnailControlBase* marker = Control(*item, ePhotoControlAdded);
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->visible);
    // Down in the name strip, below the picture area.
    EXPECT_GT(marker->rect.top(), item->GetPixmapRect(kCellRect).bottom());
    // A spy records what is emitted after it is created, so it has to exist before the release.
    QSignalSpy actions(item.get(), &PhotoItemPainter::TaskAction);
    Release(*item, marker->rect.center());
    // The marker is hit, as its tooltip proves, but it counts neither as a clicked control nor as
    // a task for the list.
    EXPECT_FALSE(item->WasControlClicked());
    EXPECT_TRUE(actions.isEmpty());
    EXPECT_EQ(item->GetTooltip(), marker->tooltip);
    EXPECT_FALSE(marker->tooltip.isEmpty());
    // Another item does not borrow it: without an event of its own it shows its path.
    auto other = LocalItem(QStringLiteral("/photos/other.jpg"));
    EXPECT_EQ(other->GetTooltip(), QStringLiteral("/photos/other.jpg"));
}

// --- The item ----------------------------------------------------------------

TEST(PhotoItemTest, ProgressIsKeptWithinAPercent)
{
    auto item = LocalItem();
    // Pairs of the value set and the value kept: -5 is raised to 0, 250 is lowered to 100, and
    // both ends of the range stay as they are.
    const QList<QPair<int, int>> cases{{-5, 0}, {250, 100}, {40, 40}, {0, 0}, {100, 100}};
    for (const auto& c : cases) {
        item->SetProgress(c.first);
        EXPECT_EQ(item->Progress(), c.second) << c.first;
    }
}

TEST(PhotoItemTest, AnIdleStatusAfterCloudWorkKeepsAnEarlyStageOrMakesTheModelReady)
{
    struct Case {
        int progress;
        int taskAfter;
        bool ready;
        QString text;
    };
    // The progress at the moment the idle status arrives decides: at 0 or 1 the item stays in
    // cloud processing with its own text, at 40 it accepts the idle status and becomes new.
    const QList<Case> cases{{0, Kvl::UiBase::ENubeoTaskStatus_CloudProcessing, false, "Registering a.jpg"},
                            {1, Kvl::UiBase::ENubeoTaskStatus_CloudProcessing, false, "Waiting in queue..."},
                            {40, Kvl::UiBase::ENubeoTaskStatus_Finished, true, QString()}};
    for (const Case& c : cases) {
        auto item = LocalItem();
        item->SetTaskStatus(Kvl::UiBase::ENubeoTaskStatus_CloudProcessing);
        // Set between the two statuses, since the second one is judged by the progress reached so
        // far.
        item->SetProgress(c.progress);
        item->SetTaskStatus(Kvl::UiBase::ENubeoTaskStatus_Finished);
        item->UpdateStatusText();
        EXPECT_EQ(item->TaskStatus(), c.taskAfter) << c.progress;
        EXPECT_EQ(item->IsNew(), c.ready) << c.progress;
        // The ready row states no text, so its wording is left unchecked.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(item->StatusText(), c.text);
            EXPECT_EQ(item->DisplayText(QRect(0, 0, 600, 40)), c.text);
        }
    }
}

TEST(PhotoItemTest, TheLineReadsTheTaskWhileOneRunsAndSyncingBeatsEverything)
{
    auto item = LocalItem();
    const QRect wide(0, 0, 600, 40);
    // With no task running the line is the file name without its folder.
    EXPECT_EQ(item->DisplayText(wide), QStringLiteral("a.jpg"));
    item->SetTaskStatus(Kvl::UiBase::ENubeoTaskStatus_Uploading);
    item->SetProgress(0);
    // Progress 0 still counts as preparation; the file is named once the upload has moved, here at
    // 30.
    EXPECT_EQ(item->DisplayText(wide), QStringLiteral("Preparing to upload..."));
    item->SetProgress(30);
    EXPECT_EQ(item->DisplayText(wide), QStringLiteral("Uploading a.jpg"));
    // The upload is still set at 30 percent, so this shows that syncing takes precedence over a
    // running task instead of replacing it.
    item->SetSyncing(true);
    EXPECT_EQ(item->DisplayText(wide), QStringLiteral("Syncing a.jpg"));
    // Painted again so that the controls take up the syncing state; before that their visibility
    // would be that of an earlier state or none.
    Paint(*item);
    QList<SThumbnailControlBase*> controls;
    ASSERT_TRUE(ControlManager::Instance()->Controls(item.get(), controls));
    for (const SThumbnailControlBase* control : controls)
        EXPECT_FALSE(control->visible) << control->id;
}

TEST(PhotoItemTest, ControlsShowAsThePhotoAndItsTaskAllow)
{
    struct Case {
        int photoStatus;
        int taskStatus;
        bool overwritten;
        bool remove, select, zoom, added;
    };
    const int idle = Kvl::UiBase::ENubeoTaskStatus_Finished;
    const int uploading = Kvl::UiBase::ENubeoTaskStatus_Uploading;
    // A running upload takes just the remove button from a local photo. The photo status
    // ePhotoUploading takes zoom and the added marker but leaves remove while no task runs. A
    // cloud photo keeps its check box alone, and loses that too once it is marked to be
    // overwritten.
    const QList<Case> cases{
        {ePhotoLocal, idle, false, true, true, true, true},
        {ePhotoLocal, uploading, false, false, true, true, true},
        {ePhotoUploading, idle, false, true, true, false, false},
        {ePhotoInCloud, idle, false, false, true, false, false},
        {ePhotoInCloud, idle, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        auto item = LocalItem();
        // The item starts out local, so its status is changed before the overwrite mark, which
        // holds for cloud photos alone. Painting comes last because it applies the three settings
        // to the controls.
        item->SetPhotoStatus(c.photoStatus);
        item->SetTaskStatus(c.taskStatus);
        item->SetToBeOverwritten(c.overwritten);
        Paint(*item);
        // Names the failing row, as the loop runs through them in a single test.
        const QString which = QStringLiteral("%1/%2/%3").arg(c.photoStatus).arg(c.taskStatus).arg(c.overwritten);
        EXPECT_EQ(Control(*item, ePhotoControlRemove)->visible, c.remove) << which.toStdString();
        EXPECT_EQ(Control(*item, ePhotoControlSelect)->visible, c.select) << which.toStdString();
        EXPECT_EQ(Control(*item, ePhotoControlZoom)->visible, c.zoom) << which.toStdString();
        EXPECT_EQ(Control(*item, ePhotoControlAdded)->visible, c.added) << which.toStdString();
    }
}

TEST(PhotoItemTest, OnlyACloudPhotoCarriesTheOverwriteMark)
{
    auto local = LocalItem();
    // Setting the mark on a local photo is accepted without complaint but has no visible effect.
    local->SetToBeOverwritten(true);
    EXPECT_FALSE(local->IsToBeOverwritten());
    auto cloud = CloudItem(QStringLiteral("a.jpg"), QStringLiteral("id-1"));
    cloud->SetToBeOverwritten(true);
    EXPECT_TRUE(cloud->IsToBeOverwritten());
    // The mark depends on the current status, so a photo that leaves ePhotoInCloud no longer
    // reports it.
    cloud->SetPhotoStatus(ePhotoUploading);
    EXPECT_FALSE(cloud->IsToBeOverwritten());
}

TEST(PhotoItemTest, ALeftOutPhotoIsVeiledAndTheStitchVerdictFramesThePicture)
{
    const QColor green(Qt::green);
    const QColor red(Qt::red);
    auto item = LocalItem();
    // A white picture makes the veil measurable: the same pixel is above 240 in lightness without
    // it and below 200 with it.
    QImage white(kCell, QImage::Format_RGB32);
    white.fill(Qt::white);
    item->SetPixmap(QPixmap::fromImage(white));
    const QRect area = item->GetPixmapRect(kCellRect);
    const QPoint middle(area.center().x(), area.center().y() + 10);

    EXPECT_GT(QColor(Paint(*item).pixel(middle)).lightness(), 240);
    item->SetSelected(false);
    EXPECT_LT(QColor(Paint(*item).pixel(middle)).lightness(), 200);
    // Selected again, so that the veil does not tint the frame colours judged next.
    item->SetSelected(true);

    struct Case {
        int state;
        bool grouped;
        QColor frame;
    };
    // Green needs both the stitched state and a stitch group. Stitched without a group is framed
    // red, just like not stitched.
    for (const Case& c :
         QList<Case>{{eStitchStitched, true, green}, {eStitchStitched, false, red}, {eStitchNotStitched, false, red}}) {
        // The item is reused for each row, so the group added in the first round has to go, or the
        // second row would not be groupless.
        item->ClearStitchGroups();
        if (c.grouped)
            item->AddStitchGroup(0);
        item->SetStitchState(c.state);
        const QImage picture = Paint(*item);
        // The leftmost column of the picture area belongs to the frame; the middle would show the
        // picture.
        const QPoint edge(area.left(), area.center().y() + 10);
        const QColor seen = picture.pixelColor(edge);
        // Ranges instead of exact colours leave room for blending at the edge. Pure green, 0, 255,
        // 0, passes here, and pure red, 255, 0, 0, passes the next line.
        const bool greenish = seen.green() > 150 && seen.red() < 100;
        const bool reddish = seen.red() > 150 && seen.green() < 100;
        EXPECT_TRUE(c.frame == green ? greenish : reddish)
            << c.state << " " << c.grouped << " " << seen.name().toStdString();
    }
}

TEST(PhotoItemTest, ItemsAreTheSamePhotoByIdWhenBothHaveOneElseByPath)
{
    struct Case {
        QString pathA, idA, pathB, idB;
        bool equal;
    };
    // The first two rows set id against path: a shared id 1 makes a.jpg and b.jpg the same photo,
    // while ids 1 and 2 keep two items with the path a.jpg apart.
    const QList<Case> cases{{"a.jpg", "1", "b.jpg", "1", true},
                            {"a.jpg", "1", "a.jpg", "2", false},
                            {"/p/a.jpg", "", "/p/a.jpg", "7", true},
                            {"/p/a.jpg", "", "/p/b.jpg", "", false}};
    for (const Case& c : cases) {
        ProbeItem a(SPhotoFile{c.pathA, c.idA, QUrl()}, ePhotoLocal, true, kCell);
        ProbeItem b(SPhotoFile{c.pathB, c.idB, QUrl()}, ePhotoLocal, true, kCell);
        EXPECT_EQ(a == b, c.equal) << c.pathA.toStdString() << c.idA.toStdString() << " vs " << c.pathB.toStdString()
                                   << c.idB.toStdString();
    }
}

TEST(PhotoItemTest, ClicksOnTheControlsAskTheListOnlyWhileNoTaskRuns)
{
    auto item = LocalItem();
    Paint(*item);
    QSignalSpy actions(item.get(), &PhotoItemPainter::TaskAction);
    QSignalSpy viewer(item.get(), &PhotoItemPainter::ShowImageViewer);
    // The rects exist once the item has been painted. The points are taken now and used again
    // after the upload begins.
    const QPoint box = Control(*item, ePhotoControlSelect)->rect.center();
    const QPoint remove = Control(*item, ePhotoControlRemove)->rect.center();
    const QPoint zoom = Control(*item, ePhotoControlZoom)->rect.center();

    Release(*item, box);
    EXPECT_FALSE(item->IsSelected());
    ASSERT_EQ(actions.size(), 1);
    // The second signal argument is the task. Taking the entry out empties the spy, so the next
    // click is counted from zero again.
    EXPECT_EQ(actions.takeFirst().at(1).toInt(), int(ePhotoTaskSelectionToggled));
    Release(*item, remove);
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.takeFirst().at(1).toInt(), int(ePhotoTaskRemove));

    item->SetTaskStatus(Kvl::UiBase::ENubeoTaskStatus_Uploading);
    // Lets the controls follow the new task status before they are clicked.
    Paint(*item);
    Release(*item, box);
    // The first click left the item unselected, so a toggle let through by mistake would show up
    // as selected here.
    EXPECT_FALSE(item->IsSelected());
    EXPECT_TRUE(actions.isEmpty());
    Release(*item, zoom);
    // Zooming changes nothing about the photo and stays possible during the upload. Unlike the
    // added marker it does count as a clicked control.
    EXPECT_EQ(viewer.size(), 1);
    EXPECT_TRUE(item->WasControlClicked());
}

// --- The model ---------------------------------------------------------------

class PhotoModelTest : public ::testing::Test {
protected:
    // Uses EXPECT, because a gtest ASSERT returns without a value and cannot stand in a function
    // that returns one.
    PhotoModel::Thumbnail Add(PhotoItemPainter* item)
    {
        PhotoModel::Thumbnail added;
        EXPECT_TRUE(model.AddThumbnail(item, added));
        return added;
    }
    // The fixture does not delete the item after handing it to the model. The returned pointer is
    // meant for use while the photo is still in the list.
    PhotoItemPainter* AddLocal(const QString& path)
    {
        auto* item = new PhotoItemPainter(SPhotoFile{path, QString(), QUrl()}, ePhotoLocal, true, kCell);
        Add(item);
        return item;
    }
    PhotoItemPainter* AddCloud(const QString& name, const QString& id)
    {
        auto* item = new PhotoItemPainter(SPhotoFile{name, id, QUrl()}, ePhotoInCloud, true, kCell);
        Add(item);
        return item;
    }
    // The visible order as file names. PhotoAt gives null for the add-photos tile, which appears
    // as "tile" so that its position can be compared too.
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row) {
            const PhotoItemPainter* photo = model.PhotoAt(row);
            names << (photo != nullptr ? photo->Name() : QStringLiteral("tile"));
        }
        return names;
    }
    // Looks the row up afresh by path, so it stays right after sorting or removal. An unknown path
    // gives row -1 and with it an invalid index.
    QModelIndex IndexOf(const PhotoItemPainter* item) const { return model.index(model.RowOfPath(item->FilePath())); }

    // Declared before the model, which receives its address: members are built in this order and
    // destroyed in reverse, so the view outlives the model.
    QWidget view;
    PhotoModel model{&view, nullptr};
    // Collects the messages the model shows and supplies the answer to its questions, so no dialog
    // waits for a user.
    MessageRecorder recorder;
};

TEST_F(PhotoModelTest, RowsHoldTheItemsAndTheirTooltips)
{
    PhotoItemPainter* a = AddLocal(QStringLiteral("/p/a.jpg"));
    AddLocal(QStringLiteral("/p/b.jpg"));
    ASSERT_EQ(model.rowCount(), 2);
    const QVariant display = model.data(model.index(0), Qt::DisplayRole);
    // The display role carries the thumbnail handle itself and not a text, so a reader of the
    // model has to ask for that type.
    ASSERT_EQ(display.userType(), qMetaTypeId<PhotoModel::Thumbnail>());
    EXPECT_EQ(display.value<PhotoModel::Thumbnail>().data(), a);
    EXPECT_EQ(model.data(model.index(1), Qt::ToolTipRole).toString(), QStringLiteral("/p/b.jpg"));
    EXPECT_EQ(model.RowOfPath(QStringLiteral("/p/b.jpg")), 1);
    EXPECT_EQ(model.RowOfPath(QStringLiteral("/p/c.jpg")), -1);
}

TEST_F(PhotoModelTest, ABatchOfPhotosIsOneInsertionAndItsItemsAreHeard)
{
    // One row is there beforehand, so the batch has to be reported as rows 1 to 3 and cannot pass
    // by starting at 0.
    AddLocal(QStringLiteral("/p/a.jpg"));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy relaid(&model, &QAbstractItemModel::layoutChanged);
    QList<PhotoItemPainter*> batch;
    for (const char* name : {"/p/b.jpg", "/p/c.jpg", "/p/d.jpg"})
        batch << new PhotoItemPainter(SPhotoFile{QString::fromLatin1(name), QString(), QUrl()}, ePhotoLocal, true,
                                      kCell);
    EXPECT_EQ(model.AddPhotos(batch).size(), 3);
    ASSERT_EQ(inserted.size(), 1);
    // rowsInserted carries the parent, the first row and the last row, in that order.
    EXPECT_EQ(inserted.first().at(1).toInt(), 1);
    EXPECT_EQ(inserted.first().at(2).toInt(), 3);
    EXPECT_TRUE(relaid.isEmpty());
    EXPECT_EQ(Names(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
    QSignalSpy changed(&model, &PhotoModel::SelectionChanged);
    // The second item of the batch sits in row 2. Its toggle reaches the model's signal, so items
    // added in a batch are connected like single ones.
    batch.at(1)->ToggleSelection(model.index(2));
    EXPECT_EQ(changed.size(), 1);
}

TEST_F(PhotoModelTest, ALocalPhotoIsRemovedAtOnceWithoutAQuestion)
{
    PhotoItemPainter* a = AddLocal(QStringLiteral("/p/a.jpg"));
    AddLocal(QStringLiteral("/p/b.jpg"));
    QSignalSpy deleted(&model, &PhotoModel::PhotoDeleted);
    Paint(*a);
    // The click removes the photo within this call, so the item is not touched afterwards.
    Release(*a, Control(*a, ePhotoControlRemove)->rect.center(), model.index(0));
    EXPECT_EQ(deleted.size(), 1);
    EXPECT_EQ(Names(), QStringList{"b.jpg"});
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(PhotoModelTest, ACloudPhotoGoesOnlyOnceCloudStorageLetItGo)
{
    PhotoItemPainter* cloud = AddCloud(QStringLiteral("a.jpg"), QStringLiteral("id-a"));
    // The handle is taken while the photo is listed and serves for the direct removal requests
    // further down.
    const PhotoModel::Thumbnail thumbnail = model.ThumbnailAt(0);
    QSignalSpy deleted(&model, &PhotoModel::PhotoDeleted);
    // Atomic because the remover runs on another thread than the test. It spins until this flag is
    // set, which keeps a deletion in progress for as long as the test needs.
    std::atomic<bool> release{false};
    std::atomic<int> calls{0};
    // A plain bool is enough: it changes after the first call has reported its failure and before
    // the second one starts.
    bool succeed = false;
    model.SetCloudPhotoRemover([&](const QString& id, QString& error) {
        ++calls;
        while (!release)
            std::this_thread::yield();
        if (!succeed)
            error = QStringLiteral("The server said no to %1.").arg(id);
        return succeed;
    });

    // No keeps it, without a call to the cloud.
    recorder.answer = Kvl::UiToolkit::EDialogResult_No;
    model.OnThumbnailTaskAction(IndexOf(cloud), ePhotoTaskRemove);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title,
              QStringLiteral("Do you really want to delete this photo from cloud storage?"));
    EXPECT_EQ(calls, 0);

    // Yes starts the deletion; a second request meanwhile is refused unasked.
    recorder.answer = Kvl::UiToolkit::EDialogResult_Yes;
    model.OnThumbnailTaskAction(IndexOf(cloud), ePhotoTaskRemove);
    // The deletion starts in the background, so the test waits until the remover has really been
    // entered before it asks again.
    ASSERT_TRUE(WaitFor([&] { return calls == 1; }));
    EXPECT_FALSE(model.RemovePhoto(thumbnail));
    // Two questions so far, one answered No and one Yes; the refused request added none.
    EXPECT_EQ(recorder.messages.size(), 2);
    EXPECT_TRUE(deleted.isEmpty());

    // A failure keeps the photo and says why.
    release = true;
    // The third message is the failure. It includes the remover's own error text, recognizable by
    // the id.
    ASSERT_TRUE(WaitFor([&] { return recorder.messages.size() == 3; }));
    EXPECT_TRUE(recorder.messages.last().text.contains(QStringLiteral("id-a")));
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(deleted.isEmpty());

    // Once it succeeds the photo leaves the list, announced once.
    succeed = true;
    // False although the deletion does start, because the photo is not gone yet when the call
    // returns. The remover no longer waits, as the release flag is still set.
    EXPECT_FALSE(model.RemovePhoto(thumbnail));
    ASSERT_TRUE(WaitFor([&] { return model.rowCount() == 0; }));
    EXPECT_EQ(deleted.size(), 1);
    // One failed and one successful call; neither the No nor the refused request reached the
    // remover.
    EXPECT_EQ(calls, 2);
}

TEST_F(PhotoModelTest, StatusSortPutsOneStitchGroupFirstEachInNameOrder)
{
    // Mixed case on purpose: a plain character comparison would put C.jpg before a.jpg, since
    // capitals come first there.
    const QStringList names{"d.jpg", "B.jpg", "a.jpg", "C.jpg"};
    for (const QString& name : names) {
        PhotoItemPainter* item = AddLocal(QStringLiteral("/p/") + name);
        item->SetStitchState(name == "d.jpg" || name == "B.jpg" ? eStitchStitched : eStitchNotStitched);
    }
    model.AddAddPhotosTile();
    model.SetStatusSortEnabled(true);
    // The first flag chooses which stitch group leads and the second the direction of the names.
    // Switching the first to false swaps the groups but leaves the names ascending within them.
    model.SetSortOrder(ePhotoSortStatus, true, true);
    EXPECT_EQ(Names(), (QStringList{"tile", "B.jpg", "d.jpg", "a.jpg", "C.jpg"}));
    model.SetSortOrder(ePhotoSortStatus, false, true);
    EXPECT_EQ(Names(), (QStringList{"tile", "a.jpg", "C.jpg", "B.jpg", "d.jpg"}));
    // The tile stays in front in a descending order too.
    model.SetSortOrder(ePhotoSortName, true, false);
    EXPECT_EQ(Names(), (QStringList{"tile", "d.jpg", "C.jpg", "B.jpg", "a.jpg"}));
}

TEST_F(PhotoModelTest, TheAddPhotosTileIsDrawnAsAButtonWithoutAPhotosControls)
{
    model.AddAddPhotosTile();
    ASSERT_EQ(model.rowCount(), 1);
    // The tile takes up a row but is no photo. Its painter is reached through the thumbnail handle
    // instead.
    EXPECT_EQ(model.PhotoAt(0), nullptr);
    auto* tile = qobject_cast<PhotoItemPainter*>(model.ThumbnailAt(0).data());
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->IsAddPhotosTile());
    EXPECT_TRUE(tile->GetTooltip().isEmpty());
    const QImage picture = Paint(*tile);
    QList<SThumbnailControlBase*> controls;
    // The tile does have controls registered; painting hides them, so the list is found and then
    // checked for visibility.
    ASSERT_TRUE(ControlManager::Instance()->Controls(tile, controls));
    for (const SThumbnailControlBase* control : controls)
        EXPECT_FALSE(control->visible) << control->id;
    // The tile's blue fills its picture area.
    const QColor blue = picture.pixelColor(tile->GetPixmapRect(kCellRect).topLeft() + QPoint(3, 3));
    EXPECT_EQ(blue, QColor(60, 145, 201));
    // The tile cannot be removed like a photo.
    EXPECT_FALSE(model.RemovePhoto(model.ThumbnailAt(0)));
}

TEST_F(PhotoModelTest, SizeOrderFollowsTheFilesAndPhotosWithoutOneStayTogether)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString small = WriteTextFile(QDir(dir.path()), QStringLiteral("small.jpg"), QByteArray(10, 'x'));
    const QString large = WriteTextFile(QDir(dir.path()), QStringLiteral("large.jpg"), QByteArray(5000, 'x'));
    // Added out of order and mixed with cloud photos, so the expected order cannot come from
    // insertion alone.
    AddLocal(large);
    AddCloud(QStringLiteral("cloud1.jpg"), QStringLiteral("1"));
    AddLocal(small);
    AddCloud(QStringLiteral("cloud2.jpg"), QStringLiteral("2"));
    model.SetSortOrder(ePhotoSortSize, true, true);
    EXPECT_EQ(Names(), (QStringList{"cloud1.jpg", "cloud2.jpg", "small.jpg", "large.jpg"}));
    model.SetSortOrder(ePhotoSortSize, true, false);
    // Photos without a local file rank below the smallest one, so they come first ascending and
    // last descending. Between themselves cloud1 stays ahead of cloud2 both ways, so descending is
    // not simply the ascending list reversed.
    EXPECT_EQ(Names(), (QStringList{"large.jpg", "small.jpg", "cloud1.jpg", "cloud2.jpg"}));
}

TEST_F(PhotoModelTest, TicksReachTheListenerButSelectingAllIsSilent)
{
    PhotoItemPainter* a = AddLocal(QStringLiteral("/p/a.jpg"));
    PhotoItemPainter* b = AddLocal(QStringLiteral("/p/b.jpg"));
    QSignalSpy changed(&model, &PhotoModel::SelectionChanged);
    Paint(*a);
    Release(*a, Control(*a, ePhotoControlSelect)->rect.center(), model.index(0));
    ASSERT_EQ(changed.size(), 1);
    // The signal hands over the thumbnail that was ticked, so a listener need not search for it.
    EXPECT_EQ(changed.first().first().value<PhotoModel::Thumbnail>().data(), a);
    EXPECT_FALSE(a->IsSelected());

    // The first photo is already unticked by the click, so the second one shows that this call
    // takes effect.
    model.SetAllSelected(false);
    EXPECT_FALSE(b->IsSelected());
    model.SetAllSelected(true);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    // Still the one signal from the click: a listener that depends on the selection has to update
    // itself after SetAllSelected.
    EXPECT_EQ(changed.size(), 1);
}

} // namespace
