#include "MeshJobState.h"

// The transitions. Events not named in a state's row change nothing there.
//
//  state          event                  next state
//  Building       onUploadStarted        Uploading
//                 onProcessingStarted    Processing (its photos all in the cloud, or a job restored there)
//                 onMeshArrived          Done (a job restored after its mesh was found)
//                 onFailed               Failed (refused before it began)
//                 onCancelled            Cancelled
//  Uploading      onUploadEnded          Uploading (a mesh task follows), Done (no model was ordered)
//                 onProcessingStarted    Processing
//                 onFailed               Failed
//                 onCancelled            Cancelled
//  Processing     onProcessed            AwaitingMesh
//                 onMeshArrived          Done (the mesh was known already)
//                 onFailed               Failed
//                 onCancelled            Cancelled
//  AwaitingMesh   onMeshArrived          Done
//                 onFailed               Failed (the mesh never arrived)
//                 onCancelled            Cancelled
//  Done           onDownloadStarted      Downloading
//  Downloading    onDownloadEnded        Done
//                 onFailed, onCancelled  Done (the mesh stays in the cloud)
//  Failed, Cancelled                     (ended: nothing moves them)
namespace Kvl::Services {

using EState = MeshJobState::EState;

bool MeshJobState::IsEnded() const
{
    const EState state = State();
    return state == EState::eFailed || state == EState::eCancelled;
}

QString MeshJobState::Name(EState state)
{
    switch (state) {
    case EState::eBuilding: return QStringLiteral("building");
    case EState::eUploading: return QStringLiteral("uploading");
    case EState::eProcessing: return QStringLiteral("processing");
    case EState::eAwaitingMesh: return QStringLiteral("awaiting the mesh");
    case EState::eDownloading: return QStringLiteral("downloading");
    case EState::eDone: return QStringLiteral("done");
    case EState::eFailed: return QStringLiteral("failed");
    case EState::eCancelled: return QStringLiteral("cancelled");
    }
    return QString();
}

bool MeshJobState::MoveTo(EState next)
{
    if (State() == next)
        return false;
    m_state = next;
    return true;
}

bool MeshJobState::OnUploadStarted()
{
    switch (State()) {
    case EState::eBuilding: return MoveTo(EState::eUploading);
    default: return false;
    }
}

bool MeshJobState::OnUploadEnded(bool meshFollows)
{
    switch (State()) {
    case EState::eUploading: return meshFollows ? false : MoveTo(EState::eDone);
    default: return false;
    }
}

bool MeshJobState::OnProcessingStarted()
{
    switch (State()) {
    case EState::eBuilding:
    case EState::eUploading: return MoveTo(EState::eProcessing);
    default: return false;
    }
}

bool MeshJobState::OnProcessed()
{
    switch (State()) {
    case EState::eProcessing: return MoveTo(EState::eAwaitingMesh);
    default: return false;
    }
}

bool MeshJobState::OnMeshArrived()
{
    switch (State()) {
    case EState::eBuilding:
    case EState::eProcessing:
    case EState::eAwaitingMesh: return MoveTo(EState::eDone);
    default: return false;
    }
}

bool MeshJobState::OnDownloadStarted()
{
    switch (State()) {
    case EState::eDone: return MoveTo(EState::eDownloading);
    default: return false;
    }
}

bool MeshJobState::OnDownloadEnded()
{
    switch (State()) {
    case EState::eDownloading: return MoveTo(EState::eDone);
    default: return false;
    }
}

bool MeshJobState::OnFailed()
{
    switch (State()) {
    case EState::eBuilding:
    case EState::eUploading:
    case EState::eProcessing:
    case EState::eAwaitingMesh: return MoveTo(EState::eFailed);
    case EState::eDownloading: return MoveTo(EState::eDone);
    default: return false;
    }
}

bool MeshJobState::OnCancelled()
{
    switch (State()) {
    case EState::eBuilding:
    case EState::eUploading:
    case EState::eProcessing:
    case EState::eAwaitingMesh: return MoveTo(EState::eCancelled);
    case EState::eDownloading: return MoveTo(EState::eDone);
    default: return false;
    }
}

} // namespace Kvl::Services
