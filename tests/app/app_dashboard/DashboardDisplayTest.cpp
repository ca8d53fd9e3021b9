// The home page as the main program shows it: page 0 of a page stack, with
// the recent files and the preview of a package.
#include "DashboardTestSupport.h"

#include <app_dashboard/DashboardListModel.h>
#include <app_dashboard/DashboardMainState.h>
#include <app_dashboard/DashboardVC.h>
#include <app_dashboard/DashboardView.h>
#include <app_dashboard/DashboardWidget.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QListView>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <ScreenshotSupport.h>

namespace Kvl::AppDashboard::Testing {
namespace {

TEST(DashboardDisplay, RunsOnARealDisplay)
{
    // Passes only when Qt runs on an X11 display; the offscreen platform fails here.
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

TEST(DashboardDisplay, TheHomePageShowsTheRecentFilesWithTheirPreviews)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ClearRecentFiles();
    const QString bunny = QDir(folder.path()).filePath(QStringLiteral("bunny.obj"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj"), bunny));
    // The package's thumbnail is filled with teal, so teal found in the list means that its
    // preview was drawn.
    const QColor teal(40, 150, 170);
    const QString package = PackageWithThumbnail(QDir(folder.path()), QStringLiteral("scan"), teal);
    ASSERT_FALSE(package.isEmpty());
    Config().AddRecentFile(bunny, false);
    Config().AddRecentFile(package, true);

    QStackedWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    auto* controller = new DashboardVC();
    DashboardView* view = controller->getView();
    ASSERT_TRUE(view->Initialize(&window));
    // The stack takes ownership of the view and deletes it when the test ends.
    window.insertWidget(0, view);
    window.setCurrentIndex(0);
    window.resize(1200, 800);
    window.move(20, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Settle();

    auto* state = qobject_cast<DashboardMainState*>(view->GetCurrentState());
    ASSERT_NE(state, nullptr);
    QListView* list = state->GetProjectPage()->RecentFilesListView();
    ASSERT_EQ(state->GetLocalListModel()->rowCount(), 2);
    // The rows exist before their previews do, so the list is grabbed again and again until the
    // colour shows or 20 seconds are over.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            Settle();
            return Kvl::TestSupport::HasColour(list->grab().toImage(), list->rect(), teal, 4);
        },
        20000));

    const QImage picture = Kvl::TestSupport::Shoot(window, QStringLiteral("dashboard-page"));
    // The screenshot is measured in device pixels: a 1200 x 800 window gives 1200 x 800 at ratio 1
    // and 2400 x 1600 at ratio 2.
    ASSERT_EQ(picture.size(), window.size() * window.devicePixelRatioF());
    // Mapped into the window's coordinates, so that teal is looked for in the list's part of the
    // page and not elsewhere.
    const QRect listArea(list->mapTo(&window, QPoint(0, 0)), list->size());
    EXPECT_TRUE(Kvl::TestSupport::HasColour(picture, listArea, teal, 8));
    const QRect browseArea(state->GetProjectPage()->BrowseButton()->mapTo(&window, QPoint(0, 0)),
                           state->GetProjectPage()->BrowseButton()->size());
    EXPECT_TRUE(Kvl::TestSupport::HasColour(picture, browseArea, QColor(0x66, 0xAE, 0xC3), 8));
    // The recent files outlive this test, while the temporary folder with both files goes away
    // with it.
    ClearRecentFiles();
}

} // namespace
} // namespace Kvl::AppDashboard::Testing
