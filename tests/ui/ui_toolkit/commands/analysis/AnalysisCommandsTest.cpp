// The analysis bar's commands on a real controller: diagnostics, distance
// measurement and the mesh report.
#include "../../../../platform/ygs/defect/DefectFixture.h"
#include "AnalysisTestSupport.h"

#include <Mavix/Graphics/IDefectManager.h>
#include <Mavix/Graphics/IDefectTool.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/Objects/IQVMNode.h>
#include <common_res/String.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_toolkit/commands/analysis/MeasureFlyout.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisFlyout.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisSettings.h>
#include <ui_toolkit/commands/analysis/MeshInfoPanel.h>
#include <ui_toolkit/tools/MeasurementTool.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QSlider>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace Kvl::UiToolkit {

using AnalysisTest::SettleUntil;

using AnalysisTest::AnalysisFixture;
namespace Obj = Mavix::Objects;
using Ostrel::Veridane::Common::UnitType;

namespace {

// The text comes from the model's own length conversion, so the expected strings carry whatever
// unit text the library gives instead of a literal. The probe holds no data and the converted
// number is thrown away.
QString UnitText(UnitType unit)
{
    std::wstring text;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> probe = Mavix::Graphics::QvmModel::create(nullptr);
    (void)probe->convertLength(1.0, text, unit);
    return QString::fromStdWString(text);
}

// Adds nothing to the base. Only its identity counts, as something to push above the measuring
// tool.
class EdgeTool : public Kvl::UiBase::InteractiveTool {};

// A closed box with one square hole in its top.
std::shared_ptr<Mavix::IO::ModelData> BoxWithOneHole()
{
    DefectTest::Soup soup;
    DefectTest::BoxOptions options;
    // This one entry is the box's only opening, so a detection that looks for holes counts 1 below
    // and one that skips them counts 0.
    options.leaveOut = {{4, 1, 1}};
    DefectTest::AddBox(soup, DefectTest::Vec(0, 0, 0), DefectTest::Vec(10, 10, 10), {4, 4, 4}, options);
    return DefectTest::Build(soup);
}

} // namespace

class AnalysisCommandsTest : public AnalysisFixture {};

