// Under a display: the creation page with a project's photos as thumbnails,
// a tick taken off with the mouse, and a picture of the page as the X screen
// shows it, kept in build/artifacts/app_create.

#include "../CreateTestSupport.h"

#include <app_create/pages/CreateProjectPanel.h>
#include <app_create/pages/CreateView.h>
#include <app_create/pages/LocalCreateViewController.h>
#include <app_create/pages/MainState.h>
#include <app_create/photos/ControlManager.h>
#include <app_create/photos/PhotoItemPainter.h>
#include <app_create/photos/PhotoModel.h>
#include <app_create/photos/PhotoThumbnailLoader.h>
#include <app_dashboard/DashboardThumbnailControls.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace Kvl::AppCreate;
using namespace Kvl::AppCreate::Testing;

TEST(CreatePhotoPageDisplayTest, ThePhotosShowAsThumbnailsAndAClickOnATickLeavesAPhotoOut)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 12, QSize(1600, 1200));
    ASSERT_EQ(photos.size(), 12);
    MessageRecorder recorder;
    auto* controller = new LocalCreateViewController();
    QPointer<QWidget> view;
    QString error;
    ASSERT_TRUE(InitializeCreatePage(*controller, view, error)) << error.toStdString();
    view->resize(1000, 720);
    view->move(40, 40);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    auto* state = qobject_cast<MainState*>(controller->GetCurrentState());
    ASSERT_NE(state, nullptr);
    state->Start(QVariant(false));
    auto* panel = view->findChild<CreateProjectPanel*>();
    ASSERT_NE(panel, nullptr);

    ASSERT_TRUE(state->AddLocalPhotos(photos));
    ASSERT_TRUE(WaitFor([state] { return state->Step() == EWorkflowStep::eReady; }));
    ASSERT_TRUE(panel->Loader()->WaitForFinished(30000));
    Settle(300);
    EXPECT_EQ(panel->ListedPhotoCount(), 12);

    // The tick of the third photo, where the screen shows it.
    auto* list = panel->findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    PhotoModel* model = panel->Model();
    const int row = model->RowOfPath(photos.at(2));
    PhotoItemPainter* item = model->PhotoAt(row);
    ASSERT_NE(item, nullptr);
    Kvl::AppDashboard::SThumbnailControlBase* box = nullptr;
    ASSERT_TRUE(ControlManager::Instance()->FindControl(
        item, static_cast<Kvl::AppDashboard::EThumbnailAction>(ePhotoControlSelect), box));
    ASSERT_TRUE(list->visualRect(model->index(row)).contains(box->rect));
    // Resting on a control shows what it does.
    Kvl::AppDashboard::SThumbnailControlBase* zoom = nullptr;
    ASSERT_TRUE(ControlManager::Instance()->FindControl(
        item, static_cast<Kvl::AppDashboard::EThumbnailAction>(ePhotoControlZoom), zoom));
    QTest::mouseMove(list->viewport(), zoom->rect.center());
    Settle(100);
    EXPECT_EQ(model->data(model->index(row), Qt::ToolTipRole).toString(), zoom->tooltip);
    QTest::mouseMove(list->viewport(), box->rect.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box->rect.center());
    Settle(200);
    EXPECT_FALSE(item->IsSelected());
    EXPECT_EQ(state->PhotoCount(), 11);
    EXPECT_TRUE(panel->SelectionText().startsWith(QStringLiteral("11 out of 12 photos selected")));
    // Move off the photos so that the picture shows no hover.
    QTest::mouseMove(view, QPoint(5, 5));
    Settle(300);

    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect onScreen(view->mapToGlobal(QPoint(0, 0)), view->size());
    const QImage picture = screen->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
    EXPECT_TRUE(picture.save(QDir(QStringLiteral(KVL_ARTIFACT_DIR)).filePath(QStringLiteral("photo_page.png"))));

    // The screen shows the photos: the cut of the rendered ball is reddish in
    // the middle of the first cell's picture, and the left-out one is veiled.
    const QPoint listOrigin = list->viewport()->mapTo(view, QPoint(0, 0));
    const QRect first = list->visualRect(model->index(model->RowOfPath(photos.at(0)))).translated(listOrigin);
    const QRect third = list->visualRect(model->index(row)).translated(listOrigin);
    const QColor ball = picture.pixelColor(first.center() - QPoint(0, 20));
    EXPECT_GT(ball.red(), ball.blue() + 30) << ball.name().toStdString();
    const QColor veiled = picture.pixelColor(third.center() - QPoint(0, 20));
    EXPECT_LT(veiled.lightness(), ball.lightness()) << veiled.name().toStdString();

    state->WaitForPhotos();
    delete view.data();
    Settle();
}

} // namespace
