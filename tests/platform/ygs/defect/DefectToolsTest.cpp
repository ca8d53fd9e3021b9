// The defect, fix and defect selection tools on a scene's main model.
#include "DefectFixture.h"

#include <Mavix/Graphics/IDefectManager.h>
#include <Mavix/Graphics/IDefectSelectionTool.h>
#include <Mavix/Graphics/IDefectTool.h>
#include <Mavix/Graphics/IFixTool.h>
#include <Mavix/Graphics/ITaskCompletionHandler.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/IO/Formats.h>
#include <model/ModelHolder.h>
#include <tools/ToolsController.h>
#include <view/ViewRenderSettingController.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <condition_variable>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

using namespace Mavix::Graphics;
using Hwx::Objects::AutoPtr;
namespace Obj = Mavix::Objects;

namespace {

// Handler the asynchronous tests pass to detect(). It records the last state and status and counts
// its calls, so a test can tell a single completion from none or two. The fields are public and
// read without the lock; the tests do so once wait() has returned and the tool has been shut down.
// Handlers are locals of the test body and go before the fixture's tool does, so shutDown() has to
// come before the body ends.
class Completion : public ITaskCompletionHandler {
public:
    // The fields are written and the waiter is notified under one lock, so wait() cannot return
    // with the count raised but the status still old.
    void operator()(Mavix::Core::EQvmTaskState state, Mavix::Core::EQvmStatus status) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++calls;
        lastState = state;
        lastStatus = status;
        m_changed.notify_all();
    }
    // Returns false after 60 seconds without a call, so a lost completion fails the test instead
    // of hanging it. The predicate looks at the count, not at the notification: a completion that
    // came before wait() was entered is still seen, and a spurious wake-up is ignored.
    bool wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return calls > 0; });
    }
    int calls = 0;
    // These start values differ from what the tests expect of a finished run, so a handler that
    // was never called cannot pass for a successful one.
    Mavix::Core::EQvmTaskState lastState = Mavix::Core::eQvmTaskRunning;
    Mavix::Core::EQvmStatus lastStatus = Mavix::Core::eQvmFailure;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// Scene, model, viewport and detection tool around the mesh with known defects, new for each test.
// Detection is not run here: each test starts with an empty list and calls detect() when it needs
// one.
class DefectToolsTest : public ::testing::Test {
protected:
    // The order follows the dependencies: the viewport takes the scene, the tool takes the
    // viewport, and the model is in the scene before either is made. A failed ASSERT in here keeps
    // the test body from running, so the tests use the tool without checking it again.
    void SetUp() override
    {
        scene = new QvmScene();
        model = QvmModel::create(DefectTest::MakeDefectFixture());
        scene->addSceneItem(model.get(), eSceneItemModel);
        viewport = std::make_unique<Viewport>(64, 48, 0, scene.get());
        tool.reset(ToolsController::instance().createDefectTool(viewport.get()));
        ASSERT_NE(tool, nullptr);
        DefectDetectionSettings settings;
        // The same mask as in the mesh analysis tests. It decides which types are left out, so the
        // counts expected below hold for this value only.
        settings.skipMask = 0x54;
        ASSERT_TRUE(tool->setDetectionSettings(&settings));
    }
    IDefectManager* manager() { return scene->defectManager(); }

    // Members are destroyed in reverse order: the tool goes before the viewport it was made for,
    // and the viewport before the model and the scene. The viewport and the tool were given raw
    // pointers, so keep this order.
    AutoPtr<QvmScene> scene;
    AutoPtr<QvmModel> model;
    std::unique_ptr<Viewport> viewport;
    std::unique_ptr<IDefectTool> tool;
};

} // namespace

// Before detection the list state is "none", which is not the same as a valid list with nothing in
// it. The counts follow from the fixture: five topology defects are one non-manifold edge, one
// non-manifold vertex, one degenerate, one duplicate and one flipped; with two holes, two
// particles and one self-intersection that makes the ten unprintable ones.
TEST_F(DefectToolsTest, DetectionFillsTheListAndUnprintableCount)
{
    EXPECT_EQ(manager()->listState(), IDefectManager::eListNone);
    EXPECT_FALSE(tool->isReady());
    ASSERT_TRUE(tool->detect(true));
    EXPECT_TRUE(tool->isReady());
    EXPECT_EQ(manager()->listState(), IDefectManager::eListValid);
    EXPECT_EQ(manager()->count(Obj::eDefectHole, Obj::eDefectAllStates), 2);
    EXPECT_EQ(manager()->count(Obj::eDefectParticle, Obj::eDefectAllStates), 2);
    EXPECT_EQ(manager()->count(Obj::eDefectSelfIntersection, Obj::eDefectAllStates), 1);
    EXPECT_EQ(manager()->count(Obj::eDefectTopology, Obj::eDefectAllStates), 5);
    EXPECT_EQ(manager()->count(Obj::eDefectUnprintable, Obj::eDefectAllStates), 10);
    EXPECT_EQ(manager()->partCount(), 6u);
}

