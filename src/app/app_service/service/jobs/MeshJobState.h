#pragma once

#include "kvl_app_service_export.h"

#include <QString>

#include <atomic>

namespace Kvl::Services {

// Where one mesh job stands, written once for every road a job takes (a new
// cloud job, one restored after a restart or taken up from the service, the
// download of its mesh). The tasks of the job report their steps as events;
// each event is one switch over the state, and an event a state does not
// name changes nothing, so a late or repeated report cannot move a job
// backwards or out of its end. One task reports at a time; any thread may read.
class KVL_APP_SERVICE_EXPORT MeshJobState {
public:
    enum class EState {
        eBuilding,     // its tasks are made, none has started
        eUploading,    // the photos go to the cloud
        eProcessing,   // the service makes the model (its scene made, its progress polled)
        eAwaitingMesh, // the service is done; the mesh file is looked for in the mesh folder
        eDownloading,  // the finished mesh comes to this computer
        eDone,         // the mesh is in the cloud (and, after a download, here too)
        eFailed,       // ended with its reason told
        eCancelled,    // ended by the user or the service's cancel
    };

    MeshJobState() = default;
    MeshJobState(const MeshJobState& other) : m_state(other.State()) {}
    MeshJobState& operator=(const MeshJobState& other)
    {
        m_state = other.State();
        return *this;
    }

    EState State() const { return m_state.load(); }
    // Failed or cancelled: nothing moves the job any more.
    bool IsEnded() const;
    static QString Name(EState state);

    // Each answers whether the state changed.
    bool OnUploadStarted();
    // meshFollows: a mesh task runs after the upload (a model was ordered).
    bool OnUploadEnded(bool meshFollows);
    bool OnProcessingStarted();
    bool OnProcessed();
    bool OnMeshArrived();
    bool OnDownloadStarted();
    // However the download ended, the mesh stays in the cloud.
    bool OnDownloadEnded();
    bool OnFailed();
    bool OnCancelled();

private:
    bool MoveTo(EState next);

    std::atomic<EState> m_state{EState::eBuilding};
};

} // namespace Kvl::Services