// One unprintable type left out of the detection: through the settings
// panel's box where it has one, else through the tool's settings.
struct LeftOut {
    // Used twice: as the value's printout and as the suffix of the test's name. GoogleTest wants
    // such suffixes unique and made of letters, digits or underscores.
    const char* name;
    // Serves as a bit to OR into the skip mask and as the type to compare with when holes are
    // counted.
    uint32_t type;
    const char* box; // the settings panel's check box, or null
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LeftOut. Without it a failure would show the struct as raw bytes.
void PrintTo(const LeftOut& left, std::ostream* os)
{
    *os << left.name;
}

// Each test on this fixture runs once for every LeftOut value listed at the instantiation below.
class PrintabilityTest : public AnalysisFixture, public ::testing::WithParamInterface<LeftOut> {};

// Two detections run on the same holed box: the first with the user's mask, the second with the
// third argument set. Only the second may vouch for printing, and both must call the box
// unprintable.
TEST_P(PrintabilityTest, AListThatLeftAnUnprintableTypeOutSaysNothingOfPrinting)
{
    const LeftOut& left = GetParam();
    setUpAnalysis(BoxWithOneHole());
    // The command is triggered first because the branches below need the defect tool and the
    // settings form.
    analysis->trigger();
    Testing::settle();
    ASSERT_NE(analysis->defectTool(), nullptr);
    // Both branches have to end in the same state, a skip mask with the type's bit set, which is
    // checked once after them.
    if (left.box != nullptr) {
        auto* box = analysis->settingsForm()->findChild<QCheckBox*>(QString::fromLatin1(left.box));
        ASSERT_NE(box, nullptr);
        // Nothing else is called to apply the change. The mask read below shows that unchecking
        // the box alone reaches the tool's settings.
        box->setChecked(false);
    } else {
        Mavix::Graphics::DefectDetectionSettings settings = analysis->defectTool()->detectionSettings();
        // The bit is added with OR so that the types skipped by default stay skipped.
        settings.skipMask |= left.type;
        ASSERT_TRUE(analysis->defectTool()->setDetectionSettings(&settings));
    }
    // Kept to compare with after the check for printing, which must leave the mask as it was.
    const uint32_t userMask = analysis->defectTool()->detectionSettings().skipMask;
    // Without this guard a box with no effect would let the first detection look for everything,
    // and the test would no longer cover a left-out type.
    ASSERT_NE(userMask & left.type, 0u);

    // The return value only tells that the detection was accepted. Its end is seen when isBusy()
    // turns false, so results are read after the wait.
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    // The list is valid for display and yet not for printing. These are two separate answers, and
    // a skipped unprintable type affects only the second.
    EXPECT_TRUE(analysis->isDefectListValid());
    EXPECT_FALSE(analysis->isDefectListValidForPrinting());
    // With holes left out the list holds none, and still the box does not print.
    EXPECT_FALSE(analysis->isMeshPrintable());
    EXPECT_EQ(scene->defectManager()->count(Obj::eDefectHole, Obj::eDefectAllStates),
              left.type == Obj::eDefectHole ? 0 : 1);

    // The check before printing looks for every unprintable type, this once.
    ASSERT_TRUE(analysis->refreshDefectList(true, false, true));
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    EXPECT_TRUE(analysis->isDefectListValidForPrinting());
    EXPECT_FALSE(analysis->isMeshPrintable());
    EXPECT_EQ(scene->defectManager()->count(Obj::eDefectHole, Obj::eDefectAllStates), 1);
    EXPECT_EQ(analysis->defectTool()->detectionSettings().skipMask, userMask); // the user's choice stays
    if (left.box != nullptr) {
        // The mask and the check box are compared separately, since the form could show a changed
        // choice even with the mask intact.
        EXPECT_FALSE(analysis->settingsForm()->findChild<QCheckBox*>(QString::fromLatin1(left.box))->isChecked());
    }
}

// Three detections on a closed box: with the default mask it is printable, with the type left out
// it is not, and after the check that looks for every type it is again. The mesh stays the same
// throughout, so only what was looked for can change the answer.
TEST_P(PrintabilityTest, AClosedMeshPrintsOnceEveryUnprintableTypeWasLookedFor)
{
    const LeftOut& left = GetParam();
    setUpAnalysis(DefectTest::MakeClosedBox(4));
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    EXPECT_TRUE(analysis->isMeshPrintable());
    Mavix::Graphics::DefectDetectionSettings settings = analysis->defectTool()->detectionSettings();
    settings.skipMask |= left.type;
    ASSERT_TRUE(analysis->defectTool()->setDetectionSettings(&settings));
    // The new mask is followed by a forced detection, so the list that is judged next was made
    // without the left-out type.
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    EXPECT_FALSE(analysis->isMeshPrintable());
    // The first argument is false here and true in the other calls of this test. The third one
    // alone must therefore bring about a search that covers the left-out type.
    ASSERT_TRUE(analysis->refreshDefectList(false, false, true)); // the kept list did not look for everything
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    EXPECT_TRUE(analysis->isMeshPrintable());
}

// Topology has no check box and so goes through the tool's settings; the other three go through
// the form. The lambda turns each name into the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(LeftOutTypes, PrintabilityTest,
                         ::testing::Values(LeftOut{"Holes", Obj::eDefectHole, "detect_holes"},
                                           LeftOut{"Particles", Obj::eDefectParticle, "detect_particles"},
                                           LeftOut{"Intersections", Obj::eDefectSelfIntersection,
                                                   "detect_intersections"},
                                           LeftOut{"Topology", Obj::eDefectTopology, nullptr}),
                         [](const ::testing::TestParamInfo<LeftOut>& info) { return std::string(info.param.name); });