// Goes the way of a click in the view: from a model id and a face number to the defects there,
// then from a defect to a selection of its faces. The face asked for is taken from the hole's own
// list, so an empty answer means the lookup is wrong, not the choice of face.
TEST_F(DefectToolsTest, DefectFacesSelectInTheView)
{
    ASSERT_TRUE(tool->detect(true));
    const auto ids = manager()->ids(Obj::eDefectHole, Obj::eDefectAllStates);
    ASSERT_FALSE(ids.empty());
    const Obj::DefectPtr hole = manager()->defect(ids.front());
    ASSERT_NE(hole, nullptr);
    Obj::OctreeNodeAddress address;
    address.modelId = model->getModelId();
    const auto at = manager()->defectsAt(address, int32_t(hole->faces.front()));
    ASSERT_FALSE(at.empty());
    std::unique_ptr<IDefectSelectionTool> select(ToolsController::instance().createDefectSelectionTool(viewport.get()));
    ASSERT_TRUE(select->selectDefect(hole));
    ASSERT_TRUE(viewport->selectionManager()->applyToolSelection(select.get()));
    const auto selection = viewport->selectionManager()->getSelectionSet();
    ASSERT_NE(selection.get(), nullptr);
    // The whole lists are compared, so one face too many or too few in the selection fails.
    EXPECT_EQ(selection->faces(model.get()), hole->faces);
}

