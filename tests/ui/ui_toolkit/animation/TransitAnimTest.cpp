/*
 * Tests the animations that lead a photo tile from a previous picture to its own. A tile hands
 * itself to a TransitAnims list, which runs its first animation, and each timer tick paints more
 * of the new picture into the tile's transition picture until the time is used up. Most tests call
 * the tick by hand, so the step count does not depend on the clock. The pictures are plain red
 * (new) and plain blue (old), so one pixel tells which of them is shown. The rest covers ownership
 * and what happens when a tile or an animation is deleted in mid-run.
 */
#include <ui_toolkit/animation/ATransitAnim.h>
#include <ui_toolkit/animation/LeftTopAnim.h>
#include <ui_toolkit/animation/TransitAnims.h>
#include <ui_toolkit/photo/GraphicsPhotoItem.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <climits>
#include <memory>

using namespace Kvl::UiToolkit;

namespace {

constexpr int TileSide = 20;

// A 20 x 20 tile whose own picture is red, loaded from memory.
std::unique_ptr<GraphicsPhotoItem> MakeRedTile()
{
    auto tile = std::make_unique<GraphicsPhotoItem>();
    // Ignores the address and the size it is asked for, so no file is needed and the address set
    // below is just a label.
    tile->SetImageLoader([](const QString&, const QSize&) {
        QImage image(TileSide, TileSide, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    });
    tile->resize(TileSide, TileSide);
    tile->SetImageUrl(QStringLiteral("memory"));
    // Attached before loading starts. The signal arrives while wait() runs the event loop, for at
    // most 2 seconds.
    QSignalSpy loaded(tile.get(), &GraphicsPhotoItem::ImageLoaded);
    tile->ShowImage();
    EXPECT_TRUE(loaded.wait(2000));
    return tile;
}

QPixmap BluePicture()
{
    QPixmap picture(TileSide, TileSide);
    picture.fill(Qt::blue);
    return picture;
}

// Steps a transition by hand until it ends; the number of painted steps.
int StepToTheEnd(ATransitAnim& anim)
{
    QSignalSpy updates(&anim, &ATransitAnim::TransitUpdate);
    QSignalSpy ended(&anim, &ATransitAnim::TransitAnimationEnd);
    // The limit turns an animation that never ends into a failed check below instead of a hang.
    // The tick that ends the transition paints nothing and is not in the returned count.
    for (int tick = 0; tick < 100000 && ended.isEmpty(); ++tick) {
        anim.OnTimerTimeOut();
    }
    EXPECT_EQ(ended.count(), 1);
    return updates.count();
}

// A red tile in transition from a blue picture, run by one animation.
template<class Anim = ATransitAnim>
struct Transit {
    explicit Transit(int durationMs)
    {
        // The list takes ownership here, so the raw pointer below must not be deleted.
        anims.AddAnim(anim);
        tile->TransitAnim(&anims, &previous, durationMs);
    }

    // Members are destroyed in reverse order: the list goes first and deletes its animation while
    // the picture and the tile still exist.
    const std::unique_ptr<GraphicsPhotoItem> tile = MakeRedTile();
    QPixmap previous = BluePicture();
    TransitAnims anims;
    Anim* const anim = new Anim;
};

// The expected interval is the duration divided by the steps, in whole milliseconds and at least
// 1. Steps are painted from 0 up to and including the duration, so 400 ms in steps of 10 gives 41.
struct StepCase {
    int durationMs;
    int steps;
    int interval;
    int paintedSteps;
};

class TransitStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(TransitStepTest, RunsAFiniteNumberOfSteps)
{
    const auto tile = MakeRedTile();
    QPixmap previous = BluePicture();
    ATransitAnim anim;
    anim.SetSteps(GetParam().steps);
    ASSERT_TRUE(anim.Run(&previous, tile.get(), GetParam().durationMs));
    EXPECT_EQ(anim.StepInterval(), GetParam().interval);
    // No event loop runs in this test, so the animation's own timer cannot add ticks to those made
    // by hand. In the INT_MAX case the step after the last painted one lies beyond the int range,
    // and the run still has to end there.
    EXPECT_EQ(StepToTheEnd(anim), GetParam().paintedSteps);
    EXPECT_FALSE(anim.IsRunning());
    EXPECT_FALSE(tile->TransitionRunning());
}

// 700 ms paints at 0, 17, ..., 697 and ends when elapsed is 714. Durations
// shorter than the step count get a 1 ms step instead of a 0 ms one that never
// ends.
INSTANTIATE_TEST_SUITE_P(Cases, TransitStepTest,
                         ::testing::Values(StepCase{700, 40, 17, 42}, StepCase{400, 40, 10, 41},
                                           StepCase{39, 40, 1, 40}, StepCase{1, 40, 1, 2}, StepCase{100, 1, 100, 2},
                                           StepCase{INT_MAX, 40, INT_MAX / 40, 41}));

// The pair holds the duration first and the number of steps second. Zero or less in either place
// leaves nothing to animate.
class TransitNoTimeTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TransitNoTimeTest, EndsAtOnce)
{
    const auto tile = MakeRedTile();
    QPixmap previous = BluePicture();
    TransitAnims anims;
    auto* anim = new ATransitAnim;
    anim->SetSteps(GetParam().second);
    anims.AddAnim(anim);
    // Attached before the transition starts, because the end is signalled during that call.
    QSignalSpy ended(anim, &ATransitAnim::TransitAnimationEnd);
    tile->TransitAnim(&anims, &previous, GetParam().first);
    EXPECT_FALSE(anim->IsRunning());
    EXPECT_FALSE(tile->TransitionRunning());
    EXPECT_EQ(ended.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransitNoTimeTest,
                         ::testing::Values(std::make_pair(0, 40), std::make_pair(-5, 40), std::make_pair(100, 0),
                                           std::make_pair(100, -3)));

TEST(ATransitAnim, EndsOnItsOwnTimerForAShortDuration)
{
    const Transit<> transit(20);
    ASSERT_TRUE(transit.tile->TransitionRunning());
    // Waits up to 200 times 10 ms, far longer than the 20 ms needed. qWait runs the event loop,
    // which lets the timer fire.
    for (int wait = 0; wait < 200 && transit.tile->TransitionRunning(); ++wait) {
        QTest::qWait(10);
    }
    EXPECT_FALSE(transit.tile->TransitionRunning());
}

TEST(ATransitAnim, WithoutAPictureEndsTheItemsTransition)
{
    Transit<> transit(400);
    ASSERT_TRUE(transit.tile->TransitionRunning());
    // A second animation, not the one running the tile. Its failed run must still end the
    // transition that the first one started.
    ATransitAnim other;
    EXPECT_FALSE(other.Run(nullptr, transit.tile.get(), 400));
    EXPECT_FALSE(transit.tile->TransitionRunning());
    EXPECT_FALSE(other.Run(&transit.previous, nullptr, 400));
}

TEST(ATransitAnim, PaintsTheNewPictureIntoTheTransitionPicture)
{
    const Transit<> transit(400);
    EXPECT_EQ(transit.tile->TransitionPicture()->toImage().pixelColor(15, 15), QColor(Qt::blue));
    // The first tick belongs to time 0, and the plain animation already uncovers the whole tile in
    // it.
    transit.anim->OnTimerTimeOut();
    EXPECT_EQ(transit.tile->TransitionPicture()->toImage().pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(transit.anim->Mask(), QRegion(0, 0, TileSide, TileSide));
}

TEST(LeftTopAnim, RevealsFromTheTopLeftCorner)
{
    const Transit<LeftTopAnim> transit(400);
    for (int tick = 0; tick < 20; ++tick) {
        transit.anim->OnTimerTimeOut();
    }
    // Half the time: the upper-left quarter is new.
    EXPECT_EQ(transit.anim->Mask(), QRegion(0, 0, TileSide / 2, TileSide / 2));
    const QImage picture = transit.tile->TransitionPicture()->toImage();
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(15, 15), QColor(Qt::blue));
    // This point is right of the uncovered 10 x 10 square but at its height, which tells a growing
    // corner from a strip across the full width.
    EXPECT_EQ(picture.pixelColor(15, 5), QColor(Qt::blue));
    StepToTheEnd(*transit.anim);
    EXPECT_FALSE(transit.tile->TransitionRunning());
}

TEST(ATransitAnim, ANewRunForAnotherItemEndsTheFirstItemsTransition)
{
    const auto first = MakeRedTile();
    const auto second = MakeRedTile();
    QPixmap previous = BluePicture();
    TransitAnims anims;
    anims.AddAnim(new ATransitAnim);
    first->TransitAnim(&anims, &previous, 400);
    // Both tiles share the one animation in the list. Taking it for the second tile must release
    // the first, or that tile would stay in transition for good.
    second->TransitAnim(&anims, &previous, 400);
    EXPECT_FALSE(first->TransitionRunning());
    EXPECT_TRUE(second->TransitionRunning());
}

TEST(ATransitAnim, SurvivesItsItemBeingDeleted)
{
    auto tile = MakeRedTile();
    QPixmap previous = BluePicture();
    ATransitAnim anim;
    ASSERT_TRUE(anim.Run(&previous, tile.get(), 400));
    tile.reset();
    // Attached after the tile is gone, so the one signal counted comes from the next tick, where
    // the animation notices the loss.
    QSignalSpy ended(&anim, &ATransitAnim::TransitAnimationEnd);
    anim.OnTimerTimeOut();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(anim.IsRunning());
}

TEST(ATransitAnim, DeletedMidRunEndsTheItemsTransition)
{
    const auto tile = MakeRedTile();
    QPixmap previous = BluePicture();
    {
        TransitAnims anims;
        anims.AddAnim(new ATransitAnim);
        tile->TransitAnim(&anims, &previous, 400);
        ASSERT_TRUE(tile->TransitionRunning());
    }
    // The list has left its scope and deleted the running animation, while the tile lives on and
    // must not wait for further ticks.
    EXPECT_FALSE(tile->TransitionRunning());
}

TEST(TransitAnims, RunsOnlyTheFirstAndHoldsEachOnce)
{
    const auto tile = MakeRedTile();
    QPixmap previous = BluePicture();
    TransitAnims empty;
    EXPECT_FALSE(empty.Run(&previous, tile.get(), 400));
    EXPECT_FALSE(tile->TransitionRunning());

    TransitAnims anims;
    auto* first = new ATransitAnim;
    auto* second = new LeftTopAnim;
    anims.AddAnim(first);
    anims.AddAnim(second);
    // A repeated animation and a null one are not taken in, so four calls give a count of 2.
    anims.AddAnim(first);
    anims.AddAnim(nullptr);
    EXPECT_EQ(anims.Count(), 2);
    EXPECT_TRUE(anims.Run(&previous, tile.get(), 400));
    EXPECT_TRUE(first->IsRunning());
    EXPECT_FALSE(second->IsRunning());
}

TEST(TransitAnims, DeletesWhatItOwnsExactlyOnce)
{
    QPointer<ATransitAnim> kept;
    QPointer<ATransitAnim> deletedElsewhere;
    {
        TransitAnims anims;
        kept = new ATransitAnim;
        deletedElsewhere = new LeftTopAnim;
        anims.AddAnim(kept);
        anims.AddAnim(deletedElsewhere);
        // Deleted behind the list's back. The list must drop the entry, or its destructor would
        // delete the same object again.
        delete deletedElsewhere.data();
        EXPECT_EQ(anims.Count(), 1);
    }
    EXPECT_TRUE(kept.isNull());
}

} // namespace
