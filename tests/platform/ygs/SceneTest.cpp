/*
 * Drives a scene through loading, writing, item handling, observer notification and its coordinate
 * frames. Loads and writes report through callbacks, which a recorder collects while the test
 * waits for the final code. Where a load has to be interrupted, a gated recorder blocks the loader
 * inside its first report, so the order of events does not depend on timing. The fixture writes a
 * small grid package for the loads, and on the way out lets background work and the main queue run
 * dry, so that nothing reaches into the next test.
 */
#include "YgsTestSupport.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <future>

using namespace Mavix::Graphics;
using Hwx::Objects::AutoPtr;
using Mavix::IO::MeshStatus;
using YgsTest::Recorder;

namespace {

constexpr int kTimeoutMs = 30000;

class SceneTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        gridPath = YgsTest::WritePackage(dir, "grid.qvm", YgsTest::MakeGrid(4));
        ASSERT_FALSE(gridPath.empty());
        scene = new QvmScene(); // this test holds the one reference
    }
    void TearDown() override
    {
        // The scene goes first, then the workers are waited for, and the main queue is drained
        // last because finishing work may still have posted to it. The temporary folder outlives
        // these steps, as members are destroyed after TearDown.
        scene.reset();
        EXPECT_TRUE(Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, kTimeoutMs));
        EXPECT_TRUE(Mavix::Core::Testing::drainMainQueue(kTimeoutMs));
    }

    QTemporaryDir dir;
    std::wstring gridPath;
    AutoPtr<QvmScene> scene;
};

// eMeshProgress..., eMeshReadyToShow, eMeshProgress..., then the final code
void ExpectLoadSequence(const std::vector<YgsTest::Report>& reports, MeshStatus final)
{
    // The shortest valid sequence has four reports: progress, ready to show, progress, final code.
    ASSERT_GE(reports.size(), 4u);
    size_t i = 0;
    while (i < reports.size() && reports[i].code == Mavix::IO::eMeshProgress)
        ++i;
    EXPECT_GE(i, 1u);
    // A fatal check, because the next line indexes with i; a list of nothing but progress reports
    // would run past the end.
    ASSERT_LT(i, reports.size());
    EXPECT_EQ(reports[i].code, Mavix::IO::eMeshReadyToShow);
    EXPECT_EQ(reports[i].value, 0.0f);
    // Steps past the ready report and remembers the place, so the check below can demand at least
    // one progress report after it.
    const size_t afterReady = ++i;
    while (i < reports.size() && reports[i].code == Mavix::IO::eMeshProgress)
        ++i;
    EXPECT_GT(i, afterReady);
    // Exactly one report may remain, so nothing can follow the final code.
    ASSERT_EQ(i + 1, reports.size());
    EXPECT_EQ(reports.back().code, final);
}

TEST_F(SceneTest, LoadReportsTheSequenceAndEntersTheModel)
{
    Recorder recorder;
    scene->loadModel(recorder.callback(), gridPath);
    ASSERT_TRUE(recorder.waitForFinal());
    const auto reports = recorder.reports();
    ExpectLoadSequence(reports, Mavix::IO::eMeshLoaded);

    Mavix::Objects::IQVMNode* model = scene->getMainModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(reports.back().modelId, model->getModelId());
    EXPECT_EQ(scene->getModelById(model->getModelId()), model);
    // An id that belongs to no model in the scene gives null.
    EXPECT_EQ(scene->getModelById(model->getModelId() + 1000), nullptr);
    // The grid has 4 x 4 cells of two triangles, which makes 32 faces, and 5 x 5 = 25 vertices.
    EXPECT_EQ(model->getFaceCount(), 32u);
    EXPECT_EQ(model->getVertexCount(), 25u);
    EXPECT_EQ(QFileInfo(QString::fromStdWString(model->getFilePath())).fileName(), "grid.qvm");
    EXPECT_DOUBLE_EQ(model->getBoundingBox().xLength(), 4.0);
    EXPECT_TRUE(scene->isReady());
    // Entering the scene through a load does not count as a change to be saved.
    EXPECT_FALSE(scene->isDirty());
}

