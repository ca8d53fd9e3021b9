/*
 * Defines this node type's destructor out of line, with the default behaviour.
 */
#include <Hwx/Graphics/QVMRenderNode.h>

namespace Hwx::Graphics {

QVMRenderNode::~QVMRenderNode() = default;

} // namespace Hwx::Graphics
