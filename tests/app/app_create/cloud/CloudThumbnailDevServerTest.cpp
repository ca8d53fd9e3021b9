// The pictures of a cloud folder's photos on the photo page, from the
// development server's drive: each photo of the chosen folder gets its item
// and its picture in the background; those whose picture did not come enable
// the reload button, which fetches those again, and only those, and is
// disabled by the click.
#include "../CreateDevServerFixture.h"
#include "../CreateTestSupport.h"

#include <app_create/cloud/CloudThumbnailLoader.h>
#include <app_create/pages/CloudCreateViewController.h>
#include <app_create/pages/CreateView.h>
#include <app_create/pages/MainState.h>
#include <app_create/photos/DragNDropWidget.h>
#include <app_create/photos/PhotoItemPainter.h>
#include <app_create/photos/PhotoModel.h>
#include <app_create/photos/PhotoPreview.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <atomic>

namespace Kvl::AppCreate::Testing {
namespace {

using Kvl::Services::SCloudFile;
using Kvl::Services::Test::PhotoSceneServer;

class CloudThumbnailDevServerTest : public CreateDevServerFixture {
protected:
    void SetUp() override
    {
        CreateDevServerFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A new project's photos come from this drive; the folder is chosen below.
        MainState::SetPhotoSourceAsker([](QWidget*, SCloudFile& chosen) {
            chosen = SCloudFile();
            return true;
        });
    }
    void TearDown() override
    {
        delete m_view.data();
        MainState::SetPhotoSourceAsker({});
    }

    // A folder of the drive holding the photos, and a cloud photo page opened
    // on this drive; the ids the drive gave the photos, in their order.
    void MakeFolderAndPage(const QString& name, const QStringList& photos, SCloudFile& folder, MainState*& state,
                           PhotoPreview*& page, QStringList* ids = nullptr)
    {
        folder = SCloudFile(name, QString());
        ASSERT_TRUE(Session().CreateFolder(folder.name, folder.id, QStringLiteral("root"), false));
        for (const QString& path : photos) {
            QString id;
            ASSERT_TRUE(Session().Upload(QFileInfo(path).fileName(), path, id, folder.id, QUuid(), false));
            if (ids != nullptr)
                ids->append(id);
        }
        auto* controller = new CloudCreateViewController();
        QString error;
        ASSERT_TRUE(OpenCreatePage(*controller, m_view, true, error)) << error.toStdString();
        state = qobject_cast<MainState*>(controller->GetCurrentState());
        ASSERT_NE(state, nullptr);
        page = m_view->findChild<PhotoPreview*>();
        ASSERT_NE(page, nullptr);
    }

    static QStringList Sorted(QStringList names)
    {
        names.sort();
        return names;
    }

    QPointer<QWidget> m_view;
};

TEST_F(CloudThumbnailDevServerTest, PicturesTheDriveDidNotGiveAreFetchedAgainByTheReloadButtonOnly)
{
    const QStringList photos = WritePhotoSet(QDir(m_photos.path()), 4, QSize(320, 240));
    SCloudFile folder;
    MainState* state = nullptr;
    PhotoPreview* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeFolderAndPage(QStringLiteral("Reloaded"), photos, folder, state, page));
    auto* reload = page->findChild<QToolButton*>(QStringLiteral("reload_button"));
    ASSERT_NE(reload, nullptr);
    EXPECT_FALSE(reload->isEnabled());

    // The first two photos' pictures do not come the first time round.
    const QStringList missing{QStringLiteral("photo_00.jpg"), QStringLiteral("photo_01.jpg")};
    QMutex lock;
    QStringList fetched;
    std::atomic<bool> failing{true};
    page->CloudLoader()->SetFetcher([&](const SCloudFile& photo) {
        {
            QMutexLocker locker(&lock);
            fetched << photo.name;
        }
        if (failing && missing.contains(photo.name))
            return QImage();
        return CloudThumbnailLoader::FetchFromDrive(photo);
    });
    state->ChooseCloudFolder(folder);
    state->WaitForFolderPhotos();
    ASSERT_TRUE(page->CloudLoader()->WaitForFinished(30000));
    Settle();
    ASSERT_EQ(page->Model()->PhotoCount(), 4);
    EXPECT_FALSE(page->DropArea()->isVisibleTo(page)) << "the drop area covers the folder's photos";
    const auto loaded = [page](const QString& name) {
        const PhotoItemPainter* item = page->Model()->PhotoAt(page->Model()->RowOfPath(name));
        return item != nullptr && item->PhotoStatus() == ePhotoInCloud && item->IsPixmapLoaded();
    };
    EXPECT_EQ(Sorted(fetched), QStringList({"photo_00.jpg", "photo_01.jpg", "photo_02.jpg", "photo_03.jpg"}));
    EXPECT_FALSE(loaded(missing.at(0)));
    EXPECT_FALSE(loaded(missing.at(1)));
    EXPECT_TRUE(loaded(QStringLiteral("photo_02.jpg"))) << "the drive's picture never showed";
    EXPECT_TRUE(loaded(QStringLiteral("photo_03.jpg")));
    EXPECT_TRUE(reload->isEnabled());
    QStringList failedNames;
    for (const SCloudFile& photo : page->FailedDownloads())
        failedNames << photo.name;
    EXPECT_EQ(Sorted(failedNames), missing);

