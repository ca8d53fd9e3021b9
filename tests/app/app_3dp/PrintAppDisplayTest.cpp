// The print app as the editor meets it: the plug-in loaded as the app manager
// loads it, the printability check through the editor's own mesh analysis,
// the print workspace with its settings panel, and a print read back.
#include "../../platform/ygs/defect/DefectFixture.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IDefectManager.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmTextNode.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/Objects/IQVMNode.h>
#include <app_3dp/ArchiveProgram.h>
#include <app_3dp/Command3dPrint.h>
#include <app_3dp/PrintActionWidget.h>
#include <app_3dp/PrintApp.h>
#include <app_3dp/PrintSettingsFlyout.h>
#include <app_3dp/PrintTool.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <common_res/String.h>
#include <ui_base/IApp.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/dialog/NotificationBar.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolbar/ActionPanel.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/view/BaseView.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisCommand.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisSettings.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_widgets/nodes/QvmBoxNode.h>
#include <ui_widgets/nodes/QvmHollowPlaneNode.h>
#include <ui_widgets/widgets/DimensionBoundingBoxWidget.h>
#include <ui_widgets/widgets/ThreeAxisRotateWidget.h>
#include <ui_widgets/widgets/ThreeAxisTranslateWidget.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPluginLoader>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <ScreenshotSupport.h>
#include <vector>

namespace Kvl::App3dp {
namespace {

using Kvl::UiToolkit::MeshAnalysisCommand;

// Builds a cube 40 mm on a side with its lowest corner at the origin and each side split into 8
// cells. With hole true one entry is left out of the surface, which the analysis later counts as
// exactly one defect of type hole. Without it the mesh is closed and passes as printable.
std::shared_ptr<Mavix::IO::ModelData> BoxWithHole(bool hole)
{
    DefectTest::Soup soup;
    DefectTest::BoxOptions options;
    if (hole)
        options.leaveOut = {{4, 2, 2}};
    DefectTest::AddBox(soup, DefectTest::Vec(0, 0, 0), DefectTest::Vec(40, 40, 40), {8, 8, 8}, options);
    return DefectTest::Build(soup);
}

class PrintAppDisplayTest : public ::testing::Test {
protected:
    // The page has to be shown and exposed before any test runs, since the tests render, grab and
    // send input to it. The asker and the outcome sink are static hooks that stand in for message
    // boxes. They capture this fixture, so TearDown() must remove them. A failed assertion here
    // skips the test body, but GoogleTest still calls TearDown().
    void SetUp() override
    {
        ASSERT_EQ(Mavix::Graphics::GetYgsCtrl()->Initialize(), Mavix::Core::eQvmSuccess);
        ASSERT_TRUE(folder.isValid());
        host = new Kvl::UiToolkit::ActionPanelVC();
        editor = new Kvl::AppEdit::EditableMeshVC();
        host->setMainViewController(editor);
        page = host->getView();
        page->resize(1280, 800);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        Settle();
        PrintApp::setAsker([this](PrintApp::EQuestion question) {
            questions.push_back(question);
            return answer;
        });
        Command3dPrint::setOutcomeSink([this](const PrintOutcome& outcome) { outcomes.push_back(outcome); });
    }

    // The hooks are cleared before the queues are drained. Their lambdas capture the fixture, or
    // locals of a test body that has already returned, and work still pending in Settle() could
    // otherwise call into dead objects. Only then is the page deleted, and the second Settle()
    // lets work queued by that deletion run. When SetUp() failed before a page existed, the delete
    // acts on null and does nothing.
    void TearDown() override
    {
        PrintApp::setAsker({});
        Command3dPrint::setFileChooser({});
        Command3dPrint::setOutcomeSink({});
        Settle();
        delete page.data();
        Settle();
    }

    // Runs the graphics library's main queue first, then 50 ms of Qt's event loop, because work
    // may be waiting in either. It waits for no particular result, so the tests use it for short
    // follow-up work and for checks that something did not happen. For longer work they poll with
    // waitUntil().
    static void Settle()
    {
        Mavix::Core::Testing::drainMainQueue(5000);
        QTest::qWait(50);
    }

    // The editor shows the mesh, and the app has given it its action.
    void showMesh(std::shared_ptr<Mavix::IO::ModelData> data)
    {
        // The fixture keeps its own reference to the scene, so a test can still reach the main
        // model and the defect manager after the editor has taken the scene.
        scene = Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>(new Mavix::Graphics::QvmScene());
        Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model = Mavix::Graphics::QvmModel::create(std::move(data));
        ASSERT_TRUE(scene->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel));
        editor->setScene3D(scene.get());
        Settle();
        // The commands are created only after the scene is set and the queues have settled. This
        // does by hand what the app manager does in the program: ask the app for its commands and
        // add them to the editor. The action is then found again by its name, which also proves
        // that the editor accepted it.
        for (Kvl::UiBase::CommandBase* command : app.createCommands(editor))
            editor->addCommand(command);
        action = editor->findCommand(QStringLiteral("Kvl::App3dp::PrintApp"));
        ASSERT_NE(action, nullptr);
        analysis = qobject_cast<MeshAnalysisCommand*>(editor->findCommand(MeshAnalysisCommand::className()));
        ASSERT_NE(analysis, nullptr);
    }

    // Returns the presented print workspace, or null when nothing is presented or the presented
    // controller is of another type. Several tests rely on that null to show that printing was
    // refused.
    Kvl::UiToolkit::ActionPanelVC* workspace() const
    {
        // The editor's host presents what the editor presents.
        Kvl::UiBase::BaseViewController* shown = editor->presentedViewController();
        return qobject_cast<Kvl::UiToolkit::ActionPanelVC*>(shown != nullptr ? shown : host->presentedViewController());
    }

    // Walks from the workspace to its main mesh view controller and looks the command up there by
    // class name. Each step may yield null while the workspace is still opening, and the result is
    // then null instead of a crash. That makes it fit to be called over and over inside
    // waitUntil().
    Command3dPrint* printCommand() const
    {
        Kvl::UiToolkit::ActionPanelVC* shown = workspace();
        auto* controller = shown != nullptr
                               ? dynamic_cast<Kvl::UiToolkit::MeshViewController*>(shown->getMainViewController())
                               : nullptr;
        return controller != nullptr
                   ? qobject_cast<Command3dPrint*>(controller->findCommand(Command3dPrint::className()))
                   : nullptr;
    }

