#pragma once

#include <mvx_mesh_common_export.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Mavix::Objects {

// The boundary loops of a model (its holes and open borders), filled by the
// graphics system's border-information tool. Uninitialised until filled.
class MVX_MESH_COMMON_EXPORT QvmBorderInfo {
public:
    bool IsInitialized() const;
    // Boundary loops, each a list of vertex indices in walking order.
    const std::vector<std::vector<uint32_t>>& loops() const;
    size_t holeCount() const;

    void setLoops(std::vector<std::vector<uint32_t>> loops); // marks the record initialised
    void reset();                                            // back to uninitialised

private:
    bool m_initialized = false;
    std::vector<std::vector<uint32_t>> m_loops;
};

} // namespace Mavix::Objects
