/*
 * Checks when a mesh view tells its observers of a scene swap, and when it stays silent.
 * SceneChangeListener stores the two scenes it is handed together with the one the view shows at
 * that moment, which tells a call before the swap from one after it. Observers are registered as
 * shared pointers that do not keep them alive, so a test must hold its listener for as long as it
 * expects calls.
 */
#include "../support/CommandTestSupport.h"

#include <ui_toolkit/meshview/MeshViewSceneChangeProtocol.h>

#include <gtest/gtest.h>

#include <QObject>

#include <memory>

namespace Kvl::UiToolkit::Testing {
namespace {

using ScenePtr = Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>;

// Writes down which scenes it was told of and what the view showed then.
class SceneChangeListener : public MeshViewSceneChangeProtocol {
public:
    explicit SceneChangeListener(MeshView* view) : m_view(view) {}

    void sceneWillChange(ScenePtr oldScene, ScenePtr newScene) override
    {
        ++calls;
        ++*tally;
        // Raw pointers kept for comparison only; they hold no reference, so the test has to keep
        // the scenes alive.
        told = {oldScene.get(), newScene.get()};
        shownThen = m_view->getScene3D();
    }

    int calls = 0;
    // Outlives the listener, so a call after its end would still be counted.
    std::shared_ptr<int> tally = std::make_shared<int>(0);
    std::pair<Mavix::Graphics::QvmScene*, Mavix::Graphics::QvmScene*> told{nullptr, nullptr};
    Mavix::Graphics::QvmScene* shownThen = nullptr;

private:
    MeshView* m_view;
};

struct DeliveryCase {
    const char* name;
    bool async;
};

class SceneChangeDeliveryTest : public ::testing::TestWithParam<DeliveryCase> {};

// Synchronous observers hear of the swap while the old scene is still shown;
// asynchronous ones after it, from the main queue.
TEST_P(SceneChangeDeliveryTest, SynchronousObserversSeeTheOldSceneAsynchronousOnesTheNew)
{
    ControllerFixture fixture;
    // Held so that the old scene outlives the swap and its address stays unique for the comparison
    // below.
    const ScenePtr oldScene(fixture.view->getScene3D());
    const ScenePtr newScene(new Mavix::Graphics::QvmScene());
    auto listener = std::make_shared<SceneChangeListener>(fixture.view);
    fixture.view->addObserver(listener, GetParam().async);

    fixture.view->setScene3D(newScene.get());
    // Checked before the queue runs: the synchronous call has already happened, the asynchronous
    // one is still waiting.
    EXPECT_EQ(listener->calls, GetParam().async ? 0 : 1);
    settle();

    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(listener->told.first, oldScene.get());
    EXPECT_EQ(listener->told.second, newScene.get());
    EXPECT_EQ(listener->shownThen, GetParam().async ? newScene.get() : oldScene.get());
}

INSTANTIATE_TEST_SUITE_P(Delivery, SceneChangeDeliveryTest,
                         ::testing::Values(DeliveryCase{"Synchronous", false}, DeliveryCase{"Asynchronous", true}),
                         [](const ::testing::TestParamInfo<DeliveryCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SceneChangeProtocolTest, TheSceneAlreadyShownBroadcastsNothing)
{
    ControllerFixture fixture;
    auto listener = std::make_shared<SceneChangeListener>(fixture.view);
    fixture.view->addObserver(listener, false);

    fixture.view->setScene3D(fixture.view->getScene3D());
    settle();
    EXPECT_EQ(listener->calls, 0);
}

TEST(SceneChangeProtocolTest, AnAsynchronousObserverGoneBeforeTheQueuedCallIsNotCalled)
{
    ControllerFixture fixture;
    auto listener = std::make_shared<SceneChangeListener>(fixture.view);
    // Copied while the listener exists, because the count is read after its end.
    const std::shared_ptr<int> tally = listener->tally;
    fixture.view->addObserver(listener, true);

    fixture.view->setScene3D(nullptr);
    // Drops the last strong reference between queueing and delivery; the pending call must find
    // the listener gone and skip it.
    listener.reset();
    settle();
    EXPECT_EQ(*tally, 0);
}

TEST(SceneChangeProtocolTest, APlainObserverMustBeAQObject)
{
    ControllerFixture fixture;
    // This listener has no QObject base, so the overload for raw pointers throws instead of
    // registering it.
    SceneChangeListener listener(fixture.view);
    EXPECT_THROW(fixture.view->addObserver(&listener), std::invalid_argument);
}

} // namespace
} // namespace Kvl::UiToolkit::Testing
