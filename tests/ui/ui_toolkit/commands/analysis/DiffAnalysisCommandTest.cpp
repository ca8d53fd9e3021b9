/*
 * Drives the difference analysis from its command and flyout: a reference model is loaded beside
 * the base model, compared with it, aligned or moved by hand, and the outcome goes into a report.
 * Loads and runs end asynchronously, so the tests set up signal spies before the click that starts
 * a run and let the main queue work before they read the state. The command's tool holds the
 * result and exists while the flyout is open; any move of the reference drops that result. Two
 * further groups check the report's texts and layout without a scene. AlignmentFixture adds a
 * comparison helper and survey points for the tests that place the reference.
 */
#include "../../../../platform/ygs/defect/DefectFixture.h"
#include "../support/DrawnBoundsSupport.h"
#include "DiffAnalysisTestSupport.h"

#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/Objects/SBox3.h>
#include <Mavix/Graphics/QvmTextNode.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Mavix/Objects/SurveyPoint.h>
#include <common_res/String.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_toolkit/commands/analysis/DiffAnalysisReport.h>
#include <ui_toolkit/commands/environment/BoundingBoxCommand.h>
#include <ui_widgets/widgets/DimensionBoundingBoxWidget.h>
#include <ui_widgets/widgets/ThreeAxisRotateWidget.h>
#include <ui_widgets/widgets/ThreeAxisTranslateWidget.h>

#include <Eigen/Geometry>

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <limits>