// The view's frames draw the faces of the shown defects, each type in its
// own colour, and none once the mesh is no longer the one analysed.
TEST_F(DefectToolsTest, ShownDefectsReachTheViewsFramesInTheirTypesColours)
{
    // The cast is unchecked and relies on the viewport's controller being of this class; it is
    // needed to read back the highlight handed to the renderer.
    auto* render = static_cast<ViewRenderSettingController*>(viewport->renderSettingController());
    // The two colours differ in blue, 0 against 1, so comparing that one channel below is enough
    // to tell which type a group belongs to.
    const Obj::Color4 red{1, 0, 0, 0.5f}, blue{0, 0, 1, 0.5f};
    tool->setHighlightColor(Obj::eDefectHole, red);
    tool->setHighlightColor(Obj::eDefectParticle, blue);
    tool->showDefects({1, 2});
    EXPECT_EQ(render->faceHighlight(), nullptr); // nothing analysed yet
    ASSERT_TRUE(tool->detect(true));
    const auto holes = manager()->ids(Obj::eDefectHole, Obj::eDefectAllStates);
    const auto particles = manager()->ids(Obj::eDefectParticle, Obj::eDefectAllStates);
    ASSERT_EQ(holes.size(), 2u);
    ASSERT_EQ(particles.size(), 2u);

    struct Case {
        const char* what;
        Obj::DefectIdList shown;
    };
    // One type with one defect, one type with two, two types, and an id that names no defect. The
    // last stays in the shown list but adds no faces.
    const Case cases[] = {
        {"one hole", {holes[0]}},
        {"both holes", {holes[0], holes[1]}},
        {"a hole and a particle", {holes[1], particles[0]}},
        {"an unknown id among them", {particles[1], 0xfffffff0u}},
    };
    // Starting at zero means the first highlight needs a serial above zero, and each later one a
    // higher serial than the one before, even where the faces belong to the same type.
    uint64_t serial = 0;
    for (const Case& c : cases) {
        tool->showDefects(c.shown);
        EXPECT_EQ(tool->shownDefects(), c.shown) << c.what;
        const std::shared_ptr<const FaceHighlight> drawn = render->faceHighlight();
        ASSERT_NE(drawn, nullptr) << c.what;
        EXPECT_EQ(drawn->modelId, model->getModelId()) << c.what;
        EXPECT_GT(drawn->serial, serial) << c.what;
        serial = drawn->serial;
        // The map sorts by type value, and the groups are compared in that order. Faces of one
        // type are joined in the order of the shown ids: "both holes" gives one group with the
        // faces of holes[0] followed by those of holes[1], "a hole and a particle" gives two
        // groups.
        std::map<uint32_t, std::vector<uint32_t>> expected; // by type
        for (uint32_t id : c.shown)
            if (const Obj::DefectPtr d = manager()->defect(id))
                expected[d->type].insert(expected[d->type].end(), d->faces.begin(), d->faces.end());
        ASSERT_EQ(drawn->groups.size(), expected.size()) << c.what;
        size_t group = 0;
        for (const auto& [type, faces] : expected) {
            const Obj::Color4 colour = type == Obj::eDefectHole ? red : blue;
            EXPECT_EQ(drawn->groups[group].faces, faces) << c.what;
            EXPECT_EQ(drawn->groups[group].color.b, colour.b) << c.what;
            ++group;
        }
        // Compares pointers: the frame settings carry the very highlight object the controller
        // holds, not an equal copy.
        EXPECT_EQ(ViewportFrameSettings(*viewport).faceHighlight, drawn) << c.what;
    }
    tool->showDefects({});
    EXPECT_EQ(render->faceHighlight(), nullptr);
    tool->showDefects(holes);
    ASSERT_NE(render->faceHighlight(), nullptr);
    // A new detection starts from nothing shown.
    tool->prepare();
    EXPECT_EQ(render->faceHighlight(), nullptr);
    EXPECT_TRUE(tool->shownDefects().empty());
    // After an edit the faces named are others: the shown list draws nothing
    // until it is analysed again, and the renderer skips a highlight of an
    // older mesh version.
    tool->showDefects(holes);
    // Must be read before the fix runs, as it is the version the edit is compared with.
    const uint64_t analysed = render->faceHighlight()->meshVersion;
    std::unique_ptr<IFixTool> fix(ToolsController::instance().createFixTool(viewport.get()));
    // One hole of two is fixed, so a hole should be left to highlight. The status is dropped on
    // purpose: this test is about the mesh version, and the outcome of a fix is checked in the
    // tests below.
    fix->setDefects({holes[0]});
    (void)fix->Execute();
    EXPECT_NE(model->holder()->version.load(), analysed);
    tool->showDefects(manager()->ids(Obj::eDefectHole, Obj::eDefectAllStates));
    if (manager()->count(Obj::eDefectHole, Obj::eDefectAllStates) > 0) {
        ASSERT_NE(render->faceHighlight(), nullptr);
        // The new highlight carries the version after the edit, so it belongs to the repaired mesh
        // and not to the one first analysed.
        EXPECT_EQ(render->faceHighlight()->meshVersion, model->holder()->version.load());
    }
    ASSERT_TRUE(scene->undoManager()->undo());
    tool->showDefects(holes);
    EXPECT_EQ(render->faceHighlight(), nullptr); // the list is stale
}

// All ten defects go into one Execute(). Afterwards the list is valid and empty without another
// detect() from here, and the whole repair is a single undo step.
TEST_F(DefectToolsTest, FixAllRepairsUndoesAndNeverLeavesAStaleListValid)
{
    ASSERT_TRUE(tool->detect(true));
    std::unique_ptr<IFixTool> fix(ToolsController::instance().createFixTool(viewport.get()));
    ASSERT_NE(fix, nullptr);
    fix->setDefects(manager()->ids(Obj::eDefectAllTypes, Obj::eDefectAllStates));
    fix->setFillType(eFillSmooth);
    const int32_t status = fix->Execute();
    const std::wstring why = fix->failureText(); // one copy: begin and end of the same string
    EXPECT_EQ(status, eOpSuccess) << std::string(why.begin(), why.end());
    EXPECT_TRUE(fix->failedDefects().empty());
    EXPECT_EQ(manager()->listState(), IDefectManager::eListValid);
    EXPECT_EQ(manager()->count(Obj::eDefectAllTypes, Obj::eDefectAllStates), 0);
    EXPECT_EQ(scene->undoManager()->undoCount(), 1u);
    // Undo brings the defects back; the list no longer stands for the mesh.
    ASSERT_TRUE(scene->undoManager()->undo());
    EXPECT_EQ(manager()->listState(), IDefectManager::eListStale);
    // Zero from a stale list means that nothing is known, not that the mesh is sound: the
    // detection right after finds the ten defects again.
    EXPECT_EQ(manager()->count(Obj::eDefectUnprintable, Obj::eDefectAllStates), 0);
    ASSERT_TRUE(tool->detect(true));
    EXPECT_EQ(manager()->count(Obj::eDefectUnprintable, Obj::eDefectAllStates), 10);
}

