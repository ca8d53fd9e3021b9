#pragma once

#include <mvx_ygs_export.h>

#include <cstdint>

namespace Mavix::Graphics {

// What an undo manager tells its observers: the size of a stack before and
// after a change; the second is 0 exactly when that stack is empty.
class MVX_YGS_EXPORT UndoRedoProtocol {
public:
    virtual ~UndoRedoProtocol();
    virtual void undoStackChanged(uint64_t previousSize, uint64_t size);
    virtual void redoStackChanged(uint64_t previousSize, uint64_t size);
};

} // namespace Mavix::Graphics
