/*
 * Declines both requests by answering false, without using the controller or taking ownership of
 * it.
 */
#include "ui_base/view/PresentViewProtocol.h"

namespace Kvl::UiBase {

PresentViewProtocol::~PresentViewProtocol() = default;

bool PresentViewProtocol::presentViewController(BaseViewController*, ETransitionDirection)
{
    return false;
}

bool PresentViewProtocol::dismissViewController()
{
    return false;
}

} // namespace Kvl::UiBase
