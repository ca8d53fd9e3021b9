#pragma once

#include <condition_variable>
#include <mutex>

namespace Mavix::Core {

// Lets a dispatchSync caller sleep until its job ran, or until the job was
// dropped without running (queue shut down, application destroyed).
class SyncCompletion {
public:
    // The first call decides the outcome; later calls are ignored.
    void Finish(bool ran);
    // Blocks until Finish; returns its outcome.
    bool Wait();

private:
    std::mutex m_mutex;
    std::condition_variable m_finishedChanged;
    bool m_finished = false;
    bool m_ran = false;
};

} // namespace Mavix::Core
