#pragma once

// An editing tool caught in the middle of its change: a thread that holds a
// model's write lock until it is let go. A guard time lets go by itself, so
// that a reader that waits for the lock is found out instead of hanging.
#include "model/ModelHolder.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>

namespace YgsTest {

class HeldWriter {
public:
    // Returns once the lock is held and `edit` (if any) has run under it.
    explicit HeldWriter(std::shared_ptr<Mavix::Graphics::ModelHolder> holder,
                        std::function<void(Mavix::IO::ModelData&)> edit = {},
                        std::chrono::milliseconds guard = std::chrono::milliseconds(4000))
        : m_holder(std::move(holder))
    {
        m_thread = std::thread([this, edit, guard] {
            std::unique_lock<std::shared_mutex> write(m_holder->mutex);
            if (edit) {
                edit(*m_holder->data);
                m_holder->version.fetch_add(1);
            }
            std::unique_lock<std::mutex> state(m_stateMutex);
            m_holding = true;
            m_changed.notify_all();
            m_changed.wait_for(state, guard, [this] { return m_letGo; });
            m_holding = false;
        });
        std::unique_lock<std::mutex> state(m_stateMutex);
        m_changed.wait(state, [this] { return m_holding; });
    }

    ~HeldWriter() { letGo(); }
    HeldWriter(const HeldWriter&) = delete;
    HeldWriter& operator=(const HeldWriter&) = delete;

    // False once it has let go, asked to or at the guard time.
    bool holding()
    {
        std::lock_guard<std::mutex> state(m_stateMutex);
        return m_holding;
    }

    void letGo()
    {
        {
            std::lock_guard<std::mutex> state(m_stateMutex);
            m_letGo = true;
            m_changed.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::shared_ptr<Mavix::Graphics::ModelHolder> m_holder;
    std::mutex m_stateMutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_letGo = false;
    std::thread m_thread;
};

} // namespace YgsTest
