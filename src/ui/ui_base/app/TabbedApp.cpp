#include "TabbedApp.h"

#include <ui_base/view/BaseView.h>
#include <ui_base/view/BaseViewController.h>

#include <memory>

namespace Kvl::UiBase {

namespace {

// A controller is owned by its view through a shared pointer, so deleting it
// outright would leave the view with a dangling owner. The view lets go of it
// instead (a parentless view, the controller's own, goes with it), and the
// reference taken here, the last one then, deletes the controller.
void disposeController(BaseViewController* controller)
{
    if (controller == nullptr)
        return;
    std::shared_ptr<BaseViewController> last = controller->shared_from_this();
    if (!last)
        return; // already being destroyed by its last owner
    if (BaseView* view = controller->getView()) {
        if (view->parentWidget() == nullptr)
            delete view;
        else
            view->BaseView::setViewController(nullptr);
    }
}

} // namespace

TabbedApp::TabbedApp() = default;

TabbedApp::~TabbedApp()
{
    disposeController(m_viewController);
    m_viewController = nullptr;
}

BaseViewController* TabbedApp::getVC() const
{
    return m_viewController;
}

bool TabbedApp::Init()
{
    return true;
}

bool TabbedApp::Update()
{
    return false;
}

void TabbedApp::Reset() {}

void TabbedApp::setVC(BaseViewController* controller)
{
    if (controller == m_viewController)
        return;
    disposeController(m_viewController);
    m_viewController = controller;
}

} // namespace Kvl::UiBase
