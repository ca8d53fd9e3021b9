/*
 * Keeps loops of indices with a flag that tells "not set" from "set, but none": setLoops raises it
 * even for an empty list, and reset clears both.
 */
#include <Mavix/Objects/QvmBorderInfo.h>

#include <utility>

namespace Mavix::Objects {

bool QvmBorderInfo::IsInitialized() const
{
    return m_initialized;
}

const std::vector<std::vector<uint32_t>>& QvmBorderInfo::loops() const
{
    return m_loops;
}

size_t QvmBorderInfo::holeCount() const
{
    return m_loops.size();
}

void QvmBorderInfo::setLoops(std::vector<std::vector<uint32_t>> loops)
{
    m_loops = std::move(loops);
    m_initialized = true;
}

void QvmBorderInfo::reset()
{
    m_loops.clear();
    m_initialized = false;
}

} // namespace Mavix::Objects
