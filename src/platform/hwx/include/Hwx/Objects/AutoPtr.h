#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace Hwx::Objects {

// Intrusive holder of an ARefCounted object: it adds a reference when it
// stores a pointer and releases it when it is replaced or destroyed. Empty
// holders are allowed.
template<class T>
class AutoPtr {
public:
    AutoPtr() = default;
    AutoPtr(std::nullptr_t) {}
    AutoPtr(T* p) : m_ptr(p) { addRef(); } // takes a reference
    AutoPtr(const AutoPtr& other) : m_ptr(other.m_ptr) { addRef(); }
    AutoPtr(AutoPtr&& other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }
    template<class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    AutoPtr(const AutoPtr<U>& other) : m_ptr(other.get())
    {
        addRef();
    }

    ~AutoPtr() { release(); }

    // The new reference is added before the old one is released, so assigning
    // a holder to itself, or to a holder of the same object, is safe.
    AutoPtr& operator=(const AutoPtr& other)
    {
        reset(other.m_ptr);
        return *this;
    }
    AutoPtr& operator=(AutoPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = m_ptr;
            m_ptr = other.m_ptr;
            other.m_ptr = nullptr;
            if (old != nullptr)
                old->ReleaseRef();
        }
        return *this;
    }
    AutoPtr& operator=(T* p)
    {
        reset(p);
        return *this;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

    void reset(T* p = nullptr)
    {
        if (p != nullptr)
            p->AddRef();
        T* old = m_ptr;
        m_ptr = p;
        if (old != nullptr)
            old->ReleaseRef();
    }

    // Gives up ownership without releasing: the caller now owns the reference.
    T* detach()
    {
        T* p = m_ptr;
        m_ptr = nullptr;
        return p;
    }

private:
    void addRef()
    {
        if (m_ptr != nullptr)
            m_ptr->AddRef();
    }
    void release()
    {
        if (m_ptr != nullptr)
            m_ptr->ReleaseRef();
        m_ptr = nullptr;
    }

    T* m_ptr = nullptr;
};

template<class T, class U>
bool operator==(const AutoPtr<T>& a, const AutoPtr<U>& b)
{
    return a.get() == b.get();
}
template<class T, class U>
bool operator!=(const AutoPtr<T>& a, const AutoPtr<U>& b)
{
    return a.get() != b.get();
}
template<class T>
bool operator==(const AutoPtr<T>& a, const T* b)
{
    return a.get() == b;
}
template<class T>
bool operator!=(const AutoPtr<T>& a, const T* b)
{
    return a.get() != b;
}

} // namespace Hwx::Objects
