/*
 * Builds small mesh packages on disk and records what asynchronous document operations report, so
 * that tests can block until an outcome arrives. A Recorder hands out handlers that write into one
 * shared state under a mutex, and the test thread waits on that state through a condition
 * variable. OpenLoaded joins the pieces: it opens a path through the service with a fresh Recorder
 * and returns the document once Loaded is the sole outcome. A wait that exceeds kHangGuard ends
 * with false instead of hanging.
 */
#pragma once

#include "../../../common/common_util/TestFolders.h"

#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/DocumentStatus.h>
#include <app_service/service/documents/KvlDocument.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Kvl::Services::DocumentTest {

// Long enough for any real load or write here; only guards against a hang.
constexpr std::chrono::seconds kHangGuard{120};

// A flat grid of 2 * n * n triangles, 10 mm a cell, Z up.
inline std::shared_ptr<Mavix::IO::ModelData> MakeGrid(int n)
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    auto& mesh = data->mesh;
    std::vector<Mavix::IO::QvmTriMesh::VertexHandle> vertices;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            vertices.push_back(mesh.add_vertex(Mavix::IO::QvmTriMesh::Point(10.0f * x, 10.0f * y, 0.0f)));
    // Vertices lie row by row with n + 1 per row: for n = 4, the vertex x = 2, y = 1 is at index 1
    // * 5 + 2 = 7.
    const auto at = [&](int x, int y) { return vertices[size_t(y * (n + 1) + x)]; };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Both triangles of a cell share its diagonal and run counter-clockwise seen from
            // above, so their normals agree. Reversing only one would make them disagree on the
            // direction of the shared edge.
            mesh.add_face(at(x, y), at(x + 1, y), at(x + 1, y + 1));
            mesh.add_face(at(x, y), at(x + 1, y + 1), at(x, y + 1));
        }
    }
    return data;
}

inline bool WritePackage(const QString& path, int gridSize)
{
    // The temporary grid lives until the end of the full expression, so the reference stays valid
    // throughout the write.
    return Mavix::IO::GetMeshIOService()->writePackage(*MakeGrid(gridSize), path.toStdWString(), {})
           == Mavix::IO::eMeshSaved;
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    return Kvl::Utilities::TestSupport::WriteFile(path, bytes);
}

inline QByteArray ReadBytes(const QString& path)
{
    return Kvl::Utilities::TestSupport::ReadFile(path);
}

// Faces of the package at the path; -1 when it does not read.
inline long long PackageFaces(const QString& path)
{
    Mavix::IO::ModelData data;
    if (Mavix::IO::GetMeshIOService()->readPackage(path.toStdWString(), data, {}) != Mavix::IO::eMeshLoaded)
        return -1;
    // Signed, so that -1 stays distinct from a readable package without faces, which gives 0.
    return static_cast<long long>(data.mesh.n_faces());
}

// What the handlers of one operation received, from whichever thread.
class Recorder {
public:
    // The value is meaningful only for progress reports and is 0 in outcomes; final tells the two
    // apart.
    struct Event {
        DocumentStatus status;
        float value;
        bool final;
    };

    DocumentCompletionHandler completion() const
    {
        // Capturing the state rather than this keeps the mutex alive for a handler that is called
        // after the Recorder is gone.
        auto state = m_state;
        return [state](std::shared_ptr<Kvl::Data::KvlDocument> document, DocumentStatus status) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->document = std::move(document);
            state->events.push_back({status, 0.0f, true});
            ++state->completions;
            state->changed.notify_all();
        };
    }

    DocumentProgressHandler progress() const
    {
        auto state = m_state;
        return [state](std::shared_ptr<Kvl::Data::KvlDocument>, DocumentStatus status, float value) {
            {
                // Stored before the hold, so waitForProgress can see the event while the worker is
                // still blocked.
                std::lock_guard<std::mutex> lock(state->mutex);
                state->events.push_back({status, value, false});
            }
            // Lets a test hold an operation in flight.
            std::unique_lock<std::mutex> lock(state->mutex);
            state->changed.notify_all();
            // The mutex is released while waiting, which lets the test thread read events and lift
            // the hold. Without a hold the predicate passes at once.
            state->changed.wait_for(lock, kHangGuard, [&] { return !state->holdProgress; });
        };
    }

    DocumentStatusHandler status() const
    {
        auto state = m_state;
        return [state](DocumentStatus status) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->events.push_back({status, 0.0f, true});
            // Only status handlers note their thread; the other two leave this list alone.
            state->threads.push_back(std::this_thread::get_id());
            ++state->completions;
            state->changed.notify_all();
        };
    }

    // Waits until the operation has reported its outcome (count times).
    bool waitForCompletion(int count = 1) const
    {
        // The count is a running total since construction, so a second operation on the same
        // Recorder needs count 2.
        std::unique_lock<std::mutex> lock(m_state->mutex);
        return m_state->changed.wait_for(lock, kHangGuard, [&] { return m_state->completions >= count; });
    }

    // Progress reports are held (the reporting worker blocks) until released.
    void holdProgress(bool hold) const
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->holdProgress = hold;
        // Without this wake-up a held worker would sleep on until its time limit.
        m_state->changed.notify_all();
    }

    // A progress event stored before the call also satisfies it; outcomes do not.
    bool waitForProgress() const
    {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        return m_state->changed.wait_for(lock, kHangGuard, [&] {
            for (const Event& e : m_state->events)
                if (!e.final)
                    return true;
            return false;
        });
    }

    std::vector<Event> events() const
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->events;
    }

    std::vector<DocumentStatus> finals() const
    {
        std::vector<DocumentStatus> result;
        // events() takes the lock itself, so it must not be held here: the mutex is not recursive.
        for (const Event& e : events())
            if (e.final)
                result.push_back(e.status);
        return result;
    }

    int completions() const
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->completions;
    }

    // Null until a completion handler has delivered a document; a later completion replaces it.
    std::shared_ptr<Kvl::Data::KvlDocument> document() const
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->document;
    }

    std::vector<std::thread::id> threads() const
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->threads;
    }

private:
    // Shared by the Recorder, its copies and its handlers. Everything but the mutex and the
    // condition variable is accessed with the mutex held.
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Event> events;
        std::vector<std::thread::id> threads;
        std::shared_ptr<Kvl::Data::KvlDocument> document;
        int completions = 0;
        bool holdProgress = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Initialises the service once per test program.
inline DocumentService& Service()
{
    // The static runs Initialize on the first call only, but the expectation is checked on each
    // call, so a failed start shows in each test that uses the service.
    static const bool initialized = DocumentService::GetInstance().Initialize();
    EXPECT_TRUE(initialized);
    return DocumentService::GetInstance();
}

// Opens the package and waits for its load; null (with a test failure) when
// it does not load.
inline std::shared_ptr<Kvl::Data::KvlDocument> OpenLoaded(const QString& path)
{
    Recorder recorder;
    if (!Service().openDocument(path, recorder.completion(), recorder.progress())) {
        ADD_FAILURE() << "open refused: " << path.toStdString();
        return nullptr;
    }
    // Exactly one outcome is accepted, so a repeated Loaded fails just as a different status does.
    if (!recorder.waitForCompletion() || recorder.finals() != std::vector<DocumentStatus>{Loaded}) {
        ADD_FAILURE() << "load did not end with Loaded: " << path.toStdString();
        return nullptr;
    }
    return recorder.document();
}

} // namespace Kvl::Services::DocumentTest
