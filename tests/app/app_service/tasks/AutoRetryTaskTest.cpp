/*
 * Runs AutoRetryTask against a delegate with scripted answers and checks how many attempts,
 * retries and pauses a run makes and which outcome it leaves. In the limit and stop cases a
 * recording pause function replaces the wait, so they finish without sleeping and can stop the
 * task at an exact point. The last test keeps the task's own pause and stops it from a second
 * thread. Delegate and recorder are handed over by address, so they must outlive every run that
 * uses them.
 */
#include <app_service/service/tasks/AutoRetryTask.h>
#include <app_service/service/tasks/TaskJob.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

using Kvl::Services::AutoRetryTask;
using Kvl::Services::IAutoRetryTaskDelegate;

namespace {

// Answers the attempts from a script ('f' fails, 's' succeeds; past its end
// every attempt fails) and may act at a given attempt.
class ScriptedStep : public IAutoRetryTaskDelegate {
public:
    explicit ScriptedStep(const char* script) : script(script) {}
    bool Attempt() override
    {
        // Counts before the hook runs, so the hook gets the zero-based index while attempts
        // already includes this one. With "ffs" the indexes 0 and 1 fail, 2 succeeds and attempts
        // ends at 3.
        const int index = attempts++;
        if (onAttempt)
            onAttempt(index);
        return index < int(script.size()) && script[size_t(index)] == 's';
    }
    std::string script;
    int attempts = 0;
    std::function<void(int)> onAttempt;
};

// The injected clock: records each pause instead of waiting.
struct RecordedPauses {
    void InstallOn(AutoRetryTask& task)
    {
        // The lambda holds this object's address, so the recorder must stay in place while the
        // task can still pause.
        task.SetPauseFunction([this](AutoRetryTask& running, int ms) {
            // Recorded before the hook, so a pause that the hook cuts short is counted too.
            pauses.push_back(ms);
            if (onPause)
                onPause(running);
        });
    }
    std::vector<int> pauses;
    std::function<void(AutoRetryTask&)> onPause;
};

} // namespace

TEST(AutoRetryTaskTest, RetriesWithItsPauseUntilSuccessOrTheLimit)
{
    struct Case {
        const char* script;
        int limit;
        bool result;
        int attempts;
        int retries;
        AutoRetryTask::EOutcome outcome;
    };
    // The limit counts retries, not attempts. With limit 3 there are 1 + 3 = 4 attempts: "ffffs"
    // never reaches its success at index 4, while "fffs" succeeds on the last attempt allowed.
    const Case cases[] = {
        {"s", 10, true, 1, 0, AutoRetryTask::EOutcome_Succeeded},
        {"ffs", 10, true, 3, 2, AutoRetryTask::EOutcome_Succeeded},
        {"", 10, false, 11, 10, AutoRetryTask::EOutcome_RetryLimitExceeded},
        {"", 0, false, 1, 0, AutoRetryTask::EOutcome_RetryLimitExceeded},
        {"ffffs", 3, false, 4, 3, AutoRetryTask::EOutcome_RetryLimitExceeded},
        {"fffs", 3, true, 4, 3, AutoRetryTask::EOutcome_Succeeded},
    };
    for (const Case& c : cases) {
        AutoRetryTask task;
        ScriptedStep step(c.script);
        RecordedPauses clock;
        clock.InstallOn(task);
        task.SetDelegate(&step);
        task.SetPause(15000);
        task.SetRetryLimit(c.limit);
        EXPECT_EQ(task.Run(), c.result) << c.script;
        EXPECT_EQ(step.attempts, c.attempts) << c.script;
        EXPECT_EQ(task.RetryCount(), c.retries) << c.script;
        EXPECT_EQ(task.LastOutcome(), c.outcome) << c.script;
        // One pause goes with each retry and none follows the final attempt: "ffs" gives two
        // entries of 15000, limit 0 gives an empty list.
        EXPECT_EQ(clock.pauses, std::vector<int>(size_t(c.retries), 15000)) << c.script;
    }
}

