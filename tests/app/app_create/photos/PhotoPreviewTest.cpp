// The photo page of a local project, headless: its sort choices, the drop and
// browse area over the empty list (photos and folders dropped or chosen are
// added, what cannot be used is named and left out), and the refusals of its
// create and validate buttons before any flyout or run.

#include "../CreateTestSupport.h"

#include <app_create/local/LocalCreation.h>
#include <app_create/local/ProgressDialog.h>
#include <app_create/pages/CreateProjectPanel.h>
#include <app_create/pages/CreateView.h>
#include <app_create/pages/LocalCreateViewController.h>
#include <app_create/pages/MainState.h>
#include <app_create/photos/DragNDropWidget.h>
#include <app_create/photos/PhotoItemPainter.h>
#include <app_create/photos/PhotoModel.h>
#include <app_create/photos/PhotoPreview.h>
#include <app_create/photos/PhotoThumbnailLoader.h>
#include <app_create/reconstruction/LocalReconstruct.h>
#include <ui_base/command/CommandBase.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

using namespace Kvl::AppCreate;
using namespace Kvl::AppCreate::Testing;

// A local creation that is always busy with a model.
class BusyLocalCreation : public ILocalCreation {
public:
    QSharedPointer<Kvl::Services::ITask> Start(const CreationParameters&, QString& error) override
    {
        error = QStringLiteral("busy");
        return {};
    }
    bool IsRunning() const override { return true; }
};

class PhotoPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        controller = new LocalCreateViewController();
        QString error;
        ASSERT_TRUE(OpenCreatePage(*controller, view, false, error)) << error.toStdString();
        Settle();
    }
    void TearDown() override
    {
        SetLocalCreation(nullptr);
        if (state() != nullptr)
            state()->WaitForPhotos();
        delete view.data();
        Settle();
    }
    MainState* state() const
    {
        return controller != nullptr && view ? qobject_cast<MainState*>(controller->GetCurrentState()) : nullptr;
    }
    PhotoPreview* page() const { return view->findChild<PhotoPreview*>(); }
    template<typename T>
    T* Child(const char* name) const
    {
        return page()->findChild<T*>(QString::fromLatin1(name));
    }
    void WaitUntilShown()
    {
        ASSERT_TRUE(WaitFor([this] { return state()->Step() == EWorkflowStep::eReady; }));
        ASSERT_TRUE(page()->Loader()->WaitForFinished(30000));
        Settle();
    }
    void Add(const QStringList& paths)
    {
        ASSERT_TRUE(state()->AddLocalPhotos(paths));
        WaitUntilShown();
    }
    QStringList Order() const
    {
        QStringList names;
        for (int row = 0; row < page()->Model()->rowCount(); ++row)
            if (PhotoItemPainter* item = page()->Model()->PhotoAt(row))
                names << QFileInfo(item->FilePath()).fileName();
        return names;
    }
    QStringList RefusedNames() const
    {
        QStringList names;
        for (const RefusedPhoto& photo : state()->RefusedPhotos())
            names << QFileInfo(photo.path).fileName();
        names.sort();
        return names;
    }
    // A drag of those local paths entering, then dropped on the widget.
    static bool Drop(QWidget* target, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
    static QList<QUrl> Urls(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        return urls;
    }

    QTemporaryDir folder;
    CreateViewController* controller = nullptr;
    QPointer<QWidget> view;
    MessageRecorder recorder;
};

