#pragma once

class QWidget;

namespace Kvl::AppEdit {

// The soft shadow under the main buttons of the edit panels.
void AddButtonShadow(QWidget* button);

} // namespace Kvl::AppEdit
