#pragma once

#include <Mavix/Core/Dispatch.h>

#include <gtest/gtest.h>

#include <QThread>

#include <condition_variable>
#include <mutex>

// Occupies every thread of the background class, so that the writer's job
// cannot run until the blocker goes: what is written meanwhile was written by
// the caller.
class BackgroundClassBlocker {
public:
    BackgroundClassBlocker()
    {
        const int threads = QThread::idealThreadCount();
        for (int i = 0; i < threads; ++i) {
            const bool posted = Mavix::Core::dispatchAsync(
                [this] {
                    std::unique_lock<std::mutex> lock(m_mutex);
                    ++m_started;
                    m_changed.notify_all();
                    m_changed.wait(lock, [this] { return m_released; });
                },
                Mavix::Core::eQoSBackground);
            EXPECT_TRUE(posted);
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this, threads] { return m_started == threads; });
    }

    ~BackgroundClassBlocker()
    {
        Release();
        Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSBackground, 10000);
    }

    BackgroundClassBlocker(const BackgroundClassBlocker&) = delete;
    BackgroundClassBlocker& operator=(const BackgroundClassBlocker&) = delete;

    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_started = 0;
    bool m_released = false;
};