    // The text of the notice shown over the workspace's view; empty when none shows.
    QString workspaceNotice() const
    {
        Kvl::UiToolkit::ActionPanelVC* shown = workspace();
        auto* controller = shown != nullptr
                               ? dynamic_cast<Kvl::UiToolkit::MeshViewController*>(shown->getMainViewController())
                               : nullptr;
        // The showing flag decides, not the presence of a bar: a NotificationBar that still exists
        // as a child but is not showing counts as no notice.
        if (controller == nullptr || controller->getView() == nullptr || !controller->isNotificationShowing())
            return QString();
        const auto* bar = controller->getView()->findChild<Kvl::UiBase::NotificationBar*>();
        const auto* label = bar != nullptr ? bar->findChild<QLabel*>() : nullptr;
        return label != nullptr ? label->text() : QString();
    }

    // Polls until the condition holds or the time runs out, and returns false on timeout. Each
    // round drains the graphics library's main queue before asking, while qWaitFor() runs Qt's
    // events in between, so work that hops between the two can finish. The condition is called
    // many times and should have no side effects.
    bool waitUntil(const std::function<bool()>& condition, int ms = 60000)
    {
        return QTest::qWaitFor(
            [&] {
                Mavix::Core::Testing::drainMainQueue(50);
                return condition();
            },
            ms);
    }

    // Assembles one picture from parts grabbed separately: the page first, then the rendered mesh
    // frame, the action and tool panels, and last the settings flyout. The order is the stacking
    // order; drawing the mesh frame later would paint over the panels.
    QImage composed(Kvl::UiToolkit::ActionPanelVC* shown)
    {
        Kvl::TestSupport::Pump(100);
        // The page holds the presented workspace, which covers it.
        QWidget* view = page.data();
        // A top-level page shrinks to its hint when it presents; the main window's page does not.
        view->resize(1280, 800);
        Kvl::TestSupport::Pump(200);
        QPixmap picture = view->grab();
        QPainter painter(&picture);
        auto* controller = dynamic_cast<Kvl::UiToolkit::MeshViewController*>(shown->getMainViewController());
        if (controller != nullptr && controller->getView() != nullptr) {
            Kvl::UiToolkit::MeshView* mesh = controller->getView();
            // A render is requested and events are pumped before the frame is grabbed, so that the
            // frame matches the size the page was just given.
            mesh->postRender();
            Kvl::TestSupport::Pump(300);
            const QImage frame = mesh->getViewport()->grabFrame();
            EXPECT_FALSE(frame.isNull());
            painter.drawImage(QRect(mesh->mapTo(view, QPoint(0, 0)), mesh->size()), frame);
        }
        for (QWidget* layer : {shown->getActionPanel()->parentWidget(), shown->getToolPanel()->parentWidget()}) {
            if (layer == nullptr || !layer->isVisible())
                continue;
            // The offset is taken through global coordinates because mapTo() works only towards an
            // ancestor, and a layer or flyout need not be a child of the page. The mask is in the
            // layer's own coordinates, so it is moved by the same offset: for a layer at (900,
            // 40), a mask starting at (0, 0) clips the picture from (900, 40).
            const QPoint at = layer->mapToGlobal(QPoint(0, 0)) - view->mapToGlobal(QPoint(0, 0));
            // A panel's layer covers the page; only its mask is drawn.
            painter.setClipRegion(layer->mask().isEmpty() ? QRegion(picture.rect()) : layer->mask().translated(at));
            painter.drawPixmap(QRect(at, layer->size()), layer->grab());
            // Clipping is switched off again so that this panel's mask does not cut the next layer
            // or the flyout.
            painter.setClipping(false);
        }
        if (Command3dPrint* print = printCommand();
            print != nullptr && print->flyout() != nullptr && print->flyout()->isVisible()) {
            QWidget* frame = print->flyout();
            const QPoint at = frame->mapToGlobal(QPoint(0, 0)) - view->mapToGlobal(QPoint(0, 0));
            painter.drawPixmap(QRect(at, frame->size()), frame->grab());
        }
        // Painting must end before the pixmap is read back as an image.
        painter.end();
        return picture.toImage();
    }