TEST_F(PhotoPreviewTest, EachSortChoiceShowsItsOwnSecondComboAndOrdersThePhotos)
{
    QDir dir(folder.path());
    // Written out of name order, and of growing size against the name.
    const QStringList names{"c_photo.jpg", "a_photo.jpg", "b_photo.jpg", "d_photo.jpg"};
    QStringList paths;
    for (int i = 0; i < names.size(); ++i) {
        const QString path = dir.filePath(names.at(i));
        ASSERT_TRUE(RenderedPhoto(i, 4, QSize(160 + 80 * i, 120 + 60 * i)).save(path, "JPG", 90));
        paths << path;
    }
    Add(paths);
    auto* type = Child<QComboBox>("sort_type_combobox");
    auto* direction = Child<QComboBox>("sort_direction_combobox");
    auto* stitch = Child<QComboBox>("sort_stitchdirection_combobox");
    ASSERT_TRUE(type && direction && stitch);
    EXPECT_EQ(type->count(), 4);
    EXPECT_TRUE(direction->isHidden());
    EXPECT_FALSE(stitch->isHidden());

    struct Case {
        int type, direction;
        QStringList order;
    };
    const QStringList byName{"a_photo.jpg", "b_photo.jpg", "c_photo.jpg", "d_photo.jpg"};
    QStringList byNameDown = byName;
    std::reverse(byNameDown.begin(), byNameDown.end());
    const QStringList bySize{"c_photo.jpg", "a_photo.jpg", "b_photo.jpg", "d_photo.jpg"};
    QStringList bySizeDown = bySize;
    std::reverse(bySizeDown.begin(), bySizeDown.end());
    // "Name" as the first change sorts ascending: the direction's first entry.
    const Case cases[] = {{1, 0, byName}, {1, 1, byNameDown}, {3, 1, bySizeDown}, {3, 0, bySize}, {0, 0, byName}};
    for (const Case& c : cases) {
        type->setCurrentIndex(c.type);
        direction->setCurrentIndex(c.direction);
        EXPECT_EQ(direction->isHidden(), c.type == 0) << c.type;
        EXPECT_EQ(stitch->isHidden(), c.type != 0) << c.type;
        EXPECT_EQ(Order(), c.order) << c.type << " " << c.direction;
    }
}

TEST_F(PhotoPreviewTest, TheDropAreaLiesTenPixelsInsideTheEmptyListAndGoesWithThePhotos)
{
    DragNDropWidget* area = page()->DropArea();
    auto* list = Child<QListView>("listView");
    ASSERT_TRUE(area && list);
    EXPECT_FALSE(area->isHidden());
    EXPECT_EQ(area->GetLowerPhotoLimit(), 4);
    EXPECT_EQ(area->GetUpperPhotoLimit(), state()->PhotoLimit());
    for (const QSize size : {QSize(900, 640), QSize(1200, 800), QSize(700, 500)}) {
        view->resize(size);
        Settle();
        EXPECT_EQ(area->geometry(), list->geometry().adjusted(10, 10, -10, -10)) << size.width();
    }
    page()->SetDropAreaAllowed(false);
    EXPECT_TRUE(area->isHidden());
    page()->SetDropAreaAllowed(true);
    EXPECT_FALSE(area->isHidden());
    Add(WritePhotoSet(QDir(folder.path()), 4, QSize(160, 120)));
    EXPECT_TRUE(area->isHidden());
}

TEST_F(PhotoPreviewTest, TheProgressDialogStaysCentredOnTheViewAsItChangesSize)
{
    ProgressDialog* dialog = page()->Progress();
    dialog->show();
    for (const QSize size : {QSize(1200, 800), QSize(700, 500)}) {
        view->resize(size);
        Settle();
        const QPoint viewCentre = view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2));
        const QPoint dialogCentre = dialog->mapToGlobal(QPoint(dialog->width() / 2, dialog->height() / 2));
        EXPECT_LE((viewCentre - dialogCentre).manhattanLength(), 2) << size.width();
    }
    dialog->hide();
}

