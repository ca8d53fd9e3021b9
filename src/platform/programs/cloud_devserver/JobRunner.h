#pragma once

// Runs photo-to-mesh and scan-to-mesh jobs for real: a bounded pool of
// workers, each running the engine's standard run (its programs, one after the
// other) on a scene's photos in the scene's working folder, with the scene's
// progress taken from the steps' percent lines, or meshing a scan scene's
// project (its scans, or the mesh it holds) with the converter. A finished package is kept with the scene and,
// when the scene names a storage file as its output, written there too.
#include "IJobStorage.h"
#include "PhotoSceneStore.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Kvl::DevServer {

struct JobRunnerOptions {
    QString engineFolder; // where the engine's programs (Z10A1.exe, ...) lie
    int workers = 1;
    int stepTimeout = 3600; // seconds one engine step may take
};

class JobRunner {
public:
    JobRunner(PhotoSceneStore& scenes, IJobStorage& storage, JobRunnerOptions options);
    // Stops the running jobs (they stay "processing" in their records, and the
    // next start marks them failed) and joins the workers.
    ~JobRunner();

    // False with the reason when the engine's programs are not there.
    bool CheckEngine(QString& error) const;
    // Starts the workers and queues the scenes that were waiting at the last stop.
    void Start();
    // Queues a scene that the caller has marked queued.
    void Enqueue(const std::string& sceneId);
    // Takes the scene out of the queue or stops its run, and returns once no
    // worker works on it any longer.
    void Withdraw(const std::string& sceneId);

private:
    void Work();
    void Run(const std::string& sceneId);
    void RunScan(const std::string& sceneId, const PhotoScene& scene, const QString& work);
    // Keeps the package the run left in `work` with the scene, writes it to the
    // scene's output, and marks the scene done.
    void Publish(const std::string& sceneId, const PhotoScene& scene, const QString& work);
    // One engine step; its exit code, or -1 when it could not run, timed out or was withdrawn.
    int RunStep(const std::string& sceneId, size_t index, const QStringList& arguments, QString& output);
    bool IsWithdrawn(const std::string& sceneId);
    void Fail(const std::string& sceneId, int errorId, const QString& reason);

    PhotoSceneStore& m_scenes;
    IJobStorage& m_storage;
    const JobRunnerOptions m_options;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_queue;
    std::set<std::string> m_running;
    std::set<std::string> m_withdrawn;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

} // namespace Kvl::DevServer