    QTemporaryDir folder;
    // Neither host nor editor is deleted by the fixture. TearDown() deletes just the page, which
    // is the host's view, so a test must not delete these two either.
    Kvl::UiToolkit::ActionPanelVC* host = nullptr;
    Kvl::AppEdit::EditableMeshVC* editor = nullptr;
    // Becomes null by itself if the page is destroyed earlier, so the delete in TearDown() cannot
    // free it twice.
    QPointer<Kvl::UiBase::BaseView> page;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    PrintApp app;
    Kvl::UiBase::CommandBase* action = nullptr;
    MeshAnalysisCommand* analysis = nullptr;
    // Read each time a question is put, so a test may change it between two triggers. Every
    // question gets the same answer until then.
    PrintApp::EAnswer answer = PrintApp::EAnswer::eYes;
    // Holds the questions in the order they were put. Tests compare its size to show that a step
    // asked nothing new, and look at back() for the latest one.
    std::vector<PrintApp::EQuestion> questions;
    // Filled by the command's sink when a job ends or is refused. A cancelled file dialog adds
    // nothing, so an empty list after Settle() means that no job was started.
    std::vector<PrintOutcome> outcomes;
};

// Needs no fixture, as nothing is shown. The interface identifier in the plug-in's metadata is
// checked because qobject_cast to an interface depends on that string. The dynamic_cast must give
// the same pointer, which shows that type information is shared across the library boundary.
TEST(PrintPluginTest, LoadsAsTheAppManagerLoadsItAndServesOnlyTheEditor)
{
    QPluginLoader loader(QStringLiteral(KVL_PRINT_PLUGIN));
    QObject* root = loader.instance();
    ASSERT_NE(root, nullptr) << loader.errorString().toStdString();
    EXPECT_EQ(loader.metaData().value(QStringLiteral("IID")).toString(), QStringLiteral(KVL_IAPP_IID));
    auto* plugin = qobject_cast<Kvl::UiBase::IApp*>(root);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(dynamic_cast<Kvl::UiBase::IApp*>(root), plugin);
    EXPECT_EQ(loader.instance(), root);
    EXPECT_EQ(plugin->Initialize(), Mavix::Core::eQvmSuccess);
    auto* other = new Kvl::UiToolkit::MeshViewController(); // its view owns it
    // A mesh view controller that is not the editor gets an empty list, and so does null; the app
    // must not put its action into other views.
    EXPECT_TRUE(plugin->createCommands(other).isEmpty());
    delete other->getView();
    EXPECT_TRUE(plugin->createCommands(nullptr).isEmpty());
    plugin->Terminate();
}

TEST_F(PrintAppDisplayTest, ClosedMeshIsAnalysedOpensTheWorkspaceAndPrintsInThePrintersUnit)
{
    showMesh(BoxWithHole(false));
    EXPECT_EQ(action->text(), QStringLiteral("3D Print"));
    EXPECT_FALSE(analysis->isDefectListValid());
    // Taken before the workspace opens and compared at the end, to show that placing the model for
    // the printer leaves the editor's own model where it was.
    const Hwx::Objects::ADevMatrix editorPlacement = scene->getMainModel()->worldMatrix();

    action->trigger();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front(), PrintApp::EQuestion::eCheckForIssues);
    // Both parts are awaited because the command can be found before its print tool exists, and
    // the checks below use the tool.
    ASSERT_TRUE(waitUntil([&] { return printCommand() != nullptr && printCommand()->printTool() != nullptr; }));
    EXPECT_TRUE(analysis->isMeshPrintable());
    EXPECT_EQ(questions.size(), 1u); // the analysed mesh is not asked about again
    // The check's answer is told: the mesh is sound.
    EXPECT_TRUE(waitUntil([&] { return !workspaceNotice().isEmpty(); }, 5000));
    EXPECT_EQ(workspaceNotice(), QString(Kvl::Resource::String::PRINT_CHECK_SOUND_TEXT));
    Command3dPrint* print = printCommand();
    PrintSettingsFlyout* panel = print->settingsPanel();
    EXPECT_EQ(panel->GetPrinterMake(), QStringLiteral("Ostrel"));
    EXPECT_EQ(panel->GetPrinter(), QStringLiteral("Tyvo"));
    EXPECT_TRUE(panel->isJobRowsShown());
    EXPECT_EQ(print->printTool()->boundsFlags(), 0);
    ASSERT_NE(print->actionWidget(), nullptr);
    EXPECT_TRUE(print->actionWidget()->isTransformMode());
    Settle();
    Kvl::TestSupport::Keep(composed(workspace()), QStringLiteral("print-workspace"));
    Kvl::TestSupport::Shoot(*print->flyout(), QStringLiteral("print-settings-panel"));

    // An STL printer in inches: the file reads back with the same faces, in inches.
    panel->makeBox()->setCurrentIndex(panel->makeBox()->findText(QStringLiteral("Generic")));
    // The printer is looked up after the make has been chosen, so findText() searches the list as
    // it stands for that make. It gives -1 for a missing text, and setting that index would leave
    // the box with no entry selected.
    panel->printerBox()->setCurrentIndex(panel->printerBox()->findText(QStringLiteral("Imperial Resin 5")));
    EXPECT_FALSE(panel->isJobRowsShown());
    EXPECT_EQ(print->printTool()->unit(), Ostrel::Veridane::Common::UT_Inch);
    EXPECT_EQ(print->fileFilter(), QStringLiteral("STL Files (*.stl)"));
    // The suggested name joins the model's name, the make and the printer with hyphens, and the
    // spaces inside the printer's name become hyphens too: "Imperial Resin 5" ends up as
    // "Imperial-Resin-5".
    EXPECT_EQ(print->suggestedBaseName(), QStringLiteral("Untitled-Generic-Imperial-Resin-5"));
    const QString target = folder.filePath(QStringLiteral("box.stl"));
    Command3dPrint::setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) { return target; });
    print->onExecute(true);
    ASSERT_TRUE(waitUntil([&] { return !outcomes.empty(); }));
    ASSERT_TRUE(outcomes.front().succeeded()) << outcomes.front().message().toStdString();
    Mavix::IO::ModelData back;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(target.toStdWString(), back, {}, error)) << error;
    EXPECT_EQ(back.mesh.n_faces(), scene->getMainModel()->getFaceCount());
    float highest = -1.0f;
    for (auto v : back.mesh.vertices())
        highest = std::max(highest, back.mesh.point(v)[2]);
    // The file carries inches and the model stands on the plate, so the top of the 40 mm box reads
    // back as 40 / 25.4, about 1.5748. A file left in millimetres would give 40 here.
    EXPECT_NEAR(highest, 40.0f / 25.4f, 1e-4f);
    // The workspace placed a copy: the editor's model stands where it stood.
    EXPECT_EQ(scene->getMainModel()->worldMatrix(), editorPlacement);
    // A finished print stores make, printer and material. These settings outlive the test, which
    // is why tests that depend on the default printer remove the group first.
    QSettings settings;
    settings.beginGroup(QStringLiteral("General"));
    EXPECT_EQ(settings.value(QStringLiteral("Recent3dPrinterMake")).toString(), QStringLiteral("Generic"));
    EXPECT_EQ(settings.value(QStringLiteral("Recent3dPrinterName")).toString(), QStringLiteral("Imperial Resin 5"));
    EXPECT_EQ(settings.value(QStringLiteral("Recent3dPrinterMaterial")).toString(), QStringLiteral("Standard Resin"));
}