// The worker is inside refreshDefectList while the main thread closes the flyout. The call must
// still finish and report that it was accepted, though the command has already let go of its tool.
TEST_F(AnalysisCommandsTest, ADetectionOnAWorkerKeepsItsToolWhenTheFlyoutClosesMeanwhile)
{
    // The large grid makes the detection last, so the close can fall into it. At two triangles a
    // cell, 6 faces of 160 by 160 cells give 307200 triangles.
    setUpAnalysis(DefectTest::MakeClosedBox(160));
    analysis->trigger();
    Testing::settle();
    ASSERT_NE(analysis->defectTool(), nullptr);
    // The main thread polls this while the worker may write it, so it is atomic. The plain bool
    // beside it is read only after the join, which orders the two threads.
    std::atomic<bool> done{false};
    bool accepted = false;
    std::thread worker([&] {
        accepted = analysis->refreshDefectList(true, false);
        done = true;
    });
    // The flyout closes while the worker's detection runs, or is about to.
    const bool began = SettleUntil([&] { return analysis->isBusy() || done.load(); });
    analysis->flyout()->CloseFlyout();
    // Checked without settling first: the tool is gone from the command as soon as CloseFlyout()
    // returns.
    EXPECT_EQ(analysis->defectTool(), nullptr);
    const bool finished = SettleUntil([&] { return done.load(); });
    // The join comes before the asserts. A failing ASSERT_TRUE returns from the test, and
    // destroying a thread that is still joinable ends the whole program.
    worker.join();
    ASSERT_TRUE(began);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(accepted);
    ASSERT_TRUE(SettleUntil([&] { return report->isEnabled(); }));
    // Leaves time for a late notice from the detection to arrive, so that the last check would see
    // the command turn busy again.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Testing::settle();
    EXPECT_FALSE(analysis->isBusy());
}

TEST_F(AnalysisCommandsTest, CommandsCarryTheirIdsTextsAndIcons)
{
    setUpAnalysis(DefectTest::MakeClosedBox(4));
    // The object name holds the command's id, namespace included. It is compared as a literal, so
    // renaming an id shows up here.
    EXPECT_EQ(analysis->objectName(), QStringLiteral("Kvl::UiToolkit::MeshAnalysisCommand"));
    EXPECT_EQ(measure->objectName(), QStringLiteral("Kvl::UiToolkit::MeasureDistanceCommand"));
    EXPECT_EQ(report->objectName(), QStringLiteral("Kvl::UiToolkit::MeshReportCommand"));
    EXPECT_EQ(analysis->toolTip(), QStringLiteral("Detect and fix model issues"));
    EXPECT_EQ(measure->text(), QStringLiteral("Measure distance"));
    EXPECT_EQ(report->text(), QStringLiteral("Mesh report"));
    EXPECT_FALSE(report->panel()->IsPanelTitleShown());
}

// Follows both answers through one detection: neither holds before it, the list is valid at once,
// and the mesh stays unprintable because the fixture has defects.
TEST_F(AnalysisCommandsTest, DetectionListsDefectsAndPrintabilityFollowsTheList)
{
    setUpAnalysis(DefectTest::MakeDefectFixture());
    EXPECT_FALSE(analysis->isDefectListValid());
    EXPECT_FALSE(analysis->isMeshPrintable());
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    EXPECT_TRUE(analysis->isDefectListValid()); // already when the call returns
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    EXPECT_FALSE(analysis->isMeshPrintable());
    // 0x54 is 0x40, 0x10 and 0x04 together, the same mask that ConfiguredSettings(false) gives in
    // a later test.
    EXPECT_EQ(analysis->defectTool()->detectionSettings().skipMask, 0x54u);
    MeshAnalysisFlyout* form = analysis->flyoutForm();
    // count() takes the form's own number for a kind, not one of the eDefect type bits used with
    // the defect manager.
    EXPECT_EQ(form->count(1), 2); // holes
    EXPECT_EQ(form->count(3), 5); // topology faults
}

TEST_F(AnalysisCommandsTest, RepairAllMakesTheMeshPrintableAndEndsTheOperation)
{
    setUpAnalysis(DefectTest::MakeDefectFixture());
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    // The ids are taken after the detection has ended, as they come from the list it made, and
    // before the repair, which changes that list.
    const Obj::DefectIdList ids = scene->defectManager()->ids(Obj::eDefectAllTypes, Obj::eDefectAllStates);
    ASSERT_TRUE(analysis->fixDefects(ids, Mavix::Graphics::eFillSmooth));
    // The repair goes on after fixDefects returns, which gives the two calls below a running
    // operation to be refused by.
    EXPECT_TRUE(analysis->isBusy());
    // One operation at a time.
    EXPECT_FALSE(analysis->refreshDefectList(true, true));
    EXPECT_FALSE(analysis->fixDefects(ids, Mavix::Graphics::eFillFlat));
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    // No new detection is asked for after the repair. The list must be valid and free of
    // unprintable defects when the operation ends.
    EXPECT_TRUE(analysis->isDefectListValid());
    EXPECT_TRUE(analysis->isMeshPrintable());
    // The status text is streamed into the failure message, so a failed repair tells its reason in
    // the test's output.
    EXPECT_TRUE(analysis->flyoutForm()->statusText().isEmpty()) << analysis->flyoutForm()->statusText().toStdString();
    // The edit commands come back once the operation's context is popped
    // and the command states have been brought up to date.
    EXPECT_TRUE(SettleUntil([&] { return report->isEnabled(); }));
}

