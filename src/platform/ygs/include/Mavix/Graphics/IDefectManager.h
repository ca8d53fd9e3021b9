#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Objects/Defect.h>

#include <cstdint>

namespace Mavix::Graphics {

// The defects of a scene's main model as the last analysis found them.
// Thread-safe. The list is valid only for the geometry it was found on: any
// later edit of the model makes it stale, so no caller can take an old list
// for the state of the mesh.
class MVX_YGS_EXPORT IDefectManager {
public:
    enum EListState : int32_t { eListNone = 0, eListValid = 1, eListStale = 2 };

    virtual ~IDefectManager();

    virtual int32_t listState() const = 0;
    // Defects whose type is in typeMask and whose state is in stateMask
    // (Objects::EDefectState); 0 while the list is not valid.
    virtual int64_t count(uint32_t typeMask, uint32_t stateMask) const = 0;
    virtual Objects::DefectIdList ids(uint32_t typeMask, uint32_t stateMask) const = 0; // in list order
    virtual Objects::DefectPtr defect(uint32_t id) const = 0;                           // null when unknown
    // The defects holding that face of the main model.
    virtual Objects::DefectPtrList defectsAt(const Objects::OctreeNodeAddress& address, int32_t element) const = 0;
    // The defect types the analysis that found the list left out (the skip
    // mask of its settings): a list that did not look for a type says nothing
    // of it. Every type while no list is valid.
    virtual uint32_t skippedTypes() const = 0;
    // Connected parts of the analysed mesh, particles included.
    virtual uint32_t partCount() const = 0;
    // Marks a defect as told fixed. It stays counted until an analysis no
    // longer finds it; false for an unknown id.
    virtual bool reportFixed(uint32_t id) = 0;
    // Drops a defect from the list; the list then no longer stands for the
    // mesh and turns stale. False for an unknown id.
    virtual bool removeDefect(uint32_t id) = 0;
    // Empties the list (state none).
    virtual void reset() = 0;
};

} // namespace Mavix::Graphics