TEST_F(PrintAppDisplayTest, WorkspaceStartsFromTheRememberedPrinter)
{
    {
        // The settings object lives in a block of its own, so its destructor has written the
        // values before the workspace is opened and reads them.
        QSettings settings;
        settings.beginGroup(QStringLiteral("General"));
        settings.setValue(QStringLiteral("Recent3dPrinterMake"), QStringLiteral("Generic"));
        settings.setValue(QStringLiteral("Recent3dPrinterName"), QStringLiteral("Desktop FDM 220"));
        settings.setValue(QStringLiteral("Recent3dPrinterMaterial"), QStringLiteral("PETG"));
    }
    showMesh(BoxWithHole(false));
    // Analysing beforehand leaves a valid, clean defect list, so the trigger below goes straight
    // to the workspace. refreshDefectList() only starts the work; isBusy() tells when it has
    // ended.
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    ASSERT_TRUE(waitUntil([&] { return !analysis->isBusy(); }));
    action->trigger();
    ASSERT_TRUE(waitUntil([&] { return printCommand() != nullptr && printCommand()->printTool() != nullptr; }));
    EXPECT_TRUE(questions.empty()); // analysed and printable: no question
    PrintSettingsFlyout* panel = printCommand()->settingsPanel();
    EXPECT_EQ(panel->GetPrinterMake(), QStringLiteral("Generic"));
    EXPECT_EQ(panel->GetPrinter(), QStringLiteral("Desktop FDM 220"));
    EXPECT_EQ(panel->GetMaterial(), QStringLiteral("PETG"));
    EXPECT_FALSE(panel->isJobRowsShown());
    QString make, printer;
    printCommand()->printTool()->currentPrinter(make, printer);
    EXPECT_EQ(printer, QStringLiteral("Desktop FDM 220"));
    // A cancelled dialog prints nothing and remembers nothing new.
    Command3dPrint::setFileChooser([](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
    // A printer other than the remembered one is selected before the dialog is cancelled. If
    // selecting alone were enough to store it, the last check would read "Large FDM 300".
    panel->printerBox()->setCurrentIndex(panel->printerBox()->findText(QStringLiteral("Large FDM 300")));
    printCommand()->onExecute(true);
    Settle();
    EXPECT_TRUE(outcomes.empty());
    QSettings settings;
    settings.beginGroup(QStringLiteral("General"));
    EXPECT_EQ(settings.value(QStringLiteral("Recent3dPrinterName")).toString(), QStringLiteral("Desktop FDM 220"));
}

TEST_F(PrintAppDisplayTest, MeshWithAHoleIsNotPrintableUntilRepaired)
{
    showMesh(BoxWithHole(true));
    action->trigger();
    // Two questions come from one trigger: first whether to check, answered yes, and after the
    // analysis that the mesh is unprintable. The yes given to the second does not open the
    // workspace.
    ASSERT_TRUE(waitUntil([&] { return questions.size() == 2; }));
    EXPECT_EQ(questions.back(), PrintApp::EQuestion::eUnprintable);
    EXPECT_TRUE(analysis->isDefectListValid());
    EXPECT_FALSE(analysis->isMeshPrintable());
    EXPECT_EQ(workspace(), nullptr);

    // Asked again with the list still fresh: refused at once, no analysis.
    answer = PrintApp::EAnswer::eCancel;
    action->trigger();
    Settle();
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions.back(), PrintApp::EQuestion::eUnprintable);
    EXPECT_EQ(workspace(), nullptr);

    // All types and states are passed, so every listed defect is repaired. Once the command is
    // idle again the mesh counts as printable without another refresh by the test. The next
    // trigger therefore opens the workspace and the number of questions stays at 3.
    const auto ids = scene->defectManager()->ids(Mavix::Objects::eDefectAllTypes, Mavix::Objects::eDefectAllStates);
    ASSERT_TRUE(analysis->fixDefects(ids, Mavix::Graphics::eFillSmooth));
    ASSERT_TRUE(waitUntil([&] { return !analysis->isBusy(); }));
    ASSERT_TRUE(analysis->isMeshPrintable());
    action->trigger();
    ASSERT_TRUE(waitUntil([&] { return printCommand() != nullptr && printCommand()->printTool() != nullptr; }));
    EXPECT_EQ(questions.size(), 3u);
}

TEST_F(PrintAppDisplayTest, HolesLeftOutOfTheUsersDetectionAreLookedForBeforePrinting)
{
    showMesh(BoxWithHole(true));
    // The user leaves holes out in the diagnostics' settings and detects: nothing listed.
    analysis->trigger();
    Settle();
    // The check box is fetched after the trigger and the settling, from the form the analysis
    // command then offers.
    auto* holes = analysis->settingsForm()->findChild<QCheckBox*>(QStringLiteral("detect_holes"));
    ASSERT_NE(holes, nullptr);
    holes->setChecked(false);
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    ASSERT_TRUE(waitUntil([&] { return !analysis->isBusy(); }));
    EXPECT_EQ(scene->defectManager()->count(Mavix::Objects::eDefectAllTypes, Mavix::Objects::eDefectAllStates), 0);
    // An empty defect list is not enough to be printable. Holes were left out of the detection, so
    // their absence from the list says nothing, and the command must still answer no.
    EXPECT_FALSE(analysis->isMeshPrintable());

    // Printing asks for a check, which finds the hole.
    action->trigger();
    ASSERT_TRUE(waitUntil([&] { return questions.size() == 2; }));
    EXPECT_EQ(questions.front(), PrintApp::EQuestion::eCheckForIssues);
    EXPECT_EQ(questions.back(), PrintApp::EQuestion::eUnprintable);
    EXPECT_EQ(scene->defectManager()->count(Mavix::Objects::eDefectHole, Mavix::Objects::eDefectAllStates), 1);
    EXPECT_EQ(workspace(), nullptr);
    // The check made for printing looks for holes on its own account and must leave the user's
    // choice in the settings form as it was.
    EXPECT_FALSE(holes->isChecked());
}

TEST_F(PrintAppDisplayTest, ModelTooLargeForThePrinterIsRefusedBeforeAnyFileIsAskedFor)
{
    auto data = BoxWithHole(false);
    // The points are scaled before the data is handed to the scene, so the analysis and the print
    // tool both see the large model. Scaling by a factor keeps the mesh closed, so the check still
    // passes and only the size stands in the way.
    for (auto v : data->mesh.vertices())
        data->mesh.set_point(v, data->mesh.point(v) * 10.0f); // 400 mm
    showMesh(data);
    answer = PrintApp::EAnswer::eYes;
    action->trigger();
    ASSERT_TRUE(waitUntil([&] { return printCommand() != nullptr && printCommand()->printTool() != nullptr; }));
    Command3dPrint* print = printCommand();
    // Tested as a bit, because a model of this size may raise other bounds flags as well.
    EXPECT_NE(print->printTool()->boundsFlags() & eBoundsTooLarge, 0);
    EXPECT_EQ(print->actionWidget()->boxColor(), PrintActionWidget::OutOfBoundsColor());
    // Stays false unless the file chooser runs. Together with the empty folder it shows that the
    // size is checked before a name is asked for and before anything is written. Unlike a
    // cancelled dialog, this refusal does report an outcome.
    bool asked = false;
    Command3dPrint::setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
        asked = true;
        return folder.filePath(QStringLiteral("big.tar.gz"));
    });
    print->onExecute(true);
    Settle();
    EXPECT_FALSE(asked);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes.front().result, EPrintResult::eTooLarge);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    // Fitting must both clear the flags and recolour the box, without a separate update call from
    // the test.
    print->settingsPanel()->AutoFit();
    EXPECT_EQ(print->printTool()->boundsFlags(), 0);
    EXPECT_EQ(print->actionWidget()->boxColor(), PrintActionWidget::InBoundsColor());
}