    // Fetched again: only the two, and the button goes off with the click.
    failing = false;
    fetched.clear();
    QTest::mouseClick(reload, Qt::LeftButton);
    EXPECT_FALSE(reload->isEnabled());
    ASSERT_TRUE(page->CloudLoader()->WaitForFinished(30000));
    Settle();
    EXPECT_EQ(Sorted(fetched), missing);
    for (const QString& photo : photos)
        EXPECT_TRUE(loaded(QFileInfo(photo).fileName())) << photo.toStdString();
    EXPECT_FALSE(reload->isEnabled());
    EXPECT_TRUE(page->FailedDownloads().isEmpty());

    // The folder listed again: photos that have their picture are not fetched again.
    fetched.clear();
    page->CloudLoader()->SetFetcher([&](const SCloudFile& photo) {
        QMutexLocker locker(&lock);
        fetched << photo.name;
        return QImage();
    });
    state->ChooseCloudFolder(folder);
    state->WaitForFolderPhotos();
    ASSERT_TRUE(page->CloudLoader()->WaitForFinished(30000));
    Settle();
    EXPECT_TRUE(fetched.isEmpty()) << fetched.join(' ').toStdString();
    EXPECT_FALSE(reload->isEnabled());
}

// A folder's photo takes the mark that a local photo of its file name, in
// any letter case, is to replace it, and gives it up again. A stop drops the
// pictures on their way; the next start asks again for those still missing.
TEST_F(CloudThumbnailDevServerTest, AFoldersPhotoIsMarkedByFileNameAndAStopLeavesItsPictureToTheNextStart)
{
    const QStringList photos = WritePhotoSet(QDir(m_photos.path()), 3, QSize(320, 240));
    SCloudFile folder;
    MainState* state = nullptr;
    PhotoPreview* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeFolderAndPage(QStringLiteral("Marked"), photos, folder, state, page));

    // The first picture is held back until the loading was stopped.
    std::atomic<bool> held{true};
    std::atomic<int> calls{0};
    page->CloudLoader()->SetFetcher([&](const SCloudFile& photo) {
        if (calls++ == 0) {
            QElapsedTimer waited;
            waited.start();
            while (held && waited.elapsed() < 10000)
                QThread::msleep(5);
        }
        return CloudThumbnailLoader::FetchFromDrive(photo);
    });
    state->ChooseCloudFolder(folder);
    state->WaitForFolderPhotos();
    ASSERT_TRUE(WaitFor([&calls] { return calls > 0; }));
    page->StopThumbnailLoading();
    held = false;
    ASSERT_TRUE(page->CloudLoader()->WaitForFinished(30000));
    Settle();
    ASSERT_EQ(page->Model()->PhotoCount(), 3);
    const auto item = [page](const QString& name) { return page->Model()->PhotoAt(page->Model()->RowOfPath(name)); };
    for (const QString& path : photos)
        EXPECT_FALSE(item(QFileInfo(path).fileName())->IsPixmapLoaded()) << "a stopped load shows nothing";
    page->StartThumbnailLoading();
    ASSERT_TRUE(page->CloudLoader()->WaitForFinished(30000));
    Settle();
    for (const QString& path : photos)
        EXPECT_TRUE(item(QFileInfo(path).fileName())->IsPixmapLoaded()) << path.toStdString();

    page->MarkPhotoToBeOverwritten(QStringLiteral("/elsewhere/PHOTO_01.JPG"), true);
    EXPECT_TRUE(item(QStringLiteral("photo_01.jpg"))->IsToBeOverwritten());
    EXPECT_FALSE(item(QStringLiteral("photo_00.jpg"))->IsToBeOverwritten());
    EXPECT_FALSE(item(QStringLiteral("photo_02.jpg"))->IsToBeOverwritten());
    page->MarkPhotoToBeOverwritten(QStringLiteral("/elsewhere/photo_01.jpg"), false);
    EXPECT_FALSE(item(QStringLiteral("photo_01.jpg"))->IsToBeOverwritten());
}

// A folder's photo taken off the page leaves the project: it is neither
// counted nor listed again when the folder is shown anew, and the drive keeps it.
TEST_F(CloudThumbnailDevServerTest, AFoldersPhotoTakenOffThePageStaysOffIt)
{
    const QStringList photos = WritePhotoSet(QDir(m_photos.path()), 3, QSize(320, 240));
    SCloudFile folder;
    MainState* state = nullptr;
    PhotoPreview* page = nullptr;
    QStringList ids;
    ASSERT_NO_FATAL_FAILURE(MakeFolderAndPage(QStringLiteral("Taken"), photos, folder, state, page, &ids));
    state->ChooseCloudFolder(folder);
    state->WaitForFolderPhotos();
    Settle();
    ASSERT_EQ(page->Model()->PhotoCount(), 3);
    ASSERT_EQ(state->ChosenPhotoCount(), 3);

    const QString removed = QFileInfo(photos.at(1)).fileName();
    page->RemovePhotoThumbnail(SCloudFile(removed, ids.at(1)), true);
    Settle();
    EXPECT_EQ(page->Model()->PhotoCount(), 2);
    EXPECT_EQ(state->ChosenPhotoCount(), 2);

    state->ChooseCloudFolder(folder);
    Settle();
    EXPECT_EQ(page->Model()->PhotoCount(), 2) << "shown anew, the folder lists the photo taken off again";
    EXPECT_EQ(page->Model()->RowOfPath(removed), -1);
    EXPECT_EQ(state->ChosenPhotoCount(), 2);
}

} // namespace
} // namespace Kvl::AppCreate::Testing