// The model enters the scene with its boundary loops: the open grid's one
// border is known from the report that it is ready to show.
TEST_F(SceneTest, ALoadedModelComesWithItsBoundaryLoops)
{
    Recorder recorder;
    // Stays -1 if the ready report never finds a model and becomes -2 if the border information is
    // not initialised, so either failure can be told from a real count.
    std::atomic<int> loopsWhenReady{-1};
    const Mavix::Graphics::SceneCallback record = recorder.callback();
    scene->loadModel(
        [&](QvmScene* loading, int modelId, Mavix::IO::MeshStatus code, float value) {
            if (code == Mavix::IO::eMeshReadyToShow)
                if (auto* model = dynamic_cast<QvmModel*>(loading->getMainModel()))
                    loopsWhenReady = model->borderInfo()->IsInitialized() ? int(model->borderInfo()->holeCount()) : -2;
            // Passed on last: the final report lets the test continue, and it may then leave the
            // scope of the locals this callback refers to.
            record(loading, modelId, code, value);
        },
        gridPath);
    ASSERT_TRUE(recorder.waitForFinal());
    EXPECT_EQ(loopsWhenReady.load(), 1);
    auto* model = dynamic_cast<QvmModel*>(scene->getMainModel());
    ASSERT_NE(model, nullptr);
    // One loop, because the grid is a sheet without holes and its rim is the sole border. The rim
    // has four sides of 4 edges, so 16 entries.
    ASSERT_EQ(model->borderInfo()->loops().size(), 1u);
    EXPECT_EQ(model->borderInfo()->loops().front().size(), 16u); // the 4 x 4 grid's rim
}

TEST_F(SceneTest, WriteReportsProgressThenSavedAndRoundTrips)
{
    Recorder load;
    scene->loadModel(load.callback(), gridPath);
    ASSERT_TRUE(load.waitForFinal());
    // The move serves two checks: it makes the scene dirty, and it gives the written package a
    // placement to be found again.
    scene->getMainModel()->translate(Hwx::float3(1, 2, 3));
    EXPECT_TRUE(scene->isDirty());

    const std::wstring target = QString(dir.filePath("copy.qvm")).toStdWString();
    Recorder write;
    // True says that the write was accepted; its outcome comes through the callback.
    EXPECT_TRUE(scene->writeMainModel(write.callback(), target, nullptr));
    ASSERT_TRUE(write.waitForFinal());
    const auto reports = write.reports();
    ASSERT_GE(reports.size(), 2u);
    // Leaves out the final report. Writing the bound as i + 1 < size also avoids the wrap-around
    // that size() - 1 would have on an empty list.
    for (size_t i = 0; i + 1 < reports.size(); ++i)
        EXPECT_TRUE(reports[i].code == Mavix::IO::eMeshProgress || reports[i].code == Mavix::IO::eMeshWriteProgress);
    EXPECT_EQ(reports.back().code, Mavix::IO::eMeshSaved);
    // A successful save clears the dirty state and makes the target the model's own path.
    EXPECT_FALSE(scene->isDirty());
    EXPECT_EQ(std::wstring(scene->getMainModel()->getFilePath()), target);

    Mavix::IO::ModelData back;
    // Read back through the file service, not the scene, so the check sees what is in the package.
    ASSERT_EQ(Mavix::IO::GetMeshIOService()->readPackage(target, back, {}), Mavix::IO::eMeshLoaded);
    EXPECT_EQ(back.mesh.n_faces(), 32u);
    // Row 1, column 3 holds the y part of the translation, the 2 of (1, 2, 3).
    EXPECT_DOUBLE_EQ(back.transform(1, 3), 2.0); // the placement travels with the package
    EXPECT_EQ(scene->writeMainModelSynchronously(target, nullptr), Mavix::IO::eMeshSaved);
}

TEST_F(SceneTest, RefusedWriteCallsBackOnceWithWriteFailed)
{
    Recorder write;
    // Nothing was loaded, so there is no main model to write.
    EXPECT_FALSE(scene->writeMainModel(write.callback(), QString(dir.filePath("x.qvm")).toStdWString(), nullptr));
    // Read without waiting: the one callback has to have come by the time the refused call
    // returns.
    ASSERT_EQ(write.reports().size(), 1u);
    EXPECT_EQ(write.reports()[0].code, Mavix::IO::eMeshWriteFailed);
    EXPECT_EQ(scene->writeMainModelSynchronously(QString(dir.filePath("x.qvm")).toStdWString(), nullptr),
              Mavix::IO::eMeshWriteFailed);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.qvm")));
}

