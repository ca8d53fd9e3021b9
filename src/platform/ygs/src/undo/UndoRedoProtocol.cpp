// Out-of-line destructor and default bodies of the undo protocol.
#include <Mavix/Graphics/UndoRedoProtocol.h>

namespace Mavix::Graphics {

UndoRedoProtocol::~UndoRedoProtocol() = default;
void UndoRedoProtocol::undoStackChanged(uint64_t, uint64_t) {}
void UndoRedoProtocol::redoStackChanged(uint64_t, uint64_t) {}

} // namespace Mavix::Graphics