// After a fix the kind's slider keeps out as many defects as it did; a
// slider that admitted all still admits all.
struct Shrink {
    int admitted; // of the three holes, before one is filled
    int after;    // of the two left
};

// Carries one slider position and the position expected after a fix into each run of the test.
class ShrinkingListTest : public AnalysisFixture, public ::testing::WithParamInterface<Shrink> {};

// The slider admits some of three holes, one hole is filled, and the slider must end where it
// keeps out the same number as before, though not below zero.
TEST_P(ShrinkingListTest, KeepsOutAsManyDefectsAsTheSliderDid)
{
    const Shrink c = GetParam();
    setUpAnalysis(DisplayTest::FileScene("damaged/holes.obj"), 640, 480);
    analysis->trigger();
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    MeshAnalysisFlyout* form = analysis->flyoutForm();
    auto* slider = form->findChild<QSlider*>(QStringLiteral("hole_slider"));
    auto* count = form->findChild<QLabel*>(QStringLiteral("hole_count"));
    ASSERT_TRUE(slider && count);
    const Obj::DefectIdList holes = scene->defectManager()->ids(Obj::eDefectHole, Obj::eDefectAllStates);
    // The slider positions in the Shrink values count on exactly three holes, so a changed model
    // file stops the test here instead of giving odd slider values.
    ASSERT_EQ(holes.size(), 3u);
    ASSERT_EQ(slider->maximum(), 3);
    slider->setValue(c.admitted);
    // Only one id is passed. The fix brings the list up to date itself, as the form counts two
    // holes afterwards without another refreshDefectList.
    ASSERT_TRUE(analysis->fixDefects({holes.front()}, Mavix::Graphics::eFillFlat));
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    ASSERT_EQ(form->count(1), 2);
    EXPECT_EQ(slider->maximum(), 2);
    EXPECT_EQ(slider->value(), c.after);
    // The label must follow the slider's new value and maximum, such as "1 out of 2 selected" for
    // the first value below.
    EXPECT_EQ(count->text(), QStringLiteral("%1 out of 2 selected").arg(c.after));
}

// From 2 of 3, one hole is kept out, so 2 - 1 = 1 is left. From 3 none is kept out, giving 2. From
// 1 two are kept out, giving 0. From 0 three are kept out, and 2 - 3 is held at 0.
INSTANTIATE_TEST_SUITE_P(Sliders, ShrinkingListTest,
                         ::testing::Values(Shrink{2, 1}, Shrink{3, 2}, Shrink{1, 0}, Shrink{0, 0}));