TEST_F(PhotoPreviewTest, DroppedPhotosAndFoldersAreAddedAndWhatCannotBeUsedIsNamedAndLeftOut)
{
    QDir dir(folder.path());
    ASSERT_TRUE(dir.mkpath("shoot"));
    QDir shoot(dir.filePath("shoot"));
    const QStringList inFolder = WritePhotoSet(shoot, 3, QSize(160, 120));
    ASSERT_FALSE(WriteTextFile(shoot, "notes.txt", "lens 50 mm").isEmpty());
    ASSERT_FALSE(WriteTextFile(shoot, "pretend.jpg", "not a photo at all").isEmpty());
    ASSERT_FALSE(WriteTruncatedJpeg(shoot, "broken.jpg").isEmpty());
    ASSERT_TRUE(dir.mkpath("loose"));
    const QString loose = QDir(dir.filePath("loose")).filePath("single.jpg");
    ASSERT_TRUE(RenderedPhoto(5, 8, QSize(160, 120)).save(loose, "JPG", 90));

    DragNDropWidget* area = page()->DropArea();
    ASSERT_FALSE(area->isHidden());
    // A drag that carries no local file is not taken.
    EXPECT_FALSE(Drop(area, {QUrl(QStringLiteral("https://example.com/a.jpg"))}));
    EXPECT_TRUE(state()->Photos().isEmpty());

    ASSERT_TRUE(Drop(area, Urls({shoot.absolutePath(), loose})));
    EXPECT_TRUE(area->isHidden());
    WaitUntilShown();
    QStringList listed;
    for (const ProjectPhoto& photo : state()->Photos())
        listed << photo.header.path;
    EXPECT_EQ(listed, QStringList(inFolder) << loose);
    EXPECT_EQ(page()->ListedPhotoCount(), 4);
    EXPECT_EQ(RefusedNames(), (QStringList{"broken.jpg", "notes.txt", "pretend.jpg"}));
    for (const RefusedPhoto& photo : state()->RefusedPhotos())
        EXPECT_FALSE(photo.reason.isEmpty()) << photo.path.toStdString();

    // With photos listed the whole page still takes drops.
    const QString more = QDir(dir.filePath("loose")).filePath("more.jpg");
    ASSERT_TRUE(RenderedPhoto(6, 8, QSize(160, 120)).save(more, "JPG", 90));
    ASSERT_TRUE(Drop(page(), Urls({more})));
    WaitUntilShown();
    EXPECT_EQ(page()->ListedPhotoCount(), 5);
}

TEST_F(PhotoPreviewTest, AClickOnTheAreaBrowsesAndTheNextDialogOpensInTheFirstChosenFilesFolder)
{
    QDir dir(folder.path());
    ASSERT_TRUE(dir.mkpath("first") && dir.mkpath("second"));
    const QStringList first = WritePhotoSet(QDir(dir.filePath("first")), 2, QSize(160, 120));
    // Names of their own: two photos of one name cannot both join the project.
    QStringList second;
    for (const QString& path : WritePhotoSet(QDir(dir.filePath("second")), 2, QSize(160, 120))) {
        const QString renamed = QFileInfo(path).dir().filePath(QStringLiteral("other_") + QFileInfo(path).fileName());
        ASSERT_TRUE(QFile::rename(path, renamed));
        second << renamed;
    }
    const QString text = WriteTextFile(QDir(dir.filePath("second")), "readme.txt", "x");
    DragNDropWidget* area = page()->DropArea();
    QStringList startFolders;
    QStringList answer;
    area->SetFileChooser([&](QWidget*, const QString& start) {
        startFolders << start;
        return answer;
    });

    // Cancelled: nothing happens and the area stays.
    QTest::mouseClick(area, Qt::LeftButton);
    ASSERT_EQ(startFolders.size(), 1);
    EXPECT_FALSE(area->isHidden());
    EXPECT_TRUE(state()->Photos().isEmpty());

    // A mixed choice: the photos are added, the stray file is named.
    answer = QStringList{second.at(0), first.at(0), first.at(1), text};
    QTest::mouseClick(area, Qt::LeftButton);
    ASSERT_EQ(startFolders.size(), 2);
    WaitUntilShown();
    EXPECT_EQ(state()->Photos().size(), 3);
    EXPECT_EQ(RefusedNames(), QStringList{"readme.txt"});
    EXPECT_TRUE(area->isHidden());

    answer = QStringList{second.at(1)};
    EXPECT_TRUE(page()->BrowseForFiles());
    ASSERT_EQ(startFolders.size(), 3);
    EXPECT_EQ(QDir(startFolders.at(2)), QDir(dir.filePath("second")));
    WaitUntilShown();
    EXPECT_EQ(state()->Photos().size(), 4);

    // A disabled area opens nothing.
    area->show();
    area->setEnabled(false);
    QTest::mouseClick(area, Qt::LeftButton);
    EXPECT_EQ(startFolders.size(), 3);
}

