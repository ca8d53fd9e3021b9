#include "DashboardTestSupport.h"

#include <app_dashboard/DashboardMainState.h>
#include <app_dashboard/DashboardVC.h>
#include <app_dashboard/DashboardView.h>
#include <app_dashboard/DashboardWidget.h>
#include <app_service/service/ApplicationWindowProtocol.h>
#include <app_service/service/DocumentService.h>
#include <ui_base/command/CommandBase.h>

#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <string>

namespace Kvl::AppDashboard::Testing {
namespace {

// The main window as far as the dashboard asks it: files it was told to open.
class WindowRecorder : public Kvl::Services::ApplicationWindowProtocol {
public:
    bool openFile(const QString& path) override
    {
        opened << path;
        return answer;
    }
    QStringList opened;
    bool answer = true;
};

class CreateCommand : public Kvl::UiBase::CommandBase {
public:
    explicit CreateCommand(Kvl::UiBase::CmdsViewController* controller) : CommandBase(controller)
    {
        setText(QStringLiteral("Photos to mesh"));
    }
    QString commandId() const override { return QStringLiteral("Test::CreateCommand"); }
    bool onExecuteAsync(bool) override { return true; }
};

class DashboardVCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Kvl::Services::DocumentService::GetInstance().Initialize();
        Kvl::Services::ApplicationService::GetInstance().setDelegate(window, false);
        ClearRecentFiles();
        controller = new DashboardVC(); // the view owns it
        view = controller->getView();
        ASSERT_TRUE(view->Initialize(&pages));
        pages.addWidget(view);
    }
    void TearDown() override
    {
        delete view.data();
        Kvl::Services::ApplicationService::GetInstance().setDelegate(nullptr);
        ClearRecentFiles();
        Settle();
    }

    QString file(const QString& name)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        return path;
    }

    DashboardMainState* state() const { return qobject_cast<DashboardMainState*>(view->GetCurrentState()); }
    QListWidget* recentList() const { return state()->GetProjectPage()->LocalListView(); }

    QTemporaryDir folder;
    QStackedWidget pages;
    std::shared_ptr<WindowRecorder> window = std::make_shared<WindowRecorder>();
    DashboardVC* controller = nullptr;
    QPointer<DashboardView> view;
};

struct DragCase {
    const char* name;
    QStringList files;   // names made in the folder
    const char* address; // or one address that is no local file
    bool accepted;
};

class DashboardDragTest : public DashboardVCTest, public ::testing::WithParamInterface<DragCase> {
protected:
    QMimeData* mimeData()
    {
        auto* data = new QMimeData();
        QList<QUrl> urls;
        for (const QString& name : GetParam().files)
            urls << QUrl::fromLocalFile(file(name));
        if (GetParam().address != nullptr)
            urls << QUrl(QString::fromLatin1(GetParam().address));
        data->setUrls(urls);
        return data;
    }
};

TEST_P(DashboardDragTest, AcceptsOneSupportedLocalFile)
{
    std::unique_ptr<QMimeData> data(mimeData());
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::MoveAction);
    EXPECT_EQ(controller->mouseDragEnter(&enter), GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_EQ(enter.dropAction(), enter.proposedAction());
    }
}

// A drop that drag enter would have refused opens nothing: the main window
// would otherwise be asked to open the first of several files, or a file of
// a type it cannot read.
TEST_P(DashboardDragTest, ADropOpensOnlyWhatADragWouldBeAcceptedFor)
{
    std::unique_ptr<QMimeData> data(mimeData());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(controller->mouseDrop(&drop), GetParam().accepted);
    EXPECT_EQ(window->opened.size(), GetParam().accepted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DashboardDragTest,
                         ::testing::Values(DragCase{"OneMesh", {"bunny.obj"}, nullptr, true},
                                           DragCase{"OnePackage", {"bunny.qvm"}, nullptr, true},
                                           DragCase{"TwoMeshes", {"a.obj", "b.obj"}, nullptr, false},
                                           DragCase{"Unsupported", {"notes.txt"}, nullptr, false},
                                           DragCase{"WebAddress", {}, "https://example.org/bunny.obj", false},
                                           DragCase{"Nothing", {}, nullptr, false}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(DashboardVCTest, ADroppedFileTheWindowRefusesIsStillTheDashboards)
{
    window->answer = false;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file("bunny.obj"))});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(controller->mouseDrop(&drop));
    EXPECT_EQ(window->opened.size(), 1);
}

