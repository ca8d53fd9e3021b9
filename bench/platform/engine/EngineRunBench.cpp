// The standard run at 25, 50 and 100 photos of the thin-parts object (the
// end-to-end test's), 4000 × 3000 unless told. Per count: each step's time
// and peak memory (the resident peak of the step and of every program it
// waited for, from wait4), the total and the time per photo. At the end the
// targets: the largest run within 15 minutes, no step above 8 GiB, and the
// time growing no faster than the photo count (each photo is matched against
// a bounded number of neighbours), as the ratio of time growth to photo-count
// growth between the smallest and the largest count, per step and in all.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" kvl_engine_run_bench [width height] [counts...]

#include "EngineChainSteps.h"
#include "EngineTestSupport.h"
#include "PhotoSetFixture.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace Kvl::Engine::Test;

// Photos on the ring against those above it, as the end-to-end test has them.
constexpr double kRingShare = 0.75;
constexpr double kMostSeconds = 15 * 60;           // the standard run of 100 photos
constexpr double kMostPeakBytes = 8.0 * (1 << 30); // any step, with what it starts
constexpr int kTargetPhotos = 100;
// Time may grow this much faster than the photo count before the growth counts as worse than linear.
constexpr double kMostGrowthRatio = 1.25;
// A step running this long is stopped: the bench must end on a shared machine.
constexpr double kStepLimitSeconds = 45 * 60;

struct StepFigures {
    std::string program;
    double seconds = 0;
    double peakBytes = 0;
    int exitCode = -1;
};

struct CountFigures {
    int count = 0;
    double seconds = 0;
    std::vector<StepFigures> steps;
    bool complete = false;
};

std::vector<CountFigures>& Results()
{
    static std::vector<CountFigures> results;
    return results;
}

int g_width = 4000, g_height = 3000;

// The steps are started by a launcher forked before anything is loaded: a
// process's resident peak starts from that of the process it was started
// from, and the bench holds the rendered photos.
class Launcher {
public:
    // Forks the launcher; call before the photos are made.
    static void Start()
    {
        int requests[2], replies[2];
        if (pipe(requests) != 0 || pipe(replies) != 0)
            return;
        const pid_t pid = fork();
        if (pid == 0) {
            close(requests[1]);
            close(replies[0]);
            Serve(requests[0], replies[1]);
            _exit(0);
        }
        close(requests[0]);
        close(replies[1]);
        if (pid > 0)
            s_requests = requests[1], s_replies = replies[0];
    }

    // Runs the program with its output appended to `log`, waiting with wait4
    // so that its resident peak, and that of every child it waited for, is known.
    static StepFigures Run(const QString& program, const QStringList& arguments, const QString& folder,
                           const QString& log)
    {
        StepFigures figures;
        figures.program = QFileInfo(program).fileName().toStdString();
        std::string request = folder.toStdString() + '\0' + log.toStdString() + '\0' + program.toStdString() + '\0';
        for (const QString& argument : arguments)
            request += argument.toStdString() + '\0';
        const uint32_t size = uint32_t(request.size());
        Reply reply{};
        if (s_requests < 0 || !WriteAll(s_requests, &size, sizeof size)
            || !WriteAll(s_requests, request.data(), request.size()) || !ReadAll(s_replies, &reply, sizeof reply))
            return figures;
        figures.exitCode = reply.exitCode;
        figures.seconds = reply.seconds;
        figures.peakBytes = double(reply.peakKiB) * 1024.0;
        return figures;
    }

private:
    struct Reply {
        int exitCode;
        long long peakKiB;
        double seconds;
    };

