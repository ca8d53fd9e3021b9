// How long a state change of a running task takes to reach a watcher on the
// main thread while the task manager holds 20 running tasks and has seen
// 1,000 finish. Run by hand, in a Release build.
#include <app_service/service/tasks/ITask.h>
#include <app_service/service/tasks/TaskJob.h>
#include <app_service/service/tasks/TaskManager.h>
#include <app_service/service/tasks/TaskWatcher.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Kvl::Services::TaskJob;

// A task whose work sets its progress each time it is let go, until cancelled.
class SteppingTask : public Kvl::Services::ITask {
public:
    explicit SteppingTask(bool runsUntilCancelled)
        : job([this, runsUntilCancelled](TaskJob& running) {
              while (runsUntilCancelled && !running.isCanceled()) {
                  // The wait is limited to 10 ms so that a cancelled task notices soon even if
                  // nobody releases it.
                  if (go.tryAcquire(1, 10))
                      SetProgressValue(++value);
              }
          })
    {}
    // The work uses go, value and the base class, so it must have ended before any of them is
    // destroyed.
    ~SteppingTask() override { job.CancelAndWait(-1); }

    QFuture<QVariant> GetFuture() const override { return job.Future(); }
    const std::shared_ptr<Kvl::Data::ISceneData> GetSceneData() const override { return {}; }
    QFuture<QVariant> Run() override { return job.Start(); }

    // One permit lets the work take one step.
    QSemaphore go;
    int value = 0;

private:
    mutable TaskJob job;
};

void StateChangeReachesTheWatcher(benchmark::State& state)
{
    Kvl::Services::TaskManager manager;
    // These tasks return at once; the loop below serves events until none is running.
    for (int i = 0; i < 1000; ++i)
        manager.RunTask(QSharedPointer<SteppingTask>::create(false));
    while (manager.GetRunningTaskCount() > 0)
        QCoreApplication::processEvents();
    std::vector<QSharedPointer<SteppingTask>> running;
    std::vector<std::unique_ptr<Kvl::Services::TaskWatcher>> watchers;
    std::atomic<int> heard{0};
    for (int i = 0; i < 20; ++i) {
        running.push_back(QSharedPointer<SteppingTask>::create(true));
        watchers.push_back(std::make_unique<Kvl::Services::TaskWatcher>());
        // Watching and connecting come before RunTask, so no change can be missed.
        watchers.back()->Watch(running.back());
        QObject::connect(watchers.back().get(), &Kvl::Services::TaskWatcher::ProgressValueChanged,
                         [&heard](int) { ++heard; });
        manager.RunTask(running.back());
    }
    // Gives the tasks time to start and wait on their semaphores.
    QThread::msleep(50);
    int round = 0;
    for (auto _ : state) {
        // Takes the tasks in turn, so 2000 iterations step each of the 20 tasks 100 times.
        SteppingTask& task = *running[size_t(round++ % 20)];
        // Read before the release: a change counted earlier than this would leave the loop below
        // waiting for ever.
        const int before = heard;
        QElapsedTimer elapsed;
        elapsed.start();
        task.go.release();
        // Polls without sleeping, so no wake-up delay is added to the latency.
        while (heard == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
    }
    // Ends the work loops, which would otherwise run on until each task is destroyed.
    for (auto& task : running)
        task->GetFuture().cancel();
}

BENCHMARK(StateChangeReachesTheWatcher)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any events are processed.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