// Two boxes apart, the larger standing on the smaller's level: the analysis
// finds them printable, and Print packs each on its own, on the plate, into
// an archive of its own, hollowed as the panel asks.
TEST_F(PrintAppDisplayTest, ModelOfTwoPartsIsCheckedAndPrintedPartByPart)
{
    // The archives are written and unpacked with this program, so its absence is reported as such
    // at the start and not as a failed print later.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("bsdtar")).isEmpty()) << "bsdtar is not installed";
    {
        QSettings settings;
        settings.remove(QStringLiteral("General"));
    }
    DefectTest::Soup soup;
    DefectTest::AddBox(soup, DefectTest::Vec(0, 0, 0), DefectTest::Vec(30, 30, 30), {6, 6, 6});
    // The second box spans 40 to 64 in x and 20 to 44 in z. It is clear of the first one and
    // starts above the plate, so the checks below can tell whether each part was set down by
    // itself.
    DefectTest::AddBox(soup, DefectTest::Vec(40, 0, 20), DefectTest::Vec(24, 24, 24), {6, 6, 6});
    showMesh(DefectTest::Build(soup));
    answer = PrintApp::EAnswer::eYes;
    action->trigger();
    ASSERT_TRUE(waitUntil([&] { return printCommand() != nullptr && printCommand()->printTool() != nullptr; }));
    EXPECT_TRUE(analysis->isMeshPrintable());
    Command3dPrint* print = printCommand();
    EXPECT_EQ(print->printTool()->boundsFlags(), 0);
    print->settingsPanel()->SetHollowThicknessInMM(2.0);
    const QString target = folder.filePath(QStringLiteral("pair.tar.gz"));
    Command3dPrint::setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) { return target; });
    print->onExecute(true);
    ASSERT_TRUE(waitUntil([&] { return !outcomes.empty(); }));
    ASSERT_TRUE(outcomes.front().succeeded()) << outcomes.front().message().toStdString();
    // Hidden entries are listed too, so the comparison also shows that no temporary file is left
    // beside the archives and that no file bears the plain chosen name.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("pair-Parts-1.tar.gz"), QStringLiteral("pair-Parts-2.tar.gz")}));
    // Expected edge lengths in the order of the part numbers: part 1 is the 30 mm box, part 2 the
    // 24 mm one.
    const double edges[] = {30.0, 24.0};
    for (int n = 1; n <= 2; ++n) {
        QTemporaryDir unpacked;
        QProcess unpack;
        unpack.setWorkingDirectory(unpacked.path());
        unpack.start(QStringLiteral("bsdtar"),
                     {QStringLiteral("-xzf"), folder.filePath(QStringLiteral("pair-Parts-%1.tar.gz").arg(n))});
        ASSERT_TRUE(unpack.waitForFinished(30000));
        ASSERT_EQ(unpack.exitCode(), 0);
        Mavix::IO::ModelData part;
        std::string error;
        ASSERT_TRUE(Mavix::IO::Formats::readMesh(
            QDir(unpacked.path()).filePath(QStringLiteral("pair-%1.stl").arg(n)).toStdWString(), part, {}, error))
            << error;
        float lowest = 1e9f, highest = -1e9f;
        double volume = 0.0;
        for (auto v : part.mesh.vertices()) {
            lowest = std::min(lowest, part.mesh.point(v)[2]);
            highest = std::max(highest, part.mesh.point(v)[2]);
        }
        // Sums the signed volumes of the tetrahedra between the origin and each triangle. Faces of
        // the outer shell add up to the full cube, while the inner shell is wound the other way
        // and subtracts the cavity, so the sum is the volume of the material alone.
        for (auto f : part.mesh.faces()) {
            auto corner = part.mesh.cfv_begin(f);
            // The iterator is advanced inside one declaration, which is well defined: each
            // declarator is evaluated completely before the next, so a, b and c are the corners in
            // order.
            const OpenMesh::Vec3d a(part.mesh.point(*corner++)), b(part.mesh.point(*corner++)),
                c(part.mesh.point(*corner));
            volume += OpenMesh::dot(a, OpenMesh::cross(b, c)) / 6.0;
        }
        // Shows that the part was put on the plate. The second box started at 20, so without that
        // step it would read 20 to 44 instead of 0 to 24.
        EXPECT_NEAR(lowest, 0.0f, 1e-3f) << n;
        EXPECT_NEAR(highest, float(edges[n - 1]), 1e-3f) << n;
        const double e = edges[n - 1];
        // A wall of 2 mm on both sides takes 4 mm off each inner edge. For 30 mm that is 27000 -
        // 17576 = 9424, for 24 mm 13824 - 8000 = 5824. The tolerance of 5 percent is far too
        // narrow for a solid cube to pass.
        const double hollow = e * e * e - std::pow(e - 4.0, 3);
        EXPECT_NEAR(volume, hollow, 0.05 * hollow) << n;
    }
}

