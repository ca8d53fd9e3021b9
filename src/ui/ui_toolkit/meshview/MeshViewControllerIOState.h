#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace Kvl::UiToolkit {

class MeshDocumentOperation;
class JobProgress;

// What the controller's document operations share: one load, conversion or
// save at a time, guarded by a plain mutex.
// The writer reports a save from its own thread while the controller may be
// destroyed on the main thread: its handlers run only through the gate, which
// the controller's destructor closes, waiting for a handler under way.
struct SaveHandlerGate {
    std::recursive_mutex mutex;
    bool open = true;

    template<class Call>
    void pass(Call call)
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (open)
            call();
    }
    void close()
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        open = false;
    }
};

struct MeshViewControllerIOState {
    // Calendar seconds of the last progress repaint during a load.
    int64_t ioRepaintTime = 0;
    mutable std::mutex ioMutex;
    bool ioInProgress = false;
    // The open in flight (main thread only); none between opens and during a save.
    std::shared_ptr<MeshDocumentOperation> operation;
    // The context that disables the document commands while its fraction shows.
    std::uint64_t operationContextToken = 0;
    // The saving context of the asynchronous save in flight, pushed and taken
    // back under ioMutex, so a save's end removes only what that save pushed.
    bool savingContextPushed = false;
    std::uint64_t savingContextToken = 0;
    // The fraction of that save, shown in place of a busy notice.
    std::shared_ptr<JobProgress> savingProgress;
    const std::shared_ptr<SaveHandlerGate> saveGate = std::make_shared<SaveHandlerGate>();
};

} // namespace Kvl::UiToolkit