    static bool WriteAll(int fd, const void* data, size_t size)
    {
        const char* at = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t written = write(fd, at, size);
            if (written <= 0 && errno != EINTR)
                return false;
            if (written > 0)
                at += written, size -= size_t(written);
        }
        return true;
    }
    static bool ReadAll(int fd, void* data, size_t size)
    {
        char* at = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t got = read(fd, at, size);
            if (got <= 0 && errno != EINTR)
                return false;
            if (got > 0)
                at += got, size -= size_t(got);
        }
        return true;
    }

    static void Serve(int requests, int replies)
    {
        uint32_t size = 0;
        while (ReadAll(requests, &size, sizeof size)) {
            std::string request(size, '\0');
            if (!ReadAll(requests, request.data(), size))
                return;
            std::vector<std::string> words;
            for (size_t at = 0; at < request.size();) {
                const size_t end = request.find('\0', at);
                words.push_back(request.substr(at, end - at));
                at = end + 1;
            }
            const Reply reply = Spawn(words);
            if (!WriteAll(replies, &reply, sizeof reply))
                return;
        }
    }

    // words: folder, log, program, arguments...
    static Reply Spawn(std::vector<std::string>& words)
    {
        Reply reply{-1, 0, 0};
        if (words.size() < 3 || chdir(words[0].c_str()) != 0)
            return reply;
        std::vector<char*> argv;
        for (size_t i = 2; i < words.size(); ++i)
            argv.push_back(words[i].data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, words[1].c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return reply;
        const auto start = std::chrono::steady_clock::now();
        const auto seconds = [&start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        int status = 0;
        rusage usage{};
        for (;;) {
            const pid_t done = wait4(pid, &status, WNOHANG, &usage);
            if (done == pid || (done < 0 && errno != EINTR))
                break;
            if (seconds() > kStepLimitSeconds) {
                kill(pid, SIGTERM);
                wait4(pid, &status, 0, &usage);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        reply.seconds = seconds();
        reply.peakKiB = usage.ru_maxrss; // Linux gives KiB
        reply.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return reply;
    }

    static inline int s_requests = -1, s_replies = -1;
};

QStringList Filled(const QString& pattern, const QString& folder)
{
    return ChainStepArguments(pattern, QDir::toNativeSeparators(folder));
}

// The standard run as the application starts it, the simplification retried
// on the coarser levels while it exits 3.
CountFigures RunCount(int count)
{
    CountFigures result;
    result.count = count;
    PhotoLayout layout;
    layout.ring = int(count * kRingShare);
    layout.top = count - layout.ring;
    layout.width = g_width;
    layout.height = g_height;
    const PhotoSet photos(EPhotoObject::eThinParts, layout);
    QTemporaryDir work;
    // Kept on request, so that one step can be run again on the same photos.
    if (qEnvironmentVariableIsSet("KVL_BENCH_KEEP_WORK")) {
        work.setAutoRemove(false);
        std::printf("work folder kept: %s\n", qPrintable(work.path()));
    }
    QString reason;
    QElapsedTimer clock;
    clock.start();
    if (!photos.Render(work.path(), reason)) {
        std::fprintf(stderr, "cannot render the photos: %s\n", qPrintable(reason));
        return result;
    }
    std::printf("%d photos of %d x %d rendered in %.1f s\n", count, g_width, g_height, clock.elapsed() / 1000.0);
    QFile list(work.filePath("images.txt"));
    if (!list.open(QIODevice::WriteOnly))
        return result;
    for (size_t i = 0; i < photos.Cameras().size(); ++i)
        list.write((work.filePath(PhotoSet::PhotoName(i)) + "\n").toUtf8());
    list.close();
    const QString log = work.filePath("run.log");
    for (const EngineStep& step : StandardSteps()) {
        StepFigures figures =
            Launcher::Run(EngineProgram(step.program), Filled(step.pattern, work.path()), work.path(), log);
        for (int level = 1; figures.exitCode == 3 && QString(step.program) == "Z10A8.exe" && level <= 3; ++level) {
            QString retry = step.pattern;
            retry.replace(QRegularExpression("refined_\\d"), QString("refined_%1").arg(level));
            const StepFigures again =
                Launcher::Run(EngineProgram(step.program), Filled(retry, work.path()), work.path(), log);
            figures.seconds += again.seconds;
            figures.peakBytes = std::max(figures.peakBytes, again.peakBytes);
            figures.exitCode = again.exitCode;
        }
        std::printf("  %s: exit %d in %.1f s, peak %.2f GiB\n", step.program, figures.exitCode, figures.seconds,
                    figures.peakBytes / double(1 << 30));
        std::fflush(stdout);
        result.seconds += figures.seconds;
        result.steps.push_back(figures);
        if (figures.exitCode != 0) {
            QFile output(log);
            if (output.open(QIODevice::ReadOnly))
                std::fprintf(stderr, "%s\n", output.readAll().right(4000).constData());
            return result;
        }
    }
    result.complete = true;
    return result;
}

void BM_StandardRun(benchmark::State& state)
{
    for (auto _ : state) {
        const CountFigures figures = RunCount(int(state.range(0)));
        state.SetIterationTime(figures.seconds);
        Results().push_back(figures);
        if (!figures.complete) {
            state.SkipWithError("a step failed");
            return;
        }
        double peak = 0;
        for (const StepFigures& step : figures.steps)
            peak = std::max(peak, step.peakBytes);
        state.counters["s_per_photo"] = figures.seconds / figures.count;
        state.counters["peak_GiB"] = peak / double(1 << 30);
    }
}

const char* Verdict(bool holds)
{
    return holds ? "holds" : "does not hold";
}

void PrintTargets()
{
    std::vector<CountFigures> done;
    for (const CountFigures& figures : Results())
        if (figures.complete)
            done.push_back(figures);
    if (done.empty()) {
        std::printf("no run finished: no target can be judged\n");
        return;
    }
    std::sort(done.begin(), done.end(), [](auto& a, auto& b) { return a.count < b.count; });
    std::printf("\nphotos  total s  s per photo  peak GiB (step)\n");
    for (const CountFigures& figures : done) {
        const auto peak = std::max_element(figures.steps.begin(), figures.steps.end(),
                                           [](auto& a, auto& b) { return a.peakBytes < b.peakBytes; });
        std::printf("%6d  %7.1f  %11.2f  %8.2f (%s)\n", figures.count, figures.seconds, figures.seconds / figures.count,
                    peak->peakBytes / double(1 << 30), peak->program.c_str());
    }
    const CountFigures& largest = done.back();
    double peak = 0;
    for (const CountFigures& figures : done)
        for (const StepFigures& step : figures.steps)
            peak = std::max(peak, step.peakBytes);
    // Short of the target count, the time is carried over at the growth the
    // two largest runs show (linearly after a single run).
    double exponent = 1;
    if (done.size() >= 2) {
        const CountFigures& previous = done[done.size() - 2];
        exponent = std::max(1.0, std::log(largest.seconds / previous.seconds)
                                     / std::log(double(largest.count) / previous.count));
    }
    const bool measured = largest.count == kTargetPhotos;
    const double projected =
        measured ? largest.seconds : largest.seconds * std::pow(double(kTargetPhotos) / largest.count, exponent);
    std::printf("standard run of %d photos <= %.0f s: %s (%.1f s%s)\n", kTargetPhotos, kMostSeconds,
                Verdict(projected <= kMostSeconds), projected,
                measured ? ""
                         : qPrintable(QString(", projected from %1 photos as the count to the power %2")
                                          .arg(largest.count)
                                          .arg(exponent, 0, 'f', 2)));
    std::printf("peak memory <= %.0f GiB: %s (%.2f GiB)\n", kMostPeakBytes / double(1 << 30),
                Verdict(peak <= kMostPeakBytes), peak / double(1 << 30));
    if (done.size() < 2)
        return;
    const CountFigures& smallest = done.front();
    const double countGrowth = double(largest.count) / smallest.count;
    const double ratio = (largest.seconds / smallest.seconds) / countGrowth;
    std::printf("time growth / photo-count growth, %d to %d photos, <= %.2f: %s (%.2f)\n", smallest.count,
                largest.count, kMostGrowthRatio, Verdict(ratio <= kMostGrowthRatio), ratio);
    for (size_t i = 0; i < smallest.steps.size() && i < largest.steps.size(); ++i)
        std::printf("  %s: %.1f s -> %.1f s, ratio %.2f; peak %.2f -> %.2f GiB\n", smallest.steps[i].program.c_str(),
                    smallest.steps[i].seconds, largest.steps[i].seconds,
                    (largest.steps[i].seconds / std::max(smallest.steps[i].seconds, 1e-3)) / countGrowth,
                    smallest.steps[i].peakBytes / double(1 << 30), largest.steps[i].peakBytes / double(1 << 30));
}

} // namespace

int main(int argc, char* argv[])
{
    Launcher::Start();
    benchmark::Initialize(&argc, argv);
    QGuiApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    if (arguments.size() >= 2 && arguments[0].toInt() > 0 && arguments[1].toInt() > 0) {
        g_width = arguments.takeFirst().toInt();
        g_height = arguments.takeFirst().toInt();
    }
    std::vector<int> counts;
    for (const QString& argument : arguments)
        if (argument.toInt() >= 3)
            counts.push_back(argument.toInt());
    if (counts.empty())
        counts = {25, 50, 100};
    for (int count : counts)
        benchmark::RegisterBenchmark(QString("BM_StandardRun/%1").arg(count).toUtf8().constData(), BM_StandardRun)
            ->Arg(count)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    PrintTargets();
    benchmark::Shutdown();
    return 0;
}