// The fixture has two holes, so front and back are different ids. The one removed is not the one
// to be fixed: Execute() refuses because of the state of the list, not because it was handed the
// removed id. The refused id comes back in failedDefects() with a text, so a caller can still show
// what was not done.
TEST_F(DefectToolsTest, FixOnAStaleListFailsAndKeepsTheIds)
{
    ASSERT_TRUE(tool->detect(true));
    const auto ids = manager()->ids(Obj::eDefectHole, Obj::eDefectAllStates);
    ASSERT_TRUE(manager()->removeDefect(ids.front())); // told fixed by removal: no longer the mesh's list
    std::unique_ptr<IFixTool> fix(ToolsController::instance().createFixTool(viewport.get()));
    fix->setDefects({ids.back()});
    EXPECT_EQ(fix->Execute(), eOpInvalidInput);
    EXPECT_EQ(fix->failedDefects(), Obj::DefectIdList{ids.back()});
    EXPECT_FALSE(fix->failureText().empty());
}

// Unlike removal, a report of "fixed" only changes the defect's state. Of two holes both are still
// counted over all states, but one is left as open.
TEST_F(DefectToolsTest, ReportedFixedStaysCountedUntilAnalysed)
{
    ASSERT_TRUE(tool->detect(true));
    const auto ids = manager()->ids(Obj::eDefectHole, Obj::eDefectAllStates);
    ASSERT_TRUE(manager()->reportFixed(ids.front()));
    EXPECT_EQ(manager()->count(Obj::eDefectHole, Obj::eDefectAllStates), 2);
    EXPECT_EQ(manager()->count(Obj::eDefectHole, Obj::eDefectOpen), 1);
}

// The second detect() races with the first run: it may be refused, or accepted if the first has
// already ended. Both are allowed, but a refused call must not reach its handler. The first
// handler is called exactly once either way.
TEST_F(DefectToolsTest, AsynchronousDetectionEndsOnceAndRefusesASecondRun)
{
    Completion done;
    ASSERT_TRUE(tool->detect(&done, true));
    Completion second;
    const bool accepted = tool->detect(&second, true);
    ASSERT_TRUE(done.wait());
    tool->shutDown();
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.lastState, Mavix::Core::eQvmTaskEnded);
    EXPECT_EQ(done.lastStatus, Mavix::Core::eQvmSuccess);
    if (!accepted) {
        EXPECT_EQ(second.calls, 0);
    }
    EXPECT_EQ(manager()->count(Obj::eDefectHole, Obj::eDefectAllStates), 2);
}

// A cancel with nothing running must not carry over to the next detection, hence the call before
// detect(). The second cancel may come too late, so the checks apply only if the run reports being
// cancelled; then the ids must be those of the earlier list.
TEST_F(DefectToolsTest, CancelledDetectionKeepsTheOldList)
{
    ASSERT_TRUE(tool->detect(true));
    const auto before = manager()->ids(Obj::eDefectAllTypes, Obj::eDefectAllStates);
    Completion done;
    tool->cancel();
    ASSERT_TRUE(tool->detect(&done, true));
    tool->cancel();
    ASSERT_TRUE(done.wait());
    tool->shutDown();
    if (done.lastStatus == Mavix::Core::eQvmCancelled) {
        EXPECT_EQ(done.lastState, Mavix::Core::eQvmTaskCancelled);
        EXPECT_EQ(manager()->ids(Obj::eDefectAllTypes, Obj::eDefectAllStates), before);
    }
}

TEST_F(DefectToolsTest, UnusableSettingsAreRefused)
{
    const DefectDetectionSettings kept = tool->detectionSettings();
    DefectDetectionSettings bad = kept;
    // NaN is false in every ordered comparison, so a plain "below the minimum or above the
    // maximum" test would let it through; it needs a case of its own.
    bad.islandSizeFactor = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(tool->setDetectionSettings(&bad));
    // Starts again from the good settings, so the refusal can only come from the angle and not
    // from the NaN before it.
    bad = kept;
    bad.spikeAngle = 400;
    EXPECT_FALSE(tool->setDetectionSettings(&bad));
    EXPECT_FALSE(tool->setDetectionSettings(nullptr));
    EXPECT_EQ(tool->detectionSettings().skipMask, kept.skipMask);
}

