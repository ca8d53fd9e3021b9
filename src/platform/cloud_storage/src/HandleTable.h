#pragma once

// The library's handles: positive numbers that name sessions and end points,
// never reused within a process. Looking one up gives a shared owner, so that
// a handle destroyed on one thread leaves a call running on another intact.
#include <map>
#include <memory>
#include <mutex>

namespace Tessly {

template<typename T>
class HandleTable {
public:
    long long Add(std::shared_ptr<T> object)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const long long handle = m_next++;
        m_objects.emplace(handle, std::move(object));
        return handle;
    }

    std::shared_ptr<T> Find(long long handle) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_objects.find(handle);
        return found == m_objects.end() ? nullptr : found->second;
    }

    std::shared_ptr<T> Remove(long long handle)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_objects.find(handle);
        if (found == m_objects.end())
            return nullptr;
        std::shared_ptr<T> object = std::move(found->second);
        m_objects.erase(found);
        return object;
    }

private:
    mutable std::mutex m_mutex;
    long long m_next = 1;
    std::map<long long, std::shared_ptr<T>> m_objects;
};

} // namespace Tessly