namespace Kvl::UiToolkit::DiffTest {
namespace {

namespace Str = Kvl::Resource::String;
using Kvl::UiBase::CommandState;
using Kvl::UiBase::State;

TEST_F(DiffFixture, SitsInTheAnalysisBarWithItsTexts)
{
    EXPECT_EQ(command->commandId(), QStringLiteral("Kvl::UiToolkit::DiffAnalysisCommand"));
    EXPECT_EQ(command->text(), QStringLiteral("Difference analysis"));
    EXPECT_EQ(command->toolTip(), QStringLiteral("Compare two models"));
    EXPECT_FALSE(command->icon().isNull());
    // The framework's execution, should anything start it, runs off the main
    // thread and shows its notices.
    EXPECT_EQ(command->executionQoS(), Mavix::Core::eQoSBackground);
    EXPECT_TRUE(command->isExecutionNotificationEnabled());
    // The bar creates and registers its own instance, which is found by class name; the fixture's
    // command is a separate one.
    controller->initializeMeshAnalysisBar();
    EXPECT_NE(controller->findCommand(DiffAnalysisCommand::className()), nullptr);
}

TEST_F(DiffFixture, OpeningShowsTheBoxAndTurnsSelectionOff)
{
    // The context is only asked for here, the command is not opened; it says which states opening
    // would give to other commands.
    const Kvl::UiBase::CommandContext context = command->getBeginCommandContext();
    const CommandState box = context[BoundingBoxCommand::className()];
    EXPECT_EQ(box.enabled, State(State::Unchanged));
    EXPECT_EQ(box.checked, State(State::On));
    // The keys come from the controller's list for the selection tag, so a command that gets this
    // tag later is covered without a change here.
    const Kvl::UiBase::CommandContext selection = controller->disabledContext(Str::TAG_SELECTION);
    for (auto it = selection.get().begin(); it != selection.get().end(); ++it) {
        EXPECT_EQ(context[it.key()].enabled, State(State::Off)) << it.key().toStdString();
        EXPECT_EQ(context[it.key()].checked, State(State::Off)) << it.key().toStdString();
    }
}

TEST_F(DiffFixture, ReferenceEntersTheSceneOnceAndAlwaysLeavesIt)
{
    open();
    ASSERT_TRUE(load(referencePackage(0.5f)));
    EXPECT_EQ(modelsInScene(), 2u); // once, however often the load reported progress
    EXPECT_TRUE(form->isReferenceShown());

    // A second reference takes the place of the first.
    ASSERT_TRUE(load(referencePackage(1.0f, "second.qvm")));
    // Still the base model and one reference; a first reference left behind would make it three.
    EXPECT_EQ(modelsInScene(), 2u);

    // A load that fails leaves nothing behind, after its error dialog.
    answerer.queue(QString());
    const QString broken = QDir(folder.path()).filePath(QStringLiteral("broken.qvm"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a package");
    file.close();
    // The old reference is dropped although the new one cannot be read: the count falls from two
    // to one and the form holds no node.
    EXPECT_FALSE(load(broken));
    EXPECT_EQ(modelsInScene(), 1u);
    EXPECT_FALSE(form->referenceNode());

    // A failed load must not block the next one.
    ASSERT_TRUE(load(referencePackage(0.5f, "third.qvm")));
    EXPECT_EQ(modelsInScene(), 2u);
    emit command->flyout()->CloseFlyout(); // its close button
    Testing::settle();
    EXPECT_FALSE(command->isActive());
    EXPECT_EQ(modelsInScene(), 1u); // closing takes it out
}

TEST_F(DiffFixture, ReferenceLeavesTheSceneItWentIntoWhenTheViewChangesScene)
{
    // The bar's command is the one the view tells of scene changes.
    command.reset();
    controller->initializeMeshAnalysisBar();
    auto* owned = qobject_cast<DiffAnalysisCommand*>(controller->findCommand(DiffAnalysisCommand::className()));
    ASSERT_NE(owned, nullptr);
    form = owned->form();
    owned->trigger();
    owned->flyout()->show(); // as the action panel shows it; a hidden one has nothing to close
    Testing::settle();
    ASSERT_TRUE(owned->isActive());
    ASSERT_TRUE(load(referencePackage(0.5f)));
    ASSERT_EQ(modelsInScene(), 2u);
    // The second scene gets a model of its own, so that its count of one below shows that the
    // reference did not move over with the view.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> other(new Mavix::Graphics::QvmScene());
    auto otherModel = Mavix::Graphics::QvmModel::create(MakeBox({5, 5, 5}));
    ASSERT_TRUE(other->addSceneItem(otherModel.get(), Mavix::Graphics::eSceneItemModel));
    controller->setScene3D(other.get()); // closes the flyout
    Testing::settle();
    EXPECT_FALSE(owned->isActive());
    EXPECT_EQ(modelsInScene(), 1u);
    EXPECT_EQ(other->items(Mavix::Graphics::eSceneItemModel).size(), 1u);
}

TEST_F(DiffFixture, ClosingDuringALoadDropsTheReferenceAndFreesTheFlyout)
{
    open();
    const QString path = referencePackage(0.5f);
    // Started directly and not waited for, because the flyout has to close while the load is still
    // under way; the form is disabled for that time.
    form->loadReferenceModel(path);
    EXPECT_FALSE(form->isEnabled());
    emit command->flyout()->CloseFlyout();
    Testing::settle();
    EXPECT_TRUE(form->isEnabled());
    // The load cannot be relied on to have ended at the close. The queue is emptied, time is given
    // for a late end to arrive, and the queue is emptied again; a reference added that late would
    // raise the count to two.
    Mavix::Core::Testing::drainMainQueue(5000);
    QTest::qWait(500); // the load's end, dropped
    Mavix::Core::Testing::drainMainQueue(5000);
    EXPECT_EQ(modelsInScene(), 1u);
    EXPECT_FALSE(form->referenceNode());
}

TEST_F(DiffFixture, ComparisonRunsOnceAtATimeAndAlwaysEnds)
{
    open();
    ASSERT_TRUE(load(referencePackage(0.5f)));
    // Counted with the flyout open, so the begin context is included and the same number must come
    // back once the run's own context is removed.
    const int contexts = controller->contextStackSize();
    // The spies must exist before the click, since they record only what is sent after they are
    // made.
    QSignalSpy finished(command.get(), &DiffAnalysisCommand::RunFinished);
    QSignalSpy exported(command.get(), &DiffAnalysisCommand::ExportReport);
    form->on_apply_button_clicked();
    EXPECT_TRUE(command->isRunning());
    EXPECT_FALSE(command->onDiffAnalysis()); // a second run is refused while one runs
    EXPECT_EQ(finishedRun(finished), Mavix::Graphics::eOpSuccess);
    Testing::settle();
    EXPECT_FALSE(command->isRunning());
    EXPECT_EQ(exported.count(), 1);
    EXPECT_EQ(controller->contextStackSize(), contexts); // the run's context, and only it, is gone
    ASSERT_TRUE(command->tool()->hasResult());
    // Each corner lies half a millimetre inside the faces of a box that much larger.
    EXPECT_NEAR(command->tool()->maximumDeviation(), -0.5, 1e-5);
    EXPECT_NEAR(command->tool()->minimumDeviation(), -0.5, 1e-5);
    EXPECT_TRUE(command->flyout()->isEnabled());
}

TEST_F(DiffFixture, ClosingDuringARunEndsItAndRestoresTheCommands)
{
    open();
    ASSERT_TRUE(load(referencePackage(0.5f)));
    const int before = controller->contextStackSize();
    QSignalSpy finished(command.get(), &DiffAnalysisCommand::RunFinished);
    form->on_apply_button_clicked();
    emit command->flyout()->CloseFlyout(); // its close button
    Testing::settle();
    // The close may reach the run at any point of its work, so which result it ends with is left
    // open; what matters is that it ends.
    EXPECT_NE(finishedRun(finished), -1);
    Testing::settle();
    EXPECT_FALSE(command->isRunning());
    // The tool goes with the flyout, so results have to be read before closing.
    EXPECT_EQ(command->tool(), nullptr);
    EXPECT_LT(controller->contextStackSize(), before); // the begin context and the run's both went
    EXPECT_EQ(modelsInScene(), 1u);
}

TEST_F(DiffFixture, FailedComparisonWritesNoReportAndSaysSo)
{
    open();
    const QString target = QDir(folder.path()).filePath(QStringLiteral("report.png"));
    // Takes the place of the save dialog and returns a fixed path, so the export goes on to the
    // comparison without a user.
    form->setSavePathChooser([&](const QString&, const QString&, const QString&) { return target; });
    QSignalSpy report(form, &DiffAnalysisFlyout::ReportFinished);
    QSignalSpy finished(command.get(), &DiffAnalysisCommand::RunFinished);
    // Queued before the click because the error dialog opens while the export is being handled,
    // when the test itself cannot act.
    answerer.queue(QString());
    form->on_export_button_clicked(); // no reference: the comparison fails
    EXPECT_EQ(finishedRun(finished), Mavix::Graphics::eOpInvalidInput);
    // The report may already have been announced while the run's end was awaited.
    // QSignalSpy::wait() looks only for a further signal, so the recorded ones are checked first.
    ASSERT_TRUE(!report.isEmpty() || report.wait(5000));
    EXPECT_FALSE(report.first().first().toBool());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(form->lastReportError().isEmpty());
    // The pending mark has to be cleared on failure too; left set, it would outlast the export it
    // belongs to.
    EXPECT_FALSE(form->isExportPending());
}

TEST_F(DiffFixture, CancelledSaveDialogCancelsTheExport)
{
    open();
    ASSERT_TRUE(load(referencePackage(0.5f)));
    // An empty path is how a cancelled dialog reports itself; the export stops before a comparison
    // is asked for.
    form->setSavePathChooser([](const QString&, const QString&, const QString&) { return QString(); });
    QSignalSpy started(form, &DiffAnalysisFlyout::StartDiffAnalysis);
    form->on_export_button_clicked();
    EXPECT_EQ(started.count(), 0);
    EXPECT_FALSE(form->isExportPending());
    EXPECT_FALSE(command->isRunning());
}

TEST_F(DiffFixture, TypedValuesAreCheckedAgainstTheRange)
{
    open();
    auto* range = form->findChild<QLineEdit*>(QStringLiteral("le_max_deviation"));
    auto* negative = form->findChild<QLineEdit*>(QStringLiteral("le_neg_tolerance"));
    ASSERT_TRUE(range && negative);
    range->setText(QStringLiteral("2"));
    form->on_le_max_deviation_returnPressed();
    // The field takes the size of the negative tolerance without its sign. Typed 3 is cut to the
    // range of 2, the tool stores -2.0, and the field shows 2.0000. A typed minus sign is refused,
    // as the next step shows.
    negative->setText(QStringLiteral("3"));
    form->on_le_neg_tolerance_returnPressed();
    EXPECT_DOUBLE_EQ(command->tool()->negativeTolerance(), -2.0);
    EXPECT_EQ(negative->text(), QStringLiteral("2.0000"));
    negative->setText(QStringLiteral("-1"));
    form->on_le_neg_tolerance_returnPressed();
    EXPECT_EQ(negative->text(), QStringLiteral("2.0000")); // restored from the tool

    // Zero, text, NaN and infinity are no ranges; QString can parse the last two as numbers, so a
    // successful conversion alone is not enough to accept a value.
    for (const char* refused : {"0", "abc", "nan", "inf"}) {
        range->setText(QString::fromLatin1(refused));
        form->on_le_max_deviation_returnPressed();
        EXPECT_EQ(range->text(), QStringLiteral("2.0000")) << refused;
    }
    // A positive range below the smallest one is raised and not refused: 0.00001 becomes 0.0001,
    // the least value the field's four decimals can show.
    range->setText(QStringLiteral("0.00001"));
    form->on_le_max_deviation_returnPressed();
    EXPECT_DOUBLE_EQ(command->tool()->comparisonRange(), 0.0001);
}

TEST(DiffAnalysisReport, LabelsInTheModelsUnitAndWhereTheyStand)
{
    DiffReportContent content;
    content.baseModel = QStringLiteral("/data/base.qvm");
    content.referenceModel = QStringLiteral("/data/reference.qvm");
    content.width = 10;
    content.height = 20;
    content.depth = 30;
    content.maximumDeviation = 0.12345;
    content.minimumDeviation = -1e8 * 2;
    content.unitText = QStringLiteral("cm");
    const QStringList texts = DiffAnalysisReport::LabelTexts(content);
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[0], QStringLiteral("Base Model: /data/base.qvm"));
    EXPECT_EQ(texts[1], QStringLiteral("Reference Model: /data/reference.qvm"));
    EXPECT_EQ(texts[2], QStringLiteral("Dimensions: (w) 10.000 mm, (h) 20.000 mm, (d) 30.000 mm"));
    EXPECT_EQ(texts[3], QStringLiteral("Max Deviation: 0.1235 cm")); // the model's unit, not always mm
    EXPECT_EQ(texts[4], QStringLiteral("Min Deviation: -200000000.0000 cm"));

    // The limit depends on which end is written. A maximum of -1e8 and a minimum of 1e8 mean that
    // no deviation was found, while -0.99e8 is still printed as a number. So is the minimum of
    // -2e8 above, since it lies on the ordinary side for a minimum.
    const struct {
        double value;
        bool maximum;
        const char* text;
    } edges[] = {{-1e8, true, "Out of Range"},
                 {-0.99e8, true, "-99000000.0000 mm"},
                 {1e8, false, "Out of Range"},
                 {0.5, false, "0.5000 mm"},
                 {Mavix::Graphics::kNoMaximumDeviation, true, "Out of Range"},
                 {Mavix::Graphics::kNoMinimumDeviation, false, "Out of Range"}};
    for (const auto& e : edges)
        EXPECT_EQ(DiffAnalysisReport::DeviationText(e.value, e.maximum, QStringLiteral("mm")), e.text) << e.value;

    // The five labels stand 30 pixels apart from y = 20, so the last is at 20 + 4 x 30 = 140.
    const QVector<QRect> rects = DiffAnalysisReport::LabelRects(5000);
    const int ys[5] = {20, 50, 80, 110, 140};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rects[i].x(), 20);
        EXPECT_EQ(rects[i].y(), ys[i]);
    }
}

TEST(DiffAnalysisReport, OutputFramesThePictureBesideTheLegend)
{
    ColorBand band(nullptr);
    band.SetMaxDeviation(1.0);
    DiffReportContent content;
    content.picture = QImage(640, 480, QImage::Format_RGB32);
    content.picture.fill(Qt::red);
    content.unitText = QStringLiteral("mm");
    const QImage report = DiffAnalysisReport::Compose(band, content);
    ASSERT_FALSE(report.isNull());
    // The height does not come from the picture, which is only 480 high, but from the tall legend
    // beside it and a margin of 25.
    EXPECT_EQ(report.height(), 2345 + 25);
    // The picture ends 25 pixels before the right edge, which gives its left side from the total
    // width without knowing how wide the legend is.
    const int left = report.width() - 640 - 25;
    EXPECT_GT(left, 0);
    // Looks ten pixels inside the picture's corner, whose top is at y = 252, so that a pixel on
    // the border does not decide the check.
    EXPECT_EQ(report.pixelColor(left + 10, 252 + 10), QColor(Qt::red));
    EXPECT_TRUE(DiffAnalysisReport::Compose(band, DiffReportContent()).isNull()); // no picture, no report
}

} // namespace
} // namespace Kvl::UiToolkit::DiffTest

