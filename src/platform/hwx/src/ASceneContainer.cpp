/*
 * Defines the container's destructor out of line, with the default behaviour.
 */
#include <Hwx/Graphics/ASceneContainer.h>

namespace Hwx::Graphics {

ASceneContainer::~ASceneContainer() = default;

} // namespace Hwx::Graphics
