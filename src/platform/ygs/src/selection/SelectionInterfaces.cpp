// Out-of-line destructors and default bodies of the selection interfaces, so
// that their type information lives in this library only.
#include <Mavix/Graphics/ISelectionManager.h>
#include <Mavix/Graphics/ISelectionTool.h>
#include <Mavix/Graphics/SelectionIsolationProtocol.h>

namespace Mavix::Graphics {

ISelectionManager::~ISelectionManager() = default;
ISelectionTool::~ISelectionTool() = default;

SelectionIsolationProtocol::~SelectionIsolationProtocol() = default;
void SelectionIsolationProtocol::selectionModified(QvmSelectionManager*, bool) {}
void SelectionIsolationProtocol::isolationModified(QvmSelectionManager*, bool) {}

} // namespace Mavix::Graphics