struct FailingLoad {
    const char* file;
    MeshStatus expected;
};

// SceneTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SceneLoadFailureTest : public SceneTest, public testing::WithParamInterface<FailingLoad> {};

TEST_P(SceneLoadFailureTest, EndsWithTheReadersCodeAndNoModel)
{
    Recorder recorder;
    scene->loadModel(recorder.callback(), QString(KVL_TEST_DATA_DIR "/ygs/%1").arg(GetParam().file).toStdWString());
    ASSERT_TRUE(recorder.waitForFinal());
    // Comparing the whole list also shows that a failing load ends with one final code, not
    // several.
    EXPECT_EQ(recorder.finals(), std::vector<MeshStatus>{GetParam().expected});
    // Id 0 stands for no model in the report of a failed load.
    EXPECT_EQ(recorder.reports().back().modelId, 0);
    EXPECT_EQ(scene->getMainModel(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Packages, SceneLoadFailureTest,
                         testing::Values(FailingLoad{"legacy_v1.qvm", Mavix::IO::eMeshVersionNotSupported},
                                         FailingLoad{"needs_newer_reader.qvm", Mavix::IO::eMeshUpdateRequired},
                                         FailingLoad{"corrupt.qvm", Mavix::IO::eMeshCorrupted},
                                         FailingLoad{"missing.qvm", Mavix::IO::eMeshLoadFailed}));

// A callback that holds the loader at its first report until released, so
// the test acts while the load is certainly running.
class GatedRecorder : public Recorder {
public:
    // Wraps the recorder's callback so that the thread delivering the first report blocks in it
    // until release() is called. Later reports pass straight through.
    SceneCallback gatedCallback()
    {
        SceneCallback inner = callback();
        // The gate is passed before the report is recorded: once the final report
        // is in, the test may return and destroy this recorder.
        return [this, inner](QvmScene* s, int id, MeshStatus code, float value) {
            // exchange returns the previous value, so just one report can see false, even if two
            // came at the same time.
            const bool first = !m_gated.exchange(true);
            inner(s, id, code, value);
            if (first) {
                // Signals before waiting; the other way round, test and loader would wait for each
                // other.
                m_reached.set_value();
                m_release.get_future().wait();
            }
        };
    }
    // May be called once for a recorder, as a promise hands out its future a single time;
    // release() is likewise limited to one call.
    void waitUntilHeld() { m_reached.get_future().wait(); }
    void release() { m_release.set_value(); }

private:
    std::atomic<bool> m_gated{false};
    std::promise<void> m_reached;
    std::promise<void> m_release;
};

TEST_F(SceneTest, UnloadDuringLoadEndsItWithAborted)
{
    GatedRecorder recorder;
    scene->loadModel(recorder.gatedCallback(), gridPath);
    recorder.waitUntilHeld();
    // Has to return while the loader is still blocked in its callback, because the release follows
    // on the next line. An unload that waited for the load to end would hang here.
    scene->unloadAllModels();
    recorder.release();
    ASSERT_TRUE(recorder.waitForFinal());
    EXPECT_EQ(recorder.finals(), std::vector<MeshStatus>{Mavix::IO::eMeshAborted});
    EXPECT_EQ(scene->getMainModel(), nullptr);
}

TEST_F(SceneTest, SecondLoadEndsTheFirstWithAbortedBeforeItStarts)
{
    GatedRecorder first;
    Recorder second;
    scene->loadModel(first.gatedCallback(), gridPath);
    first.waitUntilHeld();
    // The second load is requested while the first is held, so this call too must return without
    // waiting for the first to finish.
    scene->loadModel(second.callback(), gridPath);
    first.release();
    ASSERT_TRUE(first.waitForFinal());
    ASSERT_TRUE(second.waitForFinal());
    EXPECT_EQ(first.finals(), std::vector<MeshStatus>{Mavix::IO::eMeshAborted});
    ExpectLoadSequence(second.reports(), Mavix::IO::eMeshLoaded);
    // The aborted load must not have left a model next to the one from the second load.
    EXPECT_EQ(scene->items(eSceneItemModel).size(), 1u);
}

// Reports its own destruction through a flag. The scene keeps just the pointer, so the flag has to
// outlive it.
class TrackedScene : public QvmScene {
public:
    explicit TrackedScene(bool* destroyed) : m_destroyed(destroyed) {}
    ~TrackedScene() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

TEST(SceneCountingTest, SceneLivesWhileAnyHolderLives)
{
    bool destroyed = false;
    auto* raw = new TrackedScene(&destroyed);
    EXPECT_EQ(raw->RefCount(), 0u); // the creator adds the reference
    // A new object starts with no references, so the first AutoPtr raises the count to 1 and the
    // copy below to 2. The object deletes itself when the last one lets go.
    AutoPtr<QvmScene> document(raw);
    AutoPtr<QvmScene> copy = document;
    EXPECT_EQ(raw->RefCount(), 2u);
    document.reset();
    EXPECT_FALSE(destroyed);
    copy.reset();
    EXPECT_TRUE(destroyed);
}

// Records the protocol calls and the thread each came on.
class RecordingObserver : public SceneModifiedProtocol {
public:
    void modelModified(QvmScene*, Hwx::Graphics::QVMRenderNode*) override { note("modelModified"); }
    void sceneModified(QvmScene*) override { note("sceneModified"); }
    void sceneToBeModified(QvmScene*) override { note("sceneToBeModified"); }
    void sceneUCSChanged(Mavix::Objects::Vector3<float>&, Mavix::Objects::Vector3<float>&,
                         Mavix::Objects::Vector3<float>& newUp, Mavix::Objects::Vector3<float>&) override
    {
        note("sceneUCSChanged");
        lastUp = newUp;
    }
    void note(const char* what)
    {
        // Notes can come from a worker or from the main queue, so the two lists are extended
        // together under one lock and stay in step.
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(what);
        threads.push_back(QThread::currentThread());
    }
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<QThread*> threads;
    Mavix::Objects::Vector3<float> lastUp;
};

TEST_F(SceneTest, BroadcastsInOrderSyncOnTheChangingThreadAsyncOnTheMainQueue)
{
    auto sync = std::make_shared<RecordingObserver>();
    auto async = std::make_shared<RecordingObserver>();
    scene->addObserver(sync, false);
    scene->addObserver(async, true);

    AutoPtr<QvmModel> model = QvmModel::create(YgsTest::MakeGrid(2));
    QThread* worker = nullptr;
    // Runs the block on a worker and returns when it is done, so the thread pointer and the
    // synchronous notes can be read afterwards without waiting.
    ASSERT_TRUE(Mavix::Core::dispatchSync(
        [&] {
            worker = QThread::currentThread();
            scene->addSceneItem(model.get(), eSceneItemModel);
            model->translate(Hwx::float3(1, 0, 0));
        },
        Mavix::Core::eQoSBackground));

    // Adding the item gives the first pair and moving the model the second: an announcement comes
    // before the change, and the matching notice after it.
    const std::vector<std::string> expected = {"sceneToBeModified", "sceneModified", "sceneToBeModified",
                                               "modelModified"};
    EXPECT_EQ(sync->calls, expected);
    for (QThread* t : sync->threads)
        EXPECT_EQ(t, worker);
    // Asynchronous notes wait in the main queue until it is drained, which happens on the test's
    // own thread; that is why the threads are compared with the current one.
    ASSERT_TRUE(Mavix::Core::Testing::drainMainQueue(kTimeoutMs));
    EXPECT_EQ(async->calls, expected);
    for (QThread* t : async->threads)
        EXPECT_EQ(t, QThread::currentThread());

    sync->calls.clear();
    scene->setUCS({0, 1, 0}, {0, 0, 1});
    scene->notifyObservers();
    // setUCS and notifyObservers together give these three calls, with no announcement before
    // them.
    EXPECT_EQ(sync->calls, (std::vector<std::string>{"sceneUCSChanged", "modelModified", "sceneModified"}));
    EXPECT_EQ(sync->lastUp, Mavix::Objects::Vector3<float>(0, 1, 0));
    scene->removeAllObservers();
}

TEST_F(SceneTest, TypeZeroItemBecomesMainOnlyWithoutOne)
{
    AutoPtr<QvmModel> first = QvmModel::create(YgsTest::MakeGrid(2));
    AutoPtr<QvmModel> second = QvmModel::create(YgsTest::MakeGrid(3));
    EXPECT_TRUE(scene->addSceneItem(first.get(), eSceneItemModel));
    // The cast to the interface makes both sides the same pointer type, which EXPECT_EQ compares
    // by address.
    EXPECT_EQ(scene->getMainModel(), static_cast<Mavix::Objects::IQVMNode*>(first.get()));
    EXPECT_TRUE(scene->addSceneItem(second.get(), eSceneItemModel));
    // The second model joins the scene without displacing the main one.
    EXPECT_EQ(scene->getMainModel(), static_cast<Mavix::Objects::IQVMNode*>(first.get()));
    EXPECT_EQ(scene->items(eSceneItemModel).size(), 2u);
    EXPECT_EQ(scene->getModelById(second->getModelId()), static_cast<Mavix::Objects::IQVMNode*>(second.get()));
    EXPECT_FALSE(scene->addSceneItem(second.get(), eSceneItemModel)); // already there
    // One reference is the test's and one the scene's.
    EXPECT_EQ(first->RefCount(), 2u);

    EXPECT_TRUE(scene->removeSceneItem(first.get(), eSceneItemModel));
    // Removing the main model promotes the one that remains, instead of leaving the scene without
    // a main model.
    EXPECT_EQ(scene->getMainModel(), static_cast<Mavix::Objects::IQVMNode*>(second.get()));
    EXPECT_EQ(first->RefCount(), 1u);
    scene->clearScene(eSceneItemModel);
    EXPECT_EQ(scene->getMainModel(), nullptr);
    // Clearing the scene gives back its reference, so the test's own is the last.
    EXPECT_EQ(second->RefCount(), 1u);
}

TEST_F(SceneTest, EmptySceneBoundsAreTheUnitBoxAtTheOrigin)
{
    // Without items there is nothing to measure, so the scene answers with a box of edge length 1
    // around the origin instead of an empty one.
    const Hwx::Objects::SBox3 box = scene->getBounds();
    EXPECT_EQ(box.Min, Hwx::vec3<double>(-0.5, -0.5, -0.5));
    EXPECT_EQ(box.Max, Hwx::vec3<double>(0.5, 0.5, 0.5));
}

TEST_F(SceneTest, WcsToUcsIsARotationAboutTheModelCentreAndRoundTrips)
{
    AutoPtr<QvmModel> model = QvmModel::create(YgsTest::MakeGrid(4)); // centre (2, 2, 0)
    scene->addSceneItem(model.get(), eSceneItemModel);

    // The default frame is the world, moved to the centre.
    const Mavix::Objects::Matrix4<float> plain = scene->getWCSToUCSMatrix();
    // The model's centre (2, 2, 0) has to land on the origin of the frame.
    const auto centre = plain.TransformPoint({2, 2, 0});
    EXPECT_NEAR(centre.length(), 0.0f, 1e-5f);
    // A direction is not affected by the shift, so this looks at the rotation alone, which is none
    // for the default frame.
    const auto xAxis = plain.TransformVector({1, 0, 0});
    EXPECT_NEAR(xAxis.x, 1.0f, 1e-6f);

    // The first argument is the up direction and the second the front, here the world's y and x
    // axes.
    scene->setUCS({0, 1, 0}, {1, 0, 0});
    const Mavix::Objects::Matrix4<float> toUcs = scene->getWCSToUCSMatrix();
    const auto up = toUcs.TransformVector({0, 1, 0});
    EXPECT_NEAR(up.z, 1.0f, 1e-6f); // the UCS up is its z
    const auto front = toUcs.TransformVector({1, 0, 0});
    EXPECT_NEAR(front.y, -1.0f, 1e-6f); // y = -front
    // The point lies off the grid and has three different coordinates, so a swapped axis or a lost
    // shift in the inverse would show.
    const Mavix::Objects::Vector3<float> p(3.5f, -1.0f, 7.0f);
    const auto back = toUcs.inverted().TransformPoint(toUcs.TransformPoint(p));
    EXPECT_NEAR((back - p).length(), 0.0f, 1e-5f);
    EXPECT_DOUBLE_EQ(scene->getBoundsInUCS().LengthByAxis(2), 4.0); // the grid's y extent is the UCS up
}

} // namespace