namespace Kvl::UiToolkit::DiffTest {
namespace {

TEST_F(DiffFixture, CaptionsAndBandFollowTheModelsUnit)
{
    const struct {
        Ostrel::Veridane::Common::UnitType unit;
        const char* text;
    } cases[] = {{Ostrel::Veridane::Common::UT_Centimeter, "cm"},
                 {Ostrel::Veridane::Common::UT_Inch, "in"},
                 {Ostrel::Veridane::Common::UnitType(4), "mm"}}; // a unit without a short name
    for (const auto& c : cases) {
        // The unit is set while the flyout is closed and the flyout is closed again after each
        // case, so the captions checked are those that opening puts there.
        model->setUnit(c.unit);
        open();
        auto* range = form->findChild<QLabel*>(QStringLiteral("label_max_deviation"));
        auto* tolerance = form->findChild<QLabel*>(QStringLiteral("label_tolerance"));
        ASSERT_TRUE(range && tolerance);
        EXPECT_EQ(range->text(), QStringLiteral("Comparison range (%1):").arg(QLatin1String(c.text)));
        EXPECT_EQ(tolerance->text(), QStringLiteral("Tolerance (%1):").arg(QLatin1String(c.text)));
        EXPECT_TRUE(form->colorBand()->FormatValue(0.5).endsWith(QLatin1String(c.text))) << c.text;
        emit command->flyout()->CloseFlyout();
        Testing::settle();
    }
}

TEST_F(DiffFixture, ModelIsColouredWithTheBandsColours)
{
    open();
    // The band paints the legend and the tool colours the model, each from its own scale. If the
    // two differed, a colour on the model would stand for another deviation than the legend says.
    const Mavix::Graphics::DeviationColorScale band = form->colorBand()->ColorScale();
    const Mavix::Graphics::DeviationColorScale tool = command->tool()->colorScale();
    EXPECT_EQ(tool.positiveOutOfRange, band.positiveOutOfRange);
    EXPECT_EQ(tool.negativeOutOfRange, band.negativeOutOfRange);
    EXPECT_EQ(tool.positiveStart, band.positiveStart);
    EXPECT_EQ(tool.negativeEnd, band.negativeEnd);
    EXPECT_EQ(tool.inTolerance, band.inTolerance);
}

} // namespace
} // namespace Kvl::UiToolkit::DiffTest