TEST(AutoRetryTaskTest, DefaultsArePauseAHundredAndTenRetries)
{
    AutoRetryTask task;
    EXPECT_EQ(task.PauseMs(), 100);
    EXPECT_EQ(task.RetryLimit(), 10);
    EXPECT_FALSE(task.Run());
    EXPECT_EQ(task.LastOutcome(), AutoRetryTask::EOutcome_NoDelegate);
}

TEST(AutoRetryTaskTest, AStopDuringAPauseEndsTheRunOnceAnnounced)
{
    AutoRetryTask task;
    ScriptedStep step("");
    RecordedPauses clock;
    clock.InstallOn(task);
    clock.onPause = [](AutoRetryTask& running) {
        // Two stops within one pause must still give a single Stop signal.
        running.Stopped();
        running.Stopped();
    };
    QSignalSpy stops(&task, &AutoRetryTask::Stop);
    task.SetDelegate(&step);
    EXPECT_FALSE(task.Run());
    EXPECT_EQ(stops.size(), 1);
    EXPECT_EQ(step.attempts, 1);
    // The retry is already counted when its pause begins, so it stands at 1 although its attempt
    // never came.
    EXPECT_EQ(task.RetryCount(), 1);
    EXPECT_EQ(task.LastOutcome(), AutoRetryTask::EOutcome_Stopped);
}

TEST(AutoRetryTaskTest, AStopDuringAnAttemptLetsItFinishWithoutPausing)
{
    AutoRetryTask task;
    ScriptedStep step("");
    // The script is empty, so the attempt that asks for the stop also fails; without the stop a
    // pause would follow.
    step.onAttempt = [&task](int) { task.Stopped(); };
    RecordedPauses clock;
    clock.InstallOn(task);
    task.SetDelegate(&step);
    EXPECT_FALSE(task.Run());
    EXPECT_EQ(step.attempts, 1);
    EXPECT_TRUE(clock.pauses.empty());
}

TEST(AutoRetryTaskTest, AStopBeforeTheRunIsForgottenButACancelledFutureIsNot)
{
    AutoRetryTask task;
    ScriptedStep step("s");
    task.SetDelegate(&step);
    task.Stopped();
    EXPECT_TRUE(task.Run());

    // The future's cancel came between two states: the next state's run must
    // not start retrying.
    Kvl::Services::TaskJob job([](Kvl::Services::TaskJob&) {});
    QFuture<QVariant> future = job.Future();
    future.cancel();
    task.WatchFuture(future);
    // The first run left the count at 1; from zero, any attempt of the second run shows.
    step.attempts = 0;
    EXPECT_FALSE(task.Run());
    EXPECT_EQ(step.attempts, 0);
    EXPECT_EQ(task.LastOutcome(), AutoRetryTask::EOutcome_Stopped);
}

TEST(AutoRetryTaskTest, TheRealPauseWaitsItsTimeAndEndsOnStopFromAnotherThread)
{
    AutoRetryTask task;
    ScriptedStep step("ffs");
    task.SetDelegate(&step);
    task.SetPause(40);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(task.Run());
    // Two pauses of 40 ms; Qt timers may fire up to 5 % early.
    EXPECT_GE(elapsed.elapsed(), 76);

    ScriptedStep never("");
    task.SetDelegate(&never);
    task.SetPause(0); // only a stop ends the pause
    // Atomic because this thread writes it while the stopper thread reads it.
    std::atomic<bool> runEnded{false};
    // A stop before the run starts is forgotten, so keep asking until it ends.
    std::unique_ptr<QThread> stopper(QThread::create([&task, &runEnded] {
        while (!runEnded) {
            QThread::msleep(20);
            task.Stopped();
        }
    }));
    stopper->start();
    // Restarted so that the bound below covers only the stopped run, not the two timed pauses
    // before it.
    elapsed.restart();
    EXPECT_FALSE(task.Run());
    // Set after Run returns and before the wait: the stopper loops until it sees the flag, and it
    // must end while the task and the flag it refers to still exist.
    runEnded = true;
    stopper->wait();
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_EQ(task.LastOutcome(), AutoRetryTask::EOutcome_Stopped);
}