// The scan with two faces cut away that meet at one corner: two holes pinched
// together at a vertex whose faces form two fans. Parting the fans changes the
// holes' loops; "Repair all" goes on with them in the same step.
TEST(FixToolTest, RepairAllMendsAPinchAndTheHolesItJoinsInOneStep)
{
    Mavix::IO::ModelData bunny;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(KVL_TEST_DATA_DIR L"/meshes/bunny.ply", bunny, {}, error)) << error;
    const auto& mesh = bunny.mesh;
    // A vertex inside the surface and two faces of its fan that share only it.
    std::set<int> cut;
    for (const auto v : mesh.vertices()) {
        // Six faces or more leave at least two faces between fan[0] and fan[3] on both sides. With
        // the rim corners numbered round the vertex, these faces use 0, 1 and 3, 4, so they share
        // the centre and no edge. A boundary vertex would already have an open fan.
        if (mesh.is_boundary(v) || mesh.valence(v) < 6)
            continue;
        std::vector<int> fan;
        for (const auto f : mesh.vf_range(v))
            fan.push_back(f.idx());
        cut = {fan[0], fan[3]};
        break;
    }
    // Fails if no vertex qualified and the loop ran to its end with nothing cut.
    ASSERT_EQ(cut.size(), 2u);
    QTemporaryDir dir;
    const QString path = dir.filePath("pinched.obj");
    {
        // The block closes the stream, and so flushes the file, before it is read below.
        std::ofstream out(path.toStdString());
        // Nine significant digits are enough to read every float back unchanged; with the default
        // of six, corners would move slightly.
        out.precision(9);
        for (const auto v : mesh.vertices())
            out << "v " << mesh.point(v)[0] << ' ' << mesh.point(v)[1] << ' ' << mesh.point(v)[2] << '\n';
        for (const auto f : mesh.faces()) {
            if (cut.count(f.idx()))
                continue;
            out << 'f';
            // Face corners in OBJ count from 1, mesh indices from 0.
            for (const auto v : mesh.fv_range(f))
                out << ' ' << v.idx() + 1;
            out << '\n';
        }
    }
    auto data = std::make_shared<Mavix::IO::ModelData>();
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(path.toStdWString(), *data, {}, error)) << error;

    AutoPtr<QvmScene> scene(new QvmScene());
    AutoPtr<QvmModel> model = QvmModel::create(data);
    scene->addSceneItem(model.get(), eSceneItemModel);
    Viewport viewport(64, 48, 0, scene.get());
    std::unique_ptr<IDefectTool> tool(ToolsController::instance().createDefectTool(&viewport));
    DefectDetectionSettings settings;
    settings.skipMask = 0x54;
    ASSERT_TRUE(tool->setDetectionSettings(&settings));
    ASSERT_TRUE(tool->detect(true));
    IDefectManager* manager = scene->defectManager();
    EXPECT_EQ(manager->count(Obj::eDefectTopology, Obj::eDefectAllStates), 1);
    // A lower bound only: two loops that meet at a vertex can be walked as one loop or as two.
    EXPECT_GE(manager->count(Obj::eDefectHole, Obj::eDefectAllStates), 1);

    std::unique_ptr<IFixTool> fix(ToolsController::instance().createFixTool(&viewport));
    fix->setDefects(manager->ids(Obj::eDefectAllTypes, Obj::eDefectAllStates));
    fix->setFillType(eFillSmooth);
    const int32_t status = fix->Execute();
    const std::wstring why = fix->failureText();
    EXPECT_EQ(status, eOpSuccess) << std::string(why.begin(), why.end());
    EXPECT_TRUE(fix->failedDefects().empty());
    EXPECT_EQ(manager->listState(), IDefectManager::eListValid);
    // Covers the holes as well, though their loops changed while the pinch was being parted.
    EXPECT_EQ(manager->count(Obj::eDefectAllTypes, Obj::eDefectAllStates), 0);
    EXPECT_EQ(scene->undoManager()->undoCount(), 1u);
    tool->shutDown();
}