namespace Kvl::UiToolkit {
namespace {

// The fixture's 10 x 20 x 30 mm box with a grid on each side, written as a
// package placed by a turn of `degrees` about a slanted axis through the
// box's middle and a shift, with survey points at the given corners.
QString MovedReference(const QString& folder, double degrees, const std::vector<std::wstring>& labels)
{
    DefectTest::Soup soup;
    DefectTest::AddBox(soup, DefectTest::Vec(0, 0, 0), DefectTest::Vec(10, 20, 30), {5, 10, 15});
    auto data = DefectTest::Build(soup);
    const Eigen::Matrix3d r =
        Eigen::AngleAxisd(degrees * M_PI / 180.0, Eigen::Vector3d(0.3, 1.0, 0.2).normalized()).toRotationMatrix();
    // Subtracting r * middle keeps the box's middle in place under the turn, and the shift is
    // added after it: (5, 10, 15) ends at (5.4, 9.7, 15.2) for any angle.
    const Eigen::Vector3d middle(5, 10, 15);
    const Eigen::Vector3d t = middle - r * middle + Eigen::Vector3d(0.4, -0.3, 0.2);
    // The matrix is stored column by column: row 1 of column 2 is element 4 x 2 + 1 = 9, and the
    // shift fills elements 12 to 14.
    double* m = data->transform.data();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            m[4 * column + row] = r(row, column);
        m[12 + row] = t(row);
    }
    // Label i belongs to corner i, in the same order as labelModel() uses, so equal labels name
    // the same corner of both boxes. The list has four corners and the labels must not be more.
    const Mavix::Objects::Vector3<float> corners[] = {{0, 0, 0}, {10, 0, 0}, {0, 20, 0}, {0, 0, 30}};
    for (size_t i = 0; i < labels.size(); ++i)
        data->surveyPoints.emplace_back(labels[i], corners[i], corners[i]);
    const QString path = QDir(folder).filePath(QStringLiteral("moved.qvm"));
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot stand
    // in a function that returns one.
    EXPECT_EQ(Mavix::IO::GetMeshIOService()->writePackage(*data, path.toStdWString(), {}), Mavix::IO::eMeshSaved);
    return path;
}

} // namespace