// The opening frame: the whole build volume around a model of a fair size,
// a tiny model still a tenth of the view, a large one the whole of it.
TEST(PrintFramingTest, TheWholeVolumeShowsAroundAModelThatCanStillBeSeen)
{
    using Mavix::Objects::Box;
    using V = Mavix::Objects::Vector3<double>;
    // The volume is 125 x 125 x 165 mm, centred in x and y with its floor at z = 0, and the models
    // below are given in the same coordinates.
    const Box<double> volume(V(-62.5, -62.5, 0), V(62.5, 62.5, 165));
    struct Case {
        const char* name;
        Box<double> model;
        float factor;
    };
    // A 40 mm cube on the plate: its sphere (34.6) against the farthest top corner (170.2).
    const Case cases[] = {{"fair", Box<double>(V(-20, -20, 0), V(20, 20, 40)),
                           float(std::sqrt(3.0) * 20 / std::sqrt(62.5 * 62.5 * 2 + 145.0 * 145.0))},
                          {"tiny", Box<double>(V(0, 0, 0), V(1, 1, 1)), 0.1f},
                          {"larger than the volume", Box<double>(V(-200, -200, 0), V(200, 200, 400)), 1.0f},
                          {"empty", Box<double>(), 1.0f}};
    // The factor is the radius of the model's sphere over the distance from its centre to the
    // farthest corner of the volume, held between 0.1 and 1. The fair cube gives 34.64 / 169.82,
    // about 0.204. The 1 mm cube would give about 0.005 and is raised to 0.1; the 400 mm one would
    // exceed 1 and is cut to 1. An empty box has no size to compare and gives 1.
    for (const Case& c : cases)
        EXPECT_NEAR(Command3dPrint::FrameFactor(c.model, volume), c.factor, 1e-4f) << c.name;
}

// "Skip" prints without the check: the workspace opens at once, and the
// mesh is not analysed.
TEST_F(PrintAppDisplayTest, SkipOpensTheWorkspaceWithoutTheCheck)
{
    // The mesh has a hole on purpose: had the analysis run, it would have refused to open the
    // workspace.
    showMesh(BoxWithHole(true));
    answer = PrintApp::EAnswer::eSkip;
    action->trigger();
    ASSERT_TRUE(waitUntil([&] { return printCommand() != nullptr && printCommand()->printTool() != nullptr; }));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front(), PrintApp::EQuestion::eCheckForIssues);
    EXPECT_FALSE(analysis->isDefectListValid()) << "skipped, not analysed";
    // Gives a notice time to appear before its text is compared. Any other notice, or none, is
    // accepted.
    Settle();
    EXPECT_NE(workspaceNotice(), QString(Kvl::Resource::String::PRINT_CHECK_SOUND_TEXT))
        << "a mesh printed unchecked is not said to be sound";
}

// Names are chosen whatever their case; a name the list lacks chooses its
// first entry.
TEST_F(PrintAppDisplayTest, SelectingByTextIgnoresCaseAndFallsBackToTheFirstEntry)
{
    showMesh(BoxWithHole(false));
    answer = PrintApp::EAnswer::eSkip;
    action->trigger();
    ASSERT_TRUE(waitUntil([&] { return printCommand() != nullptr && printCommand()->printTool() != nullptr; }));
    PrintSettingsFlyout* panel = printCommand()->settingsPanel();
    panel->SetPrinterMake(QStringLiteral("GENERIC"));
    EXPECT_EQ(panel->GetPrinterMake(), QStringLiteral("Generic"));
    panel->SetPrinter(QStringLiteral("desktop fdm 220"));
    EXPECT_EQ(panel->GetPrinter(), QStringLiteral("Desktop FDM 220"));
    panel->SetPrinter(QStringLiteral("No such printer"));
    EXPECT_EQ(panel->GetPrinter(), panel->printerBox()->itemText(0));
    // With a single entry in the list the fallback to the first one would prove nothing.
    ASSERT_GT(panel->printerBox()->count(), 1);
    panel->SetMaterial(QStringLiteral("no such material"));
    EXPECT_EQ(panel->GetMaterial(), panel->findChild<QComboBox*>(QStringLiteral("material_comboBox"))->itemText(0));
}

// While the archive is written the panel's Print button reads Cancel; a
// press stops the archive program and keeps the job's files.
TEST_F(PrintAppDisplayTest, ThePanelCancelsTheArchiveBeingWritten)
{
    // A shell script that sleeps for 300 seconds takes the archiver's place, so the job is certain
    // to be still running when it is cancelled. The file is closed and made executable before the
    // command gets its path.
    QTemporaryDir scripts;
    ASSERT_TRUE(scripts.isValid());
    const QString hung = scripts.filePath(QStringLiteral("bsdtar"));
    {
        QFile script(hung);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nsleep 300\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ArchiveProgram::setProgramOverride(hung);
    // The override is static and TearDown() does not reset it, so a later test would run the
    // sleeping script. The destructor resets it on every way out of the test, including a failed
    // ASSERT. As it is declared after the temporary folder, it also runs before that folder is
    // removed.
    struct Restore {
        ~Restore() { ArchiveProgram::setProgramOverride(QString()); }
    } restore;
    showMesh(BoxWithHole(false));
    answer = PrintApp::EAnswer::eSkip;
    action->trigger();
    ASSERT_TRUE(waitUntil([&] { return printCommand() != nullptr && printCommand()->printTool() != nullptr; }));
    Command3dPrint* print = printCommand();
    Kvl::UiBase::FlyoutBase* frame = print->flyout();
    ASSERT_NE(frame, nullptr);
    // The button belongs to the flyout's frame around the settings panel, so it is searched for
    // there. One button serves for both printing and cancelling, and its original text is kept to
    // check that it comes back.
    auto* button = frame->findChild<QPushButton*>(QStringLiteral("apply_button"));
    ASSERT_NE(button, nullptr);
    const QString printText = button->text();
    const QString target = folder.filePath(QStringLiteral("box.tar.gz"));
    Command3dPrint::setFileChooser([&](QWidget*, const QString&, const QString&, const QString&) { return target; });
    print->onExecute(true);
    ASSERT_TRUE(waitUntil([&] { return print->isPrinting() && button->text() == QStringLiteral("Cancel"); }, 10000));
    QTest::qWait(300); // the archiver is running
    EXPECT_TRUE(outcomes.empty());
    // The script would run for 300 seconds, so an outcome within 5 shows that the program was
    // stopped and not waited for.
    QElapsedTimer clock;
    clock.start();
    button->click();
    ASSERT_TRUE(waitUntil([&] { return !outcomes.empty(); }, 10000));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(outcomes.front().result, EPrintResult::eCancelled) << outcomes.front().message().toStdString();
    // The outcome names the folder with the job's files, which must still exist after the cancel,
    // while no archive may stand at the chosen path.
    ASSERT_FALSE(outcomes.front().keptFolder.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outcomes.front().keptFolder));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(print->isPrinting());
    EXPECT_EQ(button->text(), printText);
    EXPECT_TRUE(button->isEnabled());
}

