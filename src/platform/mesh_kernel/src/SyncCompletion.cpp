#include "SyncCompletion.h"

namespace Mavix::Core {

void SyncCompletion::Finish(bool ran)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_finished)
            return;
        m_finished = true;
        m_ran = ran;
    }
    m_finishedChanged.notify_all();
}

bool SyncCompletion::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_finishedChanged.wait(lock, [this] { return m_finished; });
    return m_ran;
}

} // namespace Mavix::Core