namespace DiffTest {

class AlignmentFixture : public DiffFixture {
protected:
    // The largest deviation a comparison finds, in mm.
    double compare()
    {
        QSignalSpy finished(command.get(), &DiffAnalysisCommand::RunFinished);
        form->on_apply_button_clicked();
        EXPECT_EQ(finishedRun(finished), Mavix::Graphics::eOpSuccess);
        Testing::settle();
        // Deviations are signed, negative inside the reference, so both ends are taken by size:
        // -0.5 and 0.2 give 0.5.
        return std::max(std::abs(command->tool()->minimumDeviation()), std::abs(command->tool()->maximumDeviation()));
    }
    void labelModel()
    {
        // These are the corners of the box before any turn, the same as in MovedReference();
        // changing one list alone would make the alignment by points miss.
        const Mavix::Objects::Vector3<float> corners[] = {{0, 0, 0}, {10, 0, 0}, {0, 20, 0}, {0, 0, 30}};
        const wchar_t* labels[] = {L"A", L"B", L"C", L"D"};
        for (int i = 0; i < 4; ++i)
            model->addSurveyPoint(Mavix::Objects::SurveyPoint(labels[i], corners[i], corners[i]));
    }
};

TEST_F(AlignmentFixture, AlignButtonMovesTheReferenceOntoTheModelAndExportsNothing)
{
    open();
    ASSERT_TRUE(load(MovedReference(folder.path(), 4.0, {})));
    ASSERT_NE(form->referenceBox(), nullptr);
    EXPECT_NE(form->referenceBox()->label(0)->getText(), QStringLiteral("X  10.0 mm")); // turned: wider
    EXPECT_GT(compare(), 0.5);
    const int contexts = controller->contextStackSize();
    // Made after the first comparison, which sends both signals itself; the zero count of exports
    // below then speaks for the alignment alone.
    QSignalSpy finished(command.get(), &DiffAnalysisCommand::RunFinished);
    QSignalSpy exported(command.get(), &DiffAnalysisCommand::ExportReport);
    form->on_refine_button_clicked();
    EXPECT_TRUE(command->isRunning());
    // Alignment and comparison share one running state, so a comparison is refused here just as
    // during another comparison.
    EXPECT_FALSE(command->onDiffAnalysis()); // one run at a time
    EXPECT_EQ(finishedRun(finished), Mavix::Graphics::eOpSuccess) << command->tool()->lastError();
    Testing::settle();
    EXPECT_EQ(exported.count(), 0);
    EXPECT_EQ(controller->contextStackSize(), contexts);
    EXPECT_TRUE(command->flyout()->isEnabled());
    // The reference's box is made anew where the reference now stands.
    ASSERT_NE(form->referenceBox(), nullptr);
    // The label measures the box along the scene's axes, so it reads 10.0 again only when the turn
    // has been undone.
    EXPECT_EQ(form->referenceBox()->label(0)->getText(), QStringLiteral("X  10.0 mm"));
    EXPECT_EQ(form->referenceBox()->label(2)->getText(), QStringLiteral("Z  30.0 mm"));
    EXPECT_LT(compare(), 1e-3);
}

TEST_F(AlignmentFixture, ThreeSharedSurveyPointsPlaceTheReferenceAsItLoads)
{
    // The labels must be on the model before the reference loads, because the shared ones are
    // looked for at that moment.
    labelModel();
    open();
    QSignalSpy finished(command.get(), &DiffAnalysisCommand::RunFinished);
    // Two shared labels place nothing; the reference stays where its package put it.
    ASSERT_TRUE(load(MovedReference(folder.path(), 30.0, {L"A", L"B"})));
    // Lets an alignment that was wrongly queued by the load begin, so that the next two checks can
    // see it. Two points would leave the turn about the line through them open, which is why three
    // are needed.
    Testing::settle();
    EXPECT_FALSE(command->isRunning());
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_FALSE(form->hasCommonSurveyPoints());
    EXPECT_GT(compare(), 1.0);

    // The comparison just made was recorded too; without clearing, its end would be taken for that
    // of the alignment.
    finished.clear();
    ASSERT_TRUE(load(MovedReference(folder.path(), 30.0, {L"A", L"B", L"C"})));
    EXPECT_TRUE(form->hasCommonSurveyPoints());
    EXPECT_EQ(command->tool()->alignmentMode(), Mavix::Graphics::IDiffAnalysisTool::eAlignBySurveyPoints);
    // No button is clicked here: with three shared labels the load itself starts the alignment,
    // and its end has to be awaited before comparing.
    EXPECT_EQ(finishedRun(finished), Mavix::Graphics::eOpSuccess) << command->tool()->lastError();
    Testing::settle();
    EXPECT_LT(compare(), 1e-4);
}

} // namespace DiffTest
} // namespace Kvl::UiToolkit

