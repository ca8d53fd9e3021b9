#pragma once

#include <cstdint>

namespace Mavix::IO {

// Codes carried by the scene's load and write callbacks and returned by the
// package reader and writer. The numbers are fixed: callers compare with them.
enum MeshStatus : int32_t {
    eMeshNone = 0,
    eMeshLoadStarted = 1,         // internal only, never given to a callback
    eMeshWriteStarted = 2,        // internal only, never given to a callback
    eMeshVersionNotSupported = 3, // older package that must be migrated before it opens
    eMeshUpdateRequired = 4,      // package needs a newer program
    eMeshLoadFailed = 5,          // unreadable, corrupt, not a package
    eMeshProgress = 6,            // load or write progress, value = fraction 0..1
    eMeshLoaded = 7,              // model id given
    eMeshAborted = 8,             // load ended without a model
    eMeshReadyToShow = 9,         // geometry is in the scene, textures may still come; value 0
    eMeshTargetNotWritable = 10,
    eMeshSaved = 11,
    eMeshWriteFailed = 12,
    eMeshWriteProgress = 13, // second write phase (textures, thumbnail), value = fraction
    eMeshOutOfMemory = 14,   // load or write failed for lack of memory, or a package needs more than
                             // its decoded budget (MeshIOService::setDecodedBudget)
    eMeshCorrupted = 15      // open: the package is damaged (an entry's size or CRC, the manifest, the
                             // mesh, an image or the camera text); a repair may mend it
};

// The enumerator's name ("eMeshLoaded"), for messages and logs.
inline const char* MeshStatusName(MeshStatus status)
{
    switch (status) {
    case eMeshNone: return "eMeshNone";
    case eMeshLoadStarted: return "eMeshLoadStarted";
    case eMeshWriteStarted: return "eMeshWriteStarted";
    case eMeshVersionNotSupported: return "eMeshVersionNotSupported";
    case eMeshUpdateRequired: return "eMeshUpdateRequired";
    case eMeshLoadFailed: return "eMeshLoadFailed";
    case eMeshProgress: return "eMeshProgress";
    case eMeshLoaded: return "eMeshLoaded";
    case eMeshAborted: return "eMeshAborted";
    case eMeshReadyToShow: return "eMeshReadyToShow";
    case eMeshTargetNotWritable: return "eMeshTargetNotWritable";
    case eMeshSaved: return "eMeshSaved";
    case eMeshWriteFailed: return "eMeshWriteFailed";
    case eMeshWriteProgress: return "eMeshWriteProgress";
    case eMeshOutOfMemory: return "eMeshOutOfMemory";
    case eMeshCorrupted: return "eMeshCorrupted";
    }
    return "an unknown MeshStatus";
}

} // namespace Mavix::IO