// The print shortcut on the editor's page does what the button does.
TEST_F(PrintAppDisplayTest, PrintShortcutAsksAboutPrintIssues)
{
    showMesh(BoxWithHole(false));
    answer = PrintApp::EAnswer::eCancel;
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // Qt fires a shortcut only in the active window, so the page is activated before the key is
    // sent. The key goes to the editor's view, where the user's focus would be.
    page->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(page));
    QTest::keyClick(editor->getView(), Qt::Key_P, Qt::ControlModifier);
    Settle();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front(), PrintApp::EQuestion::eCheckForIssues);
}

// The two radio buttons switch between the manipulators and the surface
// picker; in surface mode every left release is the widget's, a right one never.
TEST_F(PrintAppDisplayTest, PlacementModesFollowTheRadioButtons)
{
    showMesh(BoxWithHole(false));
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    ASSERT_TRUE(waitUntil([&] { return !analysis->isBusy(); }));
    action->trigger();
    ASSERT_TRUE(waitUntil([&] { return printCommand() != nullptr && printCommand()->actionWidget() != nullptr; }));
    PrintActionWidget& widget = *printCommand()->actionWidget();
    auto* surface = printCommand()->settingsPanel()->findChild<QRadioButton*>(QStringLiteral("surface_radio"));
    auto* gimbal = printCommand()->settingsPanel()->findChild<QRadioButton*>(QStringLiteral("gimbal_radio"));
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(gimbal, nullptr);
    EXPECT_TRUE(widget.isTransformMode());
    EXPECT_FALSE(widget.isAlignToSurfaceMode());
    // The events are built by hand and passed straight to the widget, so the results depend on its
    // mode alone and not on Qt's delivery. The pressed-buttons argument is empty because on a
    // release Qt no longer counts the released button.
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(10, 10), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent left(QEvent::MouseButtonRelease, QPointF(10, 10), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(widget.OnMouseRelease(&left)); // no picker: not used

    surface->setChecked(true);
    EXPECT_TRUE(widget.isAlignToSurfaceMode());
    EXPECT_FALSE(widget.isTransformMode());
    EXPECT_EQ(widget.rotateManipulator(), nullptr);
    // Remembered to show that a click which hits nothing is consumed but leaves the model's
    // placement unchanged.
    const Hwx::Objects::ADevMatrix placed = printCommand()->printTool()->modelNode()->worldMatrix();
    EXPECT_FALSE(widget.OnMouseRelease(&right));
    EXPECT_TRUE(widget.OnMouseRelease(&left)); // used, though nothing was hit
    EXPECT_EQ(printCommand()->printTool()->modelNode()->worldMatrix(), placed);

    gimbal->setChecked(true);
    EXPECT_TRUE(widget.isTransformMode());
    EXPECT_FALSE(widget.isAlignToSurfaceMode());
    EXPECT_FALSE(widget.OnMouseRelease(&left));
}

// What each face of the build-volume box shows: filled or not, and in which colour.
struct FaceLook {
    bool filled;
    Hwx::vec4<float> colour;
};

// Looks a face up by using the plane's value as an index into the box node's children, so it
// relies on six children in the order of that enumeration. It uses EXPECT because ASSERT needs a
// function returning void, and a face of another type yields an unfilled look instead of a null
// access.
FaceLook LookOf(const PrintActionWidget& widget, Kvl::UiWidget::QvmBoxNode::Plane plane)
{
    const std::vector<Mavix::Graphics::QvmGraphicsNode*> faces = widget.buildVolumeBox()->boxNode()->getChildNodes();
    EXPECT_EQ(faces.size(), 6u);
    auto* face = static_cast<Kvl::UiWidget::QvmHollowPlaneNode*>(
        faces.at(size_t(plane))->GetInterface(Kvl::UiWidget::QvmHollowPlaneNode::InterfaceID()));
    EXPECT_NE(face, nullptr);
    return face != nullptr ? FaceLook{face->isFillable(), face->getColor()} : FaceLook{false, {}};
}

// The build volume's faces follow the bounds flags, the box stands where the
// printer's volume is, the manipulators sit on the model at its scale, and
// the real screen shows the workspace with the volume, its dimensions and
// the panel.
TEST_F(PrintAppDisplayTest, BuildVolumeShowsTheFacesTheModelCrosses)
{
    using Plane = Kvl::UiWidget::QvmBoxNode::Plane;
    {
        // The default printer, whatever an earlier print remembered.
        QSettings settings;
        // This test compares exact dimensions and positions, which hold for the default printer
        // only.
        settings.remove(QStringLiteral("General"));
    }
    showMesh(BoxWithHole(false));
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    ASSERT_TRUE(waitUntil([&] { return !analysis->isBusy(); }));
    action->trigger();
    ASSERT_TRUE(waitUntil([&] { return printCommand() != nullptr && printCommand()->actionWidget() != nullptr; }));
    Command3dPrint* print = printCommand();
    PrintActionWidget& widget = *print->actionWidget();
    ASSERT_NE(widget.buildVolumeBox(), nullptr);
    // The panel shows no unit row: the printer has its unit.
    EXPECT_TRUE(print->settingsPanel()->unitBox()->isHidden());

    const Hwx::vec4<float> in = PrintActionWidget::InBoundsColor(), out = PrintActionWidget::OutOfBoundsColor();
    EXPECT_EQ(in, (Hwx::vec4<float>{102 / 255.0f, 174 / 255.0f, 195 / 255.0f, 76 / 255.0f}));
    EXPECT_EQ(out, (Hwx::vec4<float>{255 / 255.0f, 138 / 255.0f, 138 / 255.0f, 76 / 255.0f}));
    struct Case {
        uint8_t flags;
        std::vector<Plane> filledSides; // in the out-of-bounds colour
        bool redPlate;
    };
    // A side is filled only when its own flag is set; the top flag belongs to +Z. The too-large
    // flag names no side, so it recolours the box but fills nothing. The plate is filled in every
    // case and turns to the warning colour for the bottom flag alone.
    const Case cases[] = {{0, {}, false},
                          {eBoundsBottom, {}, true},
                          {eBoundsTooLarge, {}, false},
                          {eBoundsPlusX | eBoundsMinusX, {Plane::PlusX, Plane::MinusX}, false},
                          {eBoundsPlusY | eBoundsTop, {Plane::PlusY, Plane::PlusZ}, false},
                          {eBoundsMinusY | eBoundsBottom, {Plane::MinusY}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.flags));
        // The flags are handed over directly, without moving the model, so combinations are
        // covered that would be awkward to reach by placement.
        widget.UpdateBoundsColors(c.flags);
        EXPECT_EQ(widget.boxColor(), c.flags != 0 ? out : in);
        for (Plane plane : {Plane::PlusX, Plane::MinusX, Plane::PlusY, Plane::MinusY, Plane::PlusZ}) {
            const bool filled = std::find(c.filledSides.begin(), c.filledSides.end(), plane) != c.filledSides.end();
            const FaceLook look = LookOf(widget, plane);
            EXPECT_EQ(look.filled, filled) << int(plane);
            if (filled) {
                EXPECT_EQ(look.colour, out) << int(plane);
            }
        }
        const FaceLook plate = LookOf(widget, Plane::MinusZ);
        EXPECT_TRUE(plate.filled);
        EXPECT_EQ(plate.colour, c.redPlate ? out : in);
    }

    // Moved past +X the model fills that face; back on the bed, nothing.
    PrintTool& tool = *print->printTool();
    // With the 40 mm cube centred on the plate, a shift of 60 makes it span 40 to 80 in x. The
    // volume ends at 62.5, so the +X side alone is crossed. The tool is moved behind the widget's
    // back, hence the explicit UpdateWidgets(); aligning through the panel needs no such call.
    tool.applyTransform(Hwx::Objects::ADevMatrix::Translation(Hwx::vec3<float>(60.0f, 0.0f, 0.0f)));
    widget.UpdateWidgets();
    EXPECT_EQ(tool.boundsFlags(), eBoundsPlusX);
    EXPECT_TRUE(LookOf(widget, Plane::PlusX).filled);
    EXPECT_FALSE(LookOf(widget, Plane::MinusX).filled);
    EXPECT_EQ(widget.boxColor(), out);
    print->settingsPanel()->AlignToBed();
    EXPECT_EQ(tool.boundsFlags(), 0);
    EXPECT_FALSE(LookOf(widget, Plane::PlusX).filled);
    EXPECT_EQ(widget.boxColor(), in);

    // The box is the printer's volume standing on the plate: 125 x 125 x 165 mm.
    Kvl::UiWidget::DimensionBoundingBoxWidget* box = widget.buildVolumeBox();
    // The box node is placed by its centre, so a volume 165 mm high standing on the plate has it
    // at 82.5.
    EXPECT_NEAR(box->boxNode()->getPosition().z, 82.5f, 1e-3f);
    for (int axis = 0; axis < 3; ++axis) {
        ASSERT_NE(box->label(axis), nullptr);
        // Letters a twentieth of the volume's smallest side high: readable with the volume in view.
        EXPECT_NEAR(box->label(axis)->getScale(), 6.25f, 1e-3f);
        EXPECT_TRUE(
            box->label(axis)->getText().contains(axis < 2 ? QStringLiteral("125.0 mm") : QStringLiteral("165.0 mm")))
            << box->label(axis)->getText().toStdString();
    }
    // The manipulators on the model's centre, sized by its smallest extent (40 mm).
    ASSERT_NE(widget.rotateManipulator(), nullptr);
    ASSERT_NE(widget.translateManipulator(), nullptr);
    // For the smallest extent of 40 mm the rotate manipulator is a quarter of it, 10, and the
    // translate manipulator a tenth, 4. Both sit at the cube's centre, which is 20 above the
    // plate.
    EXPECT_NEAR(widget.rotateManipulator()->getScale(), 10.0f, 1e-3f);
    EXPECT_NEAR(widget.translateManipulator()->getScale(), 4.0f, 1e-3f);
    EXPECT_NEAR(widget.translateManipulator()->getPosition().z, 20.0f, 1e-3f);

    // The camera looks down on the model from the front right, and the whole
    // build volume lies in its field of view.
    auto* controller = dynamic_cast<Kvl::UiToolkit::MeshViewController*>(workspace()->getMainViewController());
    ASSERT_NE(controller, nullptr);
    Mavix::Graphics::CameraController* camera = controller->getView()->getCameraController();
    ASSERT_NE(camera, nullptr);
    const Mavix::Objects::Vector3<double> view = camera->getViewDirection().toDouble();
    // Looking towards -x, +y and -z means that the eye is on the +x, -y side and above the model.
    // The margin of 0.1 rules out a view that is nearly level or straight from the front.
    EXPECT_LT(view.z, -0.1);
    EXPECT_LT(view.x, -0.1);
    EXPECT_GT(view.y, 0.1);
    double horizontal = 0, vertical = 0;
    camera->getFieldOfView(horizontal, vertical);
    // Half of the smaller opening angle, in radians. A cone of that angle fits inside the view in
    // both directions, so a corner within the cone is visible whatever the shape of the window.
    const double halfView = std::min(horizontal, vertical) * 0.5 * M_PI / 180.0;
    const Mavix::Objects::Vector3<double> eye = camera->getEyePosition().toDouble();
    // The three bits of the counter choose the side in x, y and z, which covers all eight corners.
    // Corner 5, binary 101, is (62.5, -62.5, 165).
    for (int corner = 0; corner < 8; ++corner) {
        const Mavix::Objects::Vector3<double> at((corner & 1) ? 62.5 : -62.5, (corner & 2) ? 62.5 : -62.5,
                                                 (corner & 4) ? 165.0 : 0.0);
        const Mavix::Objects::Vector3<double> towards = (at - eye).normalized();
        // Rounding can push the product of two unit vectors slightly past 1, where acos() gives
        // NaN and the comparison would fail, so it is clamped first.
        EXPECT_LT(std::acos(std::clamp(towards.dot(view), -1.0, 1.0)), halfView) << corner;
    }

    // The real screen, as the display composed it.
    page->resize(1280, 800);
    Kvl::TestSupport::Pump(800);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Window 0 stands for the whole screen. The picture is kept for viewing and no check is made
    // on its contents.
    const QImage shown = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    Kvl::TestSupport::Keep(shown, QStringLiteral("print-workspace-screen"));
}

} // namespace
} // namespace Kvl::App3dp