TEST_F(AnalysisCommandsTest, DetectionFromAWorkerReturnsWithTheListInPlace)
{
    setUpAnalysis(DefectTest::MakeDefectFixture());
    std::atomic<bool> done{false};
    // The worker writes both before it sets done, and they are read only after the join.
    bool accepted = false, valid = false;
    std::thread worker([&] {
        accepted = analysis->refreshDefectList(true, false);
        // Read on the worker straight after the call, so the list has to be in place by then and
        // not only after the main thread has handled further events.
        valid = analysis->isDefectListValid();
        done = true;
    });
    const bool finished = SettleUntil([&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(valid);
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    EXPECT_FALSE(analysis->isMeshPrintable());
    EXPECT_TRUE(report->isEnabled());
}

// Here the detection is started on the main thread and is still running when the flyout closes.
// The command must drop the operation at once and give the other commands back later.
TEST_F(AnalysisCommandsTest, ClosingDuringADetectionEndsItAndRestoresTheCommands)
{
    setUpAnalysis(DefectTest::MakeDefectFixture());
    analysis->trigger();
    Testing::settle();
    ASSERT_NE(analysis->defectTool(), nullptr);
    ASSERT_TRUE(analysis->refreshDefectList(true, true));
    EXPECT_TRUE(analysis->isBusy());
    analysis->flyout()->CloseFlyout();
    Testing::settle();
    // Checked after a single settle instead of a wait for the detection's end: closing ends the
    // busy state by itself.
    EXPECT_FALSE(analysis->isBusy());
    EXPECT_EQ(analysis->defectTool(), nullptr);
    // The detection's late end changes nothing more; the commands are back.
    ASSERT_TRUE(SettleUntil([&] { return report->isEnabled(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Testing::settle();
    EXPECT_FALSE(analysis->isBusy());
    EXPECT_TRUE(report->isEnabled());
}

TEST_F(AnalysisCommandsTest, APressOnADefectInTheViewSelectsIt)
{
    setUpAnalysis(DefectTest::MakeDefectFixture());
    analysis->trigger();
    Testing::settle();
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    // A view pixel over some defect.
    QPoint over(-1, -1);
    // A negative x means that nothing was found yet, and both loops stop on the first hit. Only
    // every fourth pixel is tried in each direction, which keeps the search short but can pass
    // over a very small defect.
    for (int y = 0; y < view->height() && over.x() < 0; y += 4)
        for (int x = 0; x < view->width() && over.x() < 0; x += 4)
            if (!analysis->defectTool()->defectsAt(float(x), float(y)).empty())
                over = QPoint(x, y);
    ASSERT_GE(over.x(), 0);
    // A move with no button held is hovering. The command takes the event and shows the hand
    // cursor over a defect.
    QMouseEvent move(QEvent::MouseMove, over, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_TRUE(analysis->mouseMove(&move));
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    // The same place with the left button held belongs to a drag, so the command must leave the
    // event to others.
    QMouseEvent dragging(QEvent::MouseMove, over, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(analysis->mouseMove(&dragging));
    QMouseEvent press(QEvent::MouseButtonPress, over, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(analysis->mousePress(&press));
    EXPECT_TRUE(view->getViewport()->selectionManager()->hasSelection());
    // A press near the view's corner meets no defect and must not be taken, or the command would
    // swallow clicks meant for other tools.
    QMouseEvent away(QEvent::MouseButtonPress, QPoint(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(analysis->mousePress(&away));
}

TEST_F(AnalysisCommandsTest, ShowingADefectFramesIt)
{
    setUpAnalysis(DefectTest::MakeDefectFixture());
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    const Obj::DefectIdList particles = scene->defectManager()->ids(Obj::eDefectParticle, Obj::eDefectAllStates);
    ASSERT_FALSE(particles.empty());
    const Obj::DefectPtr particle = scene->defectManager()->defect(particles.front());
    ASSERT_TRUE(analysis->flyoutForm()->showDefect(particle));
    // The camera may still be on its way when showDefect returns, so its target is polled until it
    // lies within 0.05 model units of the defect's centre.
    const auto near = [&] {
        const Obj::Vector3<float> target = camera()->getTargetPoint();
        const float dx = target.x - particle->center.x, dy = target.y - particle->center.y,
                    dz = target.z - particle->center.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz) < 0.05f;
    };
    EXPECT_TRUE(SettleUntil(near));
}

TEST_F(AnalysisCommandsTest, AShownDefectFacesTheCameraInTheDefectColour)
{
    setUpAnalysis(DefectTest::MakeDefectFixture());
    analysis->trigger();
    Testing::settle();
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    Mavix::Graphics::QvmSelectionManager* selection = view->getViewport()->selectionManager();
    // Read before any defect is shown, since showing one replaces the highlight colour. The last
    // check compares with this value.
    const Obj::Color4 own = selection->highlightColor();
    // The parts are scaled from 0..255 to 0..1, for example 178 / 255 = 0.698 for the alpha.
    const Obj::Color4 configured{240 / 255.0f, 75 / 255.0f, 40 / 255.0f, 178 / 255.0f};
    // The fixture's holes: one in the top of the box, one in its bottom;
    // each is looked at from outside, whichever way the camera looked before.
    const Obj::DefectIdList holes = scene->defectManager()->ids(Obj::eDefectHole, Obj::eDefectAllStates);
    ASSERT_EQ(holes.size(), 2u);
    // The two holes lie on opposite sides, so the second pass succeeds only if the camera turns
    // round instead of just moving its target.
    for (uint32_t id : holes) {
        const Obj::DefectPtr hole = scene->defectManager()->defect(id);
        // Puts the hole's edge count into any failure message, which tells which pass of the loop
        // failed.
        SCOPED_TRACE(hole->edgeCount);
        ASSERT_GT(std::abs(hole->normal.z), 0.99f);
        ASSERT_TRUE(analysis->flyoutForm()->showDefect(hole));
        // Two conditions must hold together: the target is at the hole's centre, and the view
        // direction runs against the hole's outward normal. For unit vectors a dot product below
        // -0.999 allows about 2.6 degrees of deviation.
        const auto framed = [&] {
            const Obj::Vector3<float> target = camera()->getTargetPoint();
            const Obj::Vector3<float> look = camera()->getViewDirection();
            const float dx = target.x - hole->center.x, dy = target.y - hole->center.y, dz = target.z - hole->center.z;
            return std::sqrt(dx * dx + dy * dy + dz * dz) < 0.05f
                   && look.x * hole->normal.x + look.y * hole->normal.y + look.z * hole->normal.z < -0.999f;
        };
        EXPECT_TRUE(SettleUntil(framed));
        EXPECT_EQ(analysis->defectTool()->currentDefect(), id);
        const Obj::Color4 drawn = selection->highlightColor();
        EXPECT_NEAR(drawn.r, configured.r, 1e-6f);
        EXPECT_NEAR(drawn.g, configured.g, 1e-6f);
        EXPECT_NEAR(drawn.b, configured.b, 1e-6f);
        EXPECT_NEAR(drawn.a, configured.a, 1e-6f);
    }
    // The selection's own colour comes back when the flyout closes.
    analysis->flyout()->CloseFlyout();
    Testing::settle();
    EXPECT_EQ(selection->highlightColor(), own);
}

TEST_F(AnalysisCommandsTest, UnknownIdsStartNothing)
{
    setUpAnalysis(DefectTest::MakeDefectFixture());
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    // The list is valid and nothing is running at this point, so the refusal can only come from
    // the id, which is not in the list.
    EXPECT_FALSE(analysis->fixDefects({999999u}, Mavix::Graphics::eFillFlat));
    EXPECT_FALSE(analysis->isBusy());
}

TEST_F(AnalysisCommandsTest, AnEditAfterTheAnalysisMakesTheMeshUnprintableUntilAnalysedAgain)
{
    setUpAnalysis(DefectTest::MakeClosedBox(4));
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    EXPECT_TRUE(analysis->isMeshPrintable());
    // The scene hands out its main model under a more general type, and the cast gets at QvmModel
    // for replaceData.
    auto* model = dynamic_cast<Mavix::Graphics::QvmModel*>(scene->getMainModelInternal().get());
    model->replaceData(DefectTest::MakeDefectFixture());
    // No settling and no new detection in between: replacing the data must make the old list
    // invalid right away.
    EXPECT_FALSE(analysis->isDefectListValid());
    EXPECT_FALSE(analysis->isMeshPrintable());
}

TEST_F(AnalysisCommandsTest, ConfiguredSettingsOutOfRangeFallBack)
{
    // Called on the class itself, so the settings can be had without a model, a flyout or a defect
    // tool.
    const Mavix::Graphics::DefectDetectionSettings normal = MeshAnalysisCommand::ConfiguredSettings(false);
    EXPECT_EQ(normal.skipMask, 0x54u);
    EXPECT_DOUBLE_EQ(normal.spikeAngle, 120.0);
    EXPECT_DOUBLE_EQ(normal.tunnelAngle, 90.0);
    EXPECT_DOUBLE_EQ(normal.islandSizeFactor, 0.01);
    // The two masks differ in one bit, 0x40, which is skipped with false and looked for with true.
    EXPECT_EQ(MeshAnalysisCommand::ConfiguredSettings(true).skipMask, 0x14u);
}

TEST_F(AnalysisCommandsTest, MeshReportShowsFiguresInTheModelsUnit)
{
    setUpAnalysis(DefectTest::MakeClosedBox(8));
    MeshInfoPanel* panel = report->panel();
    // The surface area is switched on before Update(), so that the update fills in its field too.
    panel->ShowSurfaceArea(true);
    panel->Update();
    const QLocale locale = QLocale::system();
    // 6 faces of 8 by 8 cells with 2 triangles each give 768. The panel is expected to write
    // numbers in the system's locale, so the test formats its own the same way.
    EXPECT_EQ(panel->TriangleCountEdit().text(), locale.toString(768));
    // The volume field holds dots until its figure is ready, so it has to be waited for, unlike
    // the triangle count above.
    ASSERT_TRUE(SettleUntil([&] { return !panel->VolumeEdit().text().contains(QStringLiteral("...")); }));
    const QString mm = UnitText(UnitType::UT_Millimeter);
    // A box of edge 8 has 6 * 8 * 8 = 384 of surface and 8 * 8 * 8 = 512 of volume. QChar 0xb2 is
    // the raised two and 0xb3 the raised three.
    EXPECT_EQ(panel->SurfaceAreaEdit().text(), locale.toString(384.0, 'f', 0) + " " + mm + QString(QChar(0xb2)));
    EXPECT_EQ(panel->VolumeEdit().text(), locale.toString(512.0, 'f', 0) + " " + mm + QString(QChar(0xb3)));
    EXPECT_EQ(panel->BoundsEdit().text(), locale.toString(8.0, 'f', 2) + QStringLiteral(" \u00d7 ")
                                              + locale.toString(8.0, 'f', 2) + QStringLiteral(" \u00d7 ")
                                              + locale.toString(8.0, 'f', 2) + " " + mm);
    // In centimetres: the volume with three decimals.
    scene->getMainModel()->setUnit(UnitType::UT_Centimeter);
    panel->Update();
    ASSERT_TRUE(SettleUntil([&] { return !panel->VolumeEdit().text().contains(QStringLiteral("...")); }));
    // The box keeps its real size when the unit changes: 8 mm are 0.8 cm, and 0.8 * 0.8 * 0.8 =
    // 0.512.
    EXPECT_EQ(panel->VolumeEdit().text(),
              locale.toString(0.512, 'f', 3) + " " + UnitText(UnitType::UT_Centimeter) + QString(QChar(0xb3)));
}

TEST_F(AnalysisCommandsTest, MeasureFlyoutShowsTheDistanceInThePickedUnit)
{
    setUpAnalysis(DefectTest::MakeClosedBox(4));
    MeasureFlyout* form = measure->panel();
    ASSERT_NE(measure->flyout(), nullptr);
    measure->flyout()->show(); // the frame shows the form, which then takes the model's unit
    Testing::settle();
    form->onReadyWithDistance(2, 25.4);
    EXPECT_EQ(form->shownText(), QLocale::system().toString(25.4, 'f', 2)); // the model is in millimetres
    auto* units = form->findChild<QComboBox*>(QStringLiteral("unitsComboBox"));
    ASSERT_NE(units, nullptr);
    // The entry is looked up by the unit stored as its data, so the test depends neither on the
    // order of the list nor on its wording.
    units->setCurrentIndex(units->findData(int(UnitType::UT_Inch)));
    // The distance stays 25.4 mm and only its display changes: 25.4 / 25.4 = 1.0 inch.
    EXPECT_EQ(form->shownText(), QLocale::system().toString(1.0, 'f', 2));
    measure->flyout()->hide();
}

TEST_F(AnalysisCommandsTest, ClosingMeasurementTakesOffItsOwnToolOnly)
{
    setUpAnalysis(DefectTest::MakeClosedBox(4));
    // The tool that was on top before measuring. It must be on top again once both tools above it
    // are gone.
    const auto before = controller->getTool(Kvl::UiBase::EToolActivationButton_Left);
    measure->trigger();
    Testing::settle();
    ASSERT_TRUE(measure->tool());
    EXPECT_EQ(controller->getTool(Kvl::UiBase::EToolActivationButton_Left), measure->tool());
    // Another command puts its tool above while measuring.
    auto other = std::make_shared<EdgeTool>();
    controller->pushTool(Kvl::UiBase::EToolActivationButton_Left, other);
    ASSERT_NE(measure->flyout(), nullptr);
    measure->flyout()->CloseFlyout();
    Testing::settle();
    EXPECT_FALSE(measure->tool());
    // The measuring tool lay beneath this one when the flyout closed. It must be taken out from
    // there, not popped off the top, which would remove the other command's tool.
    EXPECT_EQ(controller->getTool(Kvl::UiBase::EToolActivationButton_Left), other);
    EXPECT_EQ(controller->popTool(Kvl::UiBase::EToolActivationButton_Left), other);
    // With the other tool popped, the earlier one comes up directly, which proves that the
    // measuring tool left nothing behind in between.
    EXPECT_EQ(controller->getTool(Kvl::UiBase::EToolActivationButton_Left), before);
}

} // namespace Kvl::UiToolkit