namespace Kvl::UiToolkit::DiffTest {

TEST_F(AlignmentFixture, TransformModelPutsManipulatorsOnTheReferenceAndTheirMovesMoveIt)
{
    open();
    auto* transform = form->findChild<QCheckBox*>(QStringLiteral("transformwidget_button"));
    ASSERT_NE(transform, nullptr);
    command->on_transformwidget_button_clicked(true); // no reference yet: nothing to move
    EXPECT_EQ(command->translateWidget(), nullptr);
    ASSERT_TRUE(load(referencePackage(0.0f)));
    // A reference with no margin is the same box as the model, so the deviations start at zero and
    // later ones come from the moves alone.
    EXPECT_LT(compare(), 1e-5);
    ASSERT_TRUE(transform->isEnabled());
    transform->click();
    ASSERT_NE(command->translateWidget(), nullptr);
    ASSERT_NE(command->rotateWidget(), nullptr);
    // The pointer is taken once and read after each move, so the moves have to change this node in
    // place and not put another in its stead.
    const auto* reference = dynamic_cast<const Mavix::Objects::IQVMNode*>(form->referenceNode().get());
    ASSERT_NE(reference, nullptr);
    // Both on the reference's middle.
    for (const Hwx::vec3<float> at :
         {command->translateWidget()->getPosition(), command->rotateWidget()->getPosition()}) {
        EXPECT_NEAR(at.x, 5.0f, 1e-4f);
        EXPECT_NEAR(at.y, 10.0f, 1e-4f);
        EXPECT_NEAR(at.z, 15.0f, 1e-4f);
    }

    // Sends the manipulator's own signal in place of a drag with the mouse. The box starts at x =
    // 0, so its lower side goes to 1.
    emit command->translateWidget()->widgetThreeAxisTranslate(Hwx::float3(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(command->tool()->hasResult()); // the comparison no longer holds
    EXPECT_NEAR(reference->getBoundingBox().min.x, 1.0, 1e-5);
    // A quarter turn about the box's upright middle swaps its width and depth.
    emit command->rotateWidget()->widgetThreeAxisRotate(
        float(M_PI / 2), Hwx::Objects::XLine<float>(Hwx::vec3<float>(6, 10, 15), Hwx::vec3<float>(0, 0, 1)));
    // The axis runs through (6, 10, 15), the middle after the shift by 1. The box measured 10 by
    // 20 across it and now measures 20 by 10, reaching from -4 to 16 in x and from 5 to 15 in y.
    const auto box = reference->getBoundingBox();
    EXPECT_NEAR(box.max.x - box.min.x, 20.0, 1e-4);
    EXPECT_NEAR(box.max.y - box.min.y, 10.0, 1e-4);
    EXPECT_GT(compare(), 1.0);

    // A scale, which no manipulator sends, about the reference's own middle;
    // the centre given is not used, and a factor that is no size is ignored.
    const auto turned = reference->getBoundingBox();
    // Makes a fresh result, so that the check after the scale shows that the scale dropped it.
    ASSERT_TRUE(compare() > 1.0);
    command->onWidgetScale(2.0f, Hwx::float3(100.0f, 100.0f, 100.0f));
    EXPECT_FALSE(command->tool()->hasResult());
    const auto scaled = reference->getBoundingBox();
    // Doubling turns 20 into 40 and 30 into 60. The middle in y stays at 10; scaled about the
    // centre passed in, it would have gone to 100 + 2 x (10 - 100) = -80.
    EXPECT_NEAR(scaled.max.x - scaled.min.x, 40.0, 1e-3);
    EXPECT_NEAR(scaled.max.z - scaled.min.z, 60.0, 1e-3);
    EXPECT_NEAR((scaled.max.y + scaled.min.y) * 0.5, (turned.max.y + turned.min.y) * 0.5, 1e-3);
    // Zero would flatten the model, a negative factor would mirror it, and NaN would spoil its
    // coordinates. The width must stay at 40 after each.
    for (const float nonsense : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        command->onWidgetScale(nonsense, Hwx::float3(0.0f, 0.0f, 0.0f));
        EXPECT_NEAR(reference->getBoundingBox().max.x - reference->getBoundingBox().min.x, 40.0, 1e-3) << nonsense;
    }

    // The second click unchecks the box, which takes both manipulators away.
    transform->click();
    EXPECT_EQ(command->translateWidget(), nullptr);
    EXPECT_EQ(command->rotateWidget(), nullptr);
}

} // namespace Kvl::UiToolkit::DiffTest

namespace Kvl::UiToolkit::DiffTest {
namespace {

// The world bounds of what the box widget draws.
Hwx::Objects::SBox3 DrawnBox(const Kvl::UiWidget::DimensionBoundingBoxWidget* box)
{
    return Testing::DrawnBounds(box->boxNode());
}

} // namespace

TEST_F(DiffFixture, ReferenceBoxFramesTheReferenceInItsUnitAndGoesWithIt)
{
    open();
    EXPECT_EQ(form->referenceBox(), nullptr);
    // Other display aids may already be in the scene, so the box is judged by the change from this
    // count and, at the end, by the return to it.
    const size_t aids = scene->items(Mavix::Graphics::eSceneItemDisplayAid).size();
    ASSERT_TRUE(load(referencePackage(0.5f)));
    Kvl::UiWidget::DimensionBoundingBoxWidget* box = form->referenceBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isInteractive());
    EXPECT_GT(scene->items(Mavix::Graphics::eSceneItemDisplayAid).size(), aids);
    Hwx::Objects::SBox3 drawn = DrawnBox(box);
    EXPECT_NEAR(drawn.Min.x, -0.5, 1e-3);
    EXPECT_NEAR(drawn.Max.z, 30.5, 1e-3);
    // Half a millimetre is added on both sides of each axis: 10 + 2 x 0.5 = 11, and likewise 21
    // and 31.
    const char* lengths[] = {"X  11.0 mm", "Y  21.0 mm", "Z  31.0 mm"};
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(box->label(axis)->getText(), QString::fromLatin1(lengths[axis])) << axis;
    // The orange at 10 %, apart from the model's own box.
    const Hwx::vec4<float> faint = box->getInactiveColor();
    // The components run from 0 to 1 and are checked as steps of 255; an alpha of 25 steps is 9.8
    // %.
    EXPECT_NEAR(faint.x * 255.0f, 255.0f, 0.5f);
    EXPECT_NEAR(faint.y * 255.0f, 136.0f, 0.5f);
    EXPECT_NEAR(faint.z * 255.0f, 26.0f, 0.5f);
    EXPECT_NEAR(faint.w * 255.0f, 25.0f, 0.5f);

    // Hidden with the reference, shown with it again.
    auto* shown = form->findChild<QCheckBox*>(QStringLiteral("refModelShown_checkBox"));
    ASSERT_NE(shown, nullptr);
    shown->setChecked(false);
    EXPECT_FALSE(form->referenceBox()->isVisible());
    shown->setChecked(true);
    EXPECT_TRUE(form->referenceBox()->isVisible());

    // A moved reference is framed where it stands, in its own unit.
    auto* reference = dynamic_cast<Mavix::Objects::IQVMNode*>(form->referenceNode().get());
    ASSERT_NE(reference, nullptr);
    reference->setUnit(Ostrel::Veridane::Common::UT_Centimeter);
    command->onWidgetAxisTranslate(Hwx::float3(2.0f, 0.0f, 0.0f));
    // Fetched again because a move may replace the box widget, and the earlier pointer must not be
    // relied on after it.
    box = form->referenceBox();
    ASSERT_NE(box, nullptr);
    drawn = DrawnBox(box);
    // The drawn frame stays in the scene's coordinates, from -0.5 + 2 = 1.5 to 10.5 + 2 = 12.5.
    // Only the text follows the unit: 11 mm reads 1.1 cm.
    EXPECT_NEAR(drawn.Min.x, 1.5, 1e-3);
    EXPECT_NEAR(drawn.Max.x, 12.5, 1e-3);
    EXPECT_EQ(box->label(0)->getText(), QStringLiteral("X  1.1 cm"));
    EXPECT_TRUE(box->isVisible());

    // Dropping the reference takes its box out of the scene.
    form->resetReferenceModel();
    EXPECT_EQ(form->referenceBox(), nullptr);
    EXPECT_EQ(scene->items(Mavix::Graphics::eSceneItemDisplayAid).size(), aids);
}

} // namespace Kvl::UiToolkit::DiffTest