TEST_F(PhotoPreviewTest, TheCreateButtonRefusesWhatNoFlyoutCouldMendAndNamesAPhotoThatIsGone)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 5, QSize(160, 120));
    Add(photos);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString expected;
    };
    const Case cases[] = {
        {"nothing chosen",
         [&] {
             for (const QString& path : photos)
                 state()->SetPhotoSelected(path, false);
         },
         QStringLiteral("We cannot create model without photos.")},
        {"three chosen",
         [&] {
             for (int i = 0; i < 3; ++i)
                 state()->SetPhotoSelected(photos.at(i), true);
         },
         QStringLiteral("A model needs at least 4 chosen photos.")},
        {"above the limit",
         [&] {
             for (const QString& path : photos)
                 state()->SetPhotoSelected(path, true);
             state()->SetPhotoLimit(4);
             page()->UpdateSelectionInfo();
         },
         QStringLiteral("Mesh creation is limited to 4 photos.")},
        {"a photo gone from its folder",
         [&] {
             state()->SetPhotoLimit(250);
             page()->UpdateSelectionInfo();
             ASSERT_TRUE(QFile::remove(photos.at(2)));
         },
         QStringLiteral("Unable to process files from this location\nFile: %1")
             .arg(QDir::toNativeSeparators(photos.at(2)))},
    };
    for (const Case& c : cases) {
        recorder.messages.clear();
        c.arrange();
        page()->on_create_model_toolbutton_clicked();
        ASSERT_EQ(recorder.messages.size(), 1) << c.what;
        EXPECT_EQ(recorder.messages.first().text, c.expected) << c.what;
        EXPECT_EQ(recorder.messages.first().kind, EMessageKind::eError) << c.what;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.what;
        EXPECT_EQ(state()->Step(), EWorkflowStep::eReady) << c.what;
    }
}

TEST_F(PhotoPreviewTest, ValidationIsRefusedWithTooFewOrTooManyChosenPhotos)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 5, QSize(160, 120));
    Add(photos);
    EXPECT_TRUE(Child<QWidget>("validate_button")->isVisibleTo(page()));
    state()->SetPhotoSelected(photos.at(0), false);
    state()->SetPhotoSelected(photos.at(1), false);
    EXPECT_FALSE(page()->CanValidate());
    EXPECT_FALSE(page()->ValidatePhotos());
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("There are not enough images to validate!"));
    EXPECT_EQ(recorder.messages.first().text, QStringLiteral("Please add at least 4 images."));

    recorder.messages.clear();
    state()->SetPhotoSelected(photos.at(0), true);
    state()->SetPhotoSelected(photos.at(1), true);
    state()->SetPhotoLimit(4);
    EXPECT_FALSE(page()->ValidatePhotos());
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("There are too many images to validate!"));
    EXPECT_FALSE(page()->IsValidating());
    EXPECT_TRUE(page()->isEnabled());

    // Not beside a model being made: a cancel of either would stop both.
    state()->SetPhotoLimit(250);
    recorder.messages.clear();
    SetLocalCreation(std::make_shared<BusyLocalCreation>());
    EXPECT_FALSE(page()->ValidatePhotos());
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages.first().text.contains(QStringLiteral("A model is being made")));
    EXPECT_FALSE(page()->IsValidating());
    SetLocalCreation(nullptr);
    // Nor beside a texture reprojection, which holds the engine's other run object.
    {
        recorder.messages.clear();
        const LocalReconstruct reprojection{LocalReconstructProject()};
        EXPECT_FALSE(page()->ValidatePhotos());
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.messages.first().text, QStringLiteral("A texture reprojection is still running."));
        EXPECT_FALSE(page()->IsValidating());
    }
    state()->SetPhotoLimit(4);

    // The action panel's command asks the page.
    recorder.messages.clear();
    Kvl::UiBase::CommandBase* command =
        controller->findCommand(QStringLiteral("Kvl::AppCreate::ValidatePhotosCommand"));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->onExecute(false));
    Settle();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("There are too many images to validate!"));
}

} // namespace
