#include <common_util/Timer.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimer>

#include <thread>

namespace Kvl::Utilities {
namespace {

// Something with signals to listen to.
class Emitter : public QObject {
    Q_OBJECT
public:
    void EmitFirst() { Q_EMIT First(); }
    void EmitSecond() { Q_EMIT Second(); }
Q_SIGNALS:
    void First();
    void Second();
};

// Runs action from the event loop that Pause processes.
template<class Action>
void Later(Action action)
{
    QTimer::singleShot(0, action);
}

TEST(TimerTest, PauseEndsOnTimeout)
{
    Timer timer;
    timer.SetTimeout(20);
    bool eventsProcessed = false;
    Later([&] { eventsProcessed = true; });
    EXPECT_TRUE(timer.Pause());
    EXPECT_TRUE(eventsProcessed);
}

// Without a timeout only a listed signal can end these pauses, so returning at
// all proves the signal did.
TEST(TimerTest, PauseEndsOnAListedSignal)
{
    Timer timer;
    Emitter emitter;
    ASSERT_TRUE(timer.AddSignalList(&emitter, SIGNAL(First())));
    bool emitted = false;
    Later([&] {
        emitted = true;
        emitter.EmitFirst();
    });
    EXPECT_TRUE(timer.Pause());
    EXPECT_TRUE(emitted);
}

TEST(TimerTest, AddSignalListReplacesTheSendersEarlierSignal)
{
    Timer timer;
    Emitter emitter;
    ASSERT_TRUE(timer.AddSignalList(&emitter, SIGNAL(First())));
    ASSERT_TRUE(timer.AddSignalList(&emitter, SIGNAL(Second())));
    bool secondEmitted = false;
    Later([&] {
        emitter.EmitFirst(); // no longer listed: must not end the pause
        Later([&] {
            secondEmitted = true;
            emitter.EmitSecond();
        });
    });
    EXPECT_TRUE(timer.Pause());
    EXPECT_TRUE(secondEmitted);
}

TEST(TimerTest, AddSignalListRefusesAnUnknownSignalAndKeepsTheEarlierOne)
{
    Timer timer;
    Emitter emitter;
    ASSERT_TRUE(timer.AddSignalList(&emitter, SIGNAL(First())));
    EXPECT_FALSE(timer.AddSignalList(&emitter, SIGNAL(NoSuchSignal())));
    EXPECT_FALSE(timer.AddSignalList(nullptr, SIGNAL(First())));
    Later([&] { emitter.EmitFirst(); });
    EXPECT_TRUE(timer.Pause());
}

// A trigger pending before Pause ends it at once, before any event is
// processed; after Reset nothing is pending or listed.
TEST(TimerTest, ResetDropsListedSignalsAndThePendingTrigger)
{
    Timer timer;
    Emitter emitter;
    ASSERT_TRUE(timer.AddSignalList(&emitter, SIGNAL(First())));
    emitter.EmitFirst();
    bool eventsProcessed = false;
    Later([&] { eventsProcessed = true; });
    EXPECT_TRUE(timer.Pause());
    EXPECT_FALSE(eventsProcessed);

    timer.Reset();
    emitter.EmitFirst(); // no longer listed
    timer.SetTimeout(10);
    EXPECT_TRUE(timer.Pause());
    EXPECT_TRUE(eventsProcessed);
}

TEST(TimerTest, PauseRefusesNestedAndForeignThreadCalls)
{
    Timer timer;
    bool nestedResult = true;
    Later([&] {
        nestedResult = timer.Pause();
        timer.OnSignalTriggered();
    });
    EXPECT_TRUE(timer.Pause());
    EXPECT_FALSE(nestedResult);

    bool foreignResult = true;
    std::thread worker([&] { foreignResult = timer.Pause(); });
    worker.join();
    EXPECT_FALSE(foreignResult);
}

TEST(TimerTest, GetUtcTimestampIsSecondsSinceTheEpoch)
{
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const qint64 stamp = Timer::GetUtcTimestamp();
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

} // namespace
} // namespace Kvl::Utilities

#include "TimerTest.moc"