TEST_F(DashboardVCTest, ACommandAddedToTheControllerBecomesACreateButton)
{
    ASSERT_NE(state(), nullptr);
    EXPECT_EQ(state()->GetProjectPage()->CreateButtonCount(), 0);
    auto* command = new CreateCommand(controller);
    ASSERT_EQ(controller->addCommand(command), command);
    EXPECT_EQ(state()->GetProjectPage()->CreateButtonCount(), 1);
}

TEST_F(DashboardVCTest, ShutdownIsAgreedWithoutAQuestionWhenNoCloudWorkIsTracked)
{
    EXPECT_TRUE(controller->canShutdown());
    EXPECT_TRUE(view->IsAppClosing());
}

TEST_F(DashboardVCTest, RecentFilesAreListedAndTheChosenOneIsOpened)
{
    const QString mesh = file("bunny.obj");
    const QString gone = QDir(folder.path()).filePath("gone.obj");
    Config().AddRecentFile(gone, false);
    Config().AddRecentFile(mesh, false);
    pages.show();
    Settle();
    ASSERT_EQ(recentList()->count(), 2);
    EXPECT_EQ(recentList()->item(0)->text(), QStringLiteral("bunny.obj"));
    EXPECT_TRUE(recentList()->item(0)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(recentList()->item(1)->flags() & Qt::ItemIsEnabled);

    emit recentList()->itemActivated(recentList()->item(0));
    emit recentList()->itemActivated(recentList()->item(1));
    EXPECT_EQ(window->opened, QStringList{QFileInfo(mesh).absoluteFilePath()});
}

TEST_F(DashboardVCTest, ChangesWhileHiddenWaitForTheNextShow)
{
    Config().AddRecentFile(file("first.obj"), false);
    Settle();
    EXPECT_TRUE(state()->HasPendingRecentFiles());
    EXPECT_EQ(recentList()->count(), 0);

    pages.show();
    Settle();
    EXPECT_FALSE(state()->HasPendingRecentFiles());
    EXPECT_EQ(recentList()->count(), 1);

    Config().AddRecentFile(file("second.obj"), false);
    Settle();
    EXPECT_FALSE(state()->HasPendingRecentFiles());
    ASSERT_EQ(recentList()->count(), 2);
    EXPECT_EQ(recentList()->item(0)->text(), QStringLiteral("second.obj"));
}

TEST_F(DashboardVCTest, APackagesPreviewReplacesTheDefaultPicture)
{
    const QString package = PackageWithThumbnail(QDir(folder.path()), QStringLiteral("red"), Qt::red);
    ASSERT_FALSE(package.isEmpty());
    const QImage preview = DashboardMainState::ReadPreview(package);
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.size(), QSize(64, 48));
    EXPECT_TRUE(DashboardMainState::ReadPreview(file("plain.obj")).isNull());
    EXPECT_TRUE(DashboardMainState::ReadPreview(file("fake.qvm")).isNull());

    Config().AddRecentFile(package, false);
    pages.show();
    Settle();
    ASSERT_EQ(recentList()->count(), 1);
    const QIcon icon = recentList()->item(0)->icon();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            Settle();
            const QImage shown = recentList()->item(0)->icon().pixmap(recentList()->iconSize()).toImage();
            return !shown.isNull() && QColor(shown.pixel(shown.width() / 2, shown.height() / 2)) == QColor(Qt::red);
        },
        5000));
}

// The state leaves the configuration manager when it goes; a notification
// after that reaches nobody.
TEST_F(DashboardVCTest, TheRecentFileDelegateGoesWithTheDashboard)
{
    EXPECT_EQ(Config().getDelegate(), static_cast<Kvl::Services::MRUProtocol*>(state()));
    delete view.data();
    EXPECT_EQ(Config().getDelegate(), nullptr);
    Config().AddRecentFile(file("after.obj"), false);
    Settle();
}

} // namespace
} // namespace Kvl::AppDashboard::Testing
