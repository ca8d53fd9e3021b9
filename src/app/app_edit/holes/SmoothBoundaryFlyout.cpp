/*
 * Sets up the generated form on the widget, and defines the destructor where the form's type is
 * complete, as unique_ptr requires.
 */
#include "SmoothBoundaryFlyout.h"

#include "ui_SmoothBoundaryFlyout.h"

namespace Kvl::AppEdit {

SmoothBoundaryFlyout::SmoothBoundaryFlyout(EditableMeshVC*, QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::SmoothBoundaryFlyout>())
{
    m_form->setupUi(this);
}

SmoothBoundaryFlyout::~SmoothBoundaryFlyout() = default;

} // namespace Kvl::AppEdit
