/*
 * Gives the window a centred grey shadow and a fixed title, and turns pointer entry into
 * CollapsedMenuEntered, passing the window itself as the argument.
 */
#include "ACollapsedRingMenu.h"

namespace Kvl::UiToolkit {

namespace {

constexpr char kWindowTitle[] = "a collapsed ring menu";

} // namespace

ACollapsedRingMenu::ACollapsedRingMenu(QWidget* parent) : SDialog(parent)
{
    SetShadow(true, 7.0, QPointF(0.0, 0.0), 1.0, QColor(128, 128, 128));
    SetWindowTitle(QString::fromLatin1(kWindowTitle));
}

ACollapsedRingMenu::~ACollapsedRingMenu() = default;

void ACollapsedRingMenu::enterEvent(QEvent*)
{
    emit CollapsedMenuEntered(this);
}

} // namespace Kvl::UiToolkit
