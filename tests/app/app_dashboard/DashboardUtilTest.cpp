/*
 * Checks the helper functions of DashboardUtil: fitting rectangles, trimming picture borders,
 * eliding text, icon sizes, the remembered folder and the status of cloud tasks. The geometry and
 * border tests are tables of input and expected result, run one row at a time. The status tests
 * work with the task manager that DashboardUtil hands out, which is the application's own unless
 * another has been set. Since that choice is shared by the whole process, each test leaves it as
 * it found it.
 */
#include "FakeTasks.h"
#include "ListsTestSupport.h"

#include <app_dashboard/DashboardNubeoThumbnail.h>
#include <app_dashboard/DashboardThumbnailButtonManager.h>
#include <app_dashboard/DashboardThumbnailControls.h>
#include <app_dashboard/DashboardUtil.h>
#include <app_service/service/ApplicationService.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <string>

namespace Kvl::AppDashboard::Testing {
namespace {

// Serves two tables that use the fields differently. For GetMaxInnerRect "outer" is the box and
// "shape" gives the ratio.
struct FitCase {
    const char* name;
    QSizeF outer;
    QRectF shape;
    QRectF expected;
};

class MaxInnerRectTest : public ::testing::TestWithParam<FitCase> {};

// The result is relative to the box's own corner. A square in 200 x 100 gets side 100 and starts
// at (200 - 100) / 2 = 50. A box or shape with a zero, infinite or undefined side gives an empty
// rectangle at the origin.
TEST_P(MaxInnerRectTest, IsTheLargestCentredRectangleOfTheShapesRatio)
{
    EXPECT_EQ(DashboardUtil::GetMaxInnerRect(GetParam().outer, GetParam().shape), GetParam().expected);
}

// NaN makes every ordered comparison false and infinity counts as positive, so a simple test for
// sides of zero or less would catch neither. Hence a case for each.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, MaxInnerRectTest,
    ::testing::Values(FitCase{"WideBoxSquareShape", QSizeF(200, 100), QRectF(0, 0, 1, 1), QRectF(50, 0, 100, 100)},
                      FitCase{"TallBoxSquareShape", QSizeF(100, 200), QRectF(0, 0, 1, 1), QRectF(0, 50, 100, 100)},
                      FitCase{"ZeroBox", QSizeF(0, 100), QRectF(0, 0, 1, 1), QRectF(0, 0, 0, 0)},
                      FitCase{"ZeroShape", QSizeF(200, 100), QRectF(0, 0, 1, 0), QRectF(0, 0, 0, 0)},
                      FitCase{"NotANumber", QSizeF(kNaN, 100), QRectF(0, 0, 1, 1), QRectF(0, 0, 0, 0)},
                      FitCase{"Infinite", QSizeF(200, 100), QRectF(0, 0, kInfinity, 1), QRectF(0, 0, 0, 0)}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

class KeepAspectRatioTest : public ::testing::TestWithParam<FitCase> {};

// Unlike GetMaxInnerRect, the result includes the frame's position. A 4:3 shape in the 100 x 100
// frame at (10, 10) is 75 high and starts at 10 + (100 - 75) / 2 = 22.5.
TEST_P(KeepAspectRatioTest, CentresTheShapesRatioInTheFrame)
{
    EXPECT_EQ(DashboardUtil::KeepAspectRatio(GetParam().outer, GetParam().shape), GetParam().expected);
}

// Here "outer" is the shape's size and "shape" the frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepAspectRatioTest,
    ::testing::Values(FitCase{"Landscape", QSizeF(4, 3), QRectF(10, 10, 100, 100), QRectF(10, 22.5, 100, 75)},
                      FitCase{"Portrait", QSizeF(3, 4), QRectF(10, 10, 100, 100), QRectF(22.5, 10, 75, 100)},
                      FitCase{"ZeroShape", QSizeF(0, 3), QRectF(10, 10, 100, 100), QRectF(0, 0, 0, 0)},
                      FitCase{"ZeroFrame", QSizeF(4, 3), QRectF(10, 10, 100, 0), QRectF(0, 0, 0, 0)},
                      FitCase{"NotANumber", QSizeF(4, kNaN), QRectF(10, 10, 100, 100), QRectF(0, 0, 0, 0)}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// A picture: white frame of the given width around a dark photo.
QImage FramedPhoto(int width, int height, int frame)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The photo loses the frame on both sides: 40 x 30 with a frame of 5 leaves 30 x 20, starting
    // at (5, 5).
    painter.fillRect(QRect(frame, frame, width - 2 * frame, height - 2 * frame), QColor(40, 60, 80));
    return image;
}

struct BorderCase {
    const char* name;
    // A QImage and not a QPixmap, because a QPixmap needs a running QGuiApplication and test
    // parameters may be built before there is one.
    QImage image;
    QSize expected;
};

class RemoveImageBorderTest : public ::testing::TestWithParam<BorderCase> {};

// Pictures that cannot be trimmed keep their size: too narrow, all white, or with too little
// content. In the last case the content is 20 - 2 * 8 = 4 pixels wide, and taking two from each
// side would leave nothing.
TEST_P(RemoveImageBorderTest, TrimsTheFrameAndTwoMorePixels)
{
    const QImage result = DashboardUtil::RemoveImageBorder(GetParam().image);
    EXPECT_EQ(result.size(), GetParam().expected);
    // A null image has no format to convert. Others come back as ARGB32, including those whose
    // size did not change.
    if (!GetParam().image.isNull()) {
        EXPECT_EQ(result.format(), QImage::Format_ARGB32);
    }
}

QImage Filled(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveImageBorderTest,
                         ::testing::Values(BorderCase{"Null", QImage(), QSize(0, 0)},
                                           BorderCase{"ThreePixelsWide", Filled(3, 20, Qt::white), QSize(3, 20)},
                                           BorderCase{"AllWhite", Filled(40, 30, Qt::white), QSize(40, 30)},
                                           // Without a frame the two pixels each side still go.
                                           BorderCase{"NoFrame", Filled(40, 30, Qt::darkBlue), QSize(36, 26)},
                                           // Content from 5 to 34 by 5 to 24, less two pixels each side.
                                           BorderCase{"WhiteFrame", FramedPhoto(40, 30, 5), QSize(26, 16)},
                                           BorderCase{"ContentTooNarrow", FramedPhoto(20, 20, 8), QSize(20, 20)}),
                         [](const ::testing::TestParamInfo<BorderCase>& info) { return std::string(info.param.name); });

TEST(RemoveImageBorder, KeepsThePixelsInsideTheFrame)
{
    const QImage result = DashboardUtil::RemoveImageBorder(FramedPhoto(40, 30, 5));
    // The trimmed picture is 26 x 16, so (25, 15) is its last pixel. With the first and a middle
    // one, this shows that no white is left at the two corners.
    for (const QPoint& at : {QPoint(0, 0), QPoint(25, 15), QPoint(12, 8)})
        EXPECT_EQ(QColor(result.pixel(at)), QColor(40, 60, 80)) << at.x() << "," << at.y();
}

// The first check makes sure that something was cut at all; the second measures the result against
// 90, nine tenths of the rectangle's width of 100.
TEST(GetElidedText, ElidesToNineTenthsOfTheWidth)
{
    const QFont font(QStringLiteral("Arial"), 12);
    const QString text(200, QLatin1Char('m'));
    const QString elided = DashboardUtil::GetElidedText(text, QRect(0, 0, 100, 20), font, Qt::ElideRight);
    EXPECT_LT(elided.size(), text.size());
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(elided), 90);
}

TEST(GetIconSize, IsThePixmapsSizeUpTo240OrInvalid)
{
    QPixmap small(32, 16);
    small.fill(Qt::red);
    QPixmap large(500, 500);
    large.fill(Qt::red);
    EXPECT_EQ(DashboardUtil::GetIconSize(QIcon(small)), QSize(32, 16));
    EXPECT_EQ(DashboardUtil::GetIconSize(QIcon(large)), QSize(240, 240));
    // An icon without pictures gives the invalid size (-1, -1), which callers can tell apart from
    // a real one.
    EXPECT_EQ(DashboardUtil::GetIconSize(QIcon()), QSize(-1, -1));
}

TEST(MruFolder, KeepsTheFolderOfTheLastPathAndIgnoresAnEmptyOne)
{
    QTemporaryDir folder;
    // The file is never created: only the folder part of the path is kept, so the path need not
    // exist.
    const QString file = folder.filePath(QStringLiteral("project.kvp"));
    DashboardUtil::StoreMruFolder(file);
    EXPECT_EQ(DashboardUtil::RetrieveMruFolder(), folder.path());
    EXPECT_EQ(QSettings().value(QStringLiteral("General/RecentNewProjectFolder")).toString(), folder.path());
    // An empty path must not wipe the folder stored before.
    DashboardUtil::StoreMruFolder(QString());
    EXPECT_EQ(DashboardUtil::RetrieveMruFolder(), folder.path());
}

TEST(FileExists, FollowsTheFileSystem)
{
    QTemporaryDir folder;
    // A folder counts as existing too, not only a regular file.
    EXPECT_TRUE(DashboardUtil::FileExists(folder.path()));
    EXPECT_FALSE(DashboardUtil::FileExists(folder.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(DashboardUtil::FileExists(QString()));
}

// Painting comes first so that the flags are read as they stand after a paint. The ids keep the
// order of the manager's list.
QList<EThumbnailAction> VisibleControls(const DashboardNubeoThumbnail& item)
{
    (void)PaintItem(item);
    QList<SThumbnailControlBase*> controls;
    DashboardThumbnailButtonManager::Instance().GetControls(&item, controls);
    QList<EThumbnailAction> ids;
    for (const SThumbnailControlBase* control : controls) {
        if (control->visible)
            ids << control->id;
    }
    return ids;
}

// A cloud job the application's task manager runs is read from it: while the
// cloud processes it the project shows "Processing" with its Cancel, and at
// 100 % it is finished, with the ribbon and its Download.
TEST(TaskStatus, AJobIsReadFromTheApplicationsTaskManager)
{
    using namespace Kvl::UiBase;
    Kvl::Services::ITaskManager& tasks = Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
    // The rest of the test runs its task through the application's manager, so it stops here if
    // another one is still set.
    ASSERT_EQ(DashboardUtil::GetTaskManager(), &tasks);
    auto scene = CloudScene(QStringLiteral("scene-7"), QStringLiteral("task-7"), QStringLiteral("Bust"));
    EXPECT_EQ(DashboardUtil::GetTaskStatus(scene, false, 40, ENubeoTaskStatus(0)), ENubeoTaskStatus_Downloading)
        << "without a running task a cloud project below 100 % is a download";

    // From here the same scene and progress read as processing instead of a download: only the
    // running task makes the difference.
    auto task = QSharedPointer<DrivenMeshTask>::create(scene);
    (void)tasks.RunTask(task);
    EXPECT_EQ(DashboardUtil::GetTaskStatus(scene, false, 40, ENubeoTaskStatus(0)), ENubeoTaskStatus_CloudProcessing);
    // Progress 100 reads as finished even while the task is still running, and the failure flag in
    // the next call outweighs both.
    EXPECT_EQ(DashboardUtil::GetTaskStatus(scene, false, 100, ENubeoTaskStatus(0)), ENubeoTaskStatus_Finished);
    EXPECT_EQ(DashboardUtil::GetTaskStatus(scene, true, 40, ENubeoTaskStatus(0)), ENubeoTaskStatus_Failed);

    // Built after the task was started, as the constructor takes the status from the manager at
    // once.
    DashboardNubeoThumbnail item(scene, 40);
    EXPECT_EQ(item.Status(), ENubeoTaskStatus_CloudProcessing);
    EXPECT_EQ(item.DisplayedText(), QStringLiteral("Processing Bust"));
    EXPECT_EQ(VisibleControls(item), QList<EThumbnailAction>{EThumbnailAction_Cancel});
    item.SetProgress(100);
    EXPECT_EQ(item.Status(), ENubeoTaskStatus_Finished);
    EXPECT_TRUE(item.IsNewlyFinished());
    EXPECT_EQ(VisibleControls(item), (QList<EThumbnailAction>{EThumbnailAction_Delete, EThumbnailAction_Download}));

    task->Finish();
    QElapsedTimer clock;
    clock.start();
    // The manager outlives this test, so the task has to be gone before the next one runs. Events
    // are processed while waiting, and the limit of 5 seconds turns a task that never ends into a
    // failed check instead of a hang.
    while (tasks.GetRunningTaskCount() > 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(tasks.GetRunningTaskCount(), 0);
}

TEST(TaskStatus, ATaskManagerSetForTheListsIsAskedInstead)
{
    ListedTaskManager listed;
    DashboardUtil::SetTaskManager(&listed);
    EXPECT_EQ(DashboardUtil::GetTaskManager(), &listed);
    // Null brings back the application's manager. It has to be set before "listed" goes out of
    // scope, or DashboardUtil would keep a dangling pointer.
    DashboardUtil::SetTaskManager(nullptr);
    EXPECT_EQ(DashboardUtil::GetTaskManager(), &Kvl::Services::ApplicationService::GetInstance().GetTaskManager());
}

} // namespace
} // namespace Kvl::AppDashboard::Testing
