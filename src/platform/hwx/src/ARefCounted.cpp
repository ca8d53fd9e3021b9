#include <Hwx/Objects/ARefCounted.h>

namespace Hwx::Objects {

ARefCounted::ARefCounted() = default;

ARefCounted::ARefCounted(const ARefCounted&) {}

ARefCounted& ARefCounted::operator=(const ARefCounted&)
{
    return *this; // the count belongs to the object, not to its value
}

ARefCounted::~ARefCounted() = default;

uint32_t ARefCounted::AddRef() const
{
    return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32_t ARefCounted::ReleaseRef() const
{
    uint32_t current = m_refCount.load(std::memory_order_relaxed);
    do {
        if (current == 0)
            return 0; // never counted: not ours to delete
    } while (
        !m_refCount.compare_exchange_weak(current, current - 1, std::memory_order_acq_rel, std::memory_order_relaxed));
    if (current == 1) {
        delete this;
        return 0;
    }
    return current - 1;
}

uint32_t ARefCounted::RefCount() const
{
    return m_refCount.load(std::memory_order_acquire);
}

} // namespace Hwx::Objects
