/*
 * Creates a hidden indicator beside an otherwise blank dialog and removes it along with the
 * dialog.
 */
#include "ui_toolkit/progress/ProgressDetailedLayout.h"

#include "ui_toolkit/progress/ProgressIndicator.h"

namespace Kvl::UiToolkit {

ProgressDetailedLayoutPrivate::~ProgressDetailedLayoutPrivate()
{
    // The QPointer is null if the indicator's parent has already deleted it, and deleting null
    // does nothing.
    delete indicator;
}

ProgressDetailedLayout::ProgressDetailedLayout(QWidget* parent)
    : ProgressDetailedLayout(*new ProgressDetailedLayoutPrivate, parent)
{
    // The indicator belongs to the layout's parent, not to the layout.
    d->indicator = new ProgressIndicator(parent);
    d->indicator->hide();
}

// Creates no indicator, so Indicator() is null for a class that uses this constructor alone.
ProgressDetailedLayout::ProgressDetailedLayout(ProgressDetailedLayoutPrivate& dd, QWidget* parent)
    : SDialog(parent), d(&dd)
{
    SetWindowTitle(QStringLiteral("progress detailed layout"));
}

ProgressDetailedLayout::~ProgressDetailedLayout() = default;

ProgressIndicator* ProgressDetailedLayout::Indicator() const
{
    return d->indicator;
}

void ProgressDetailedLayout::paintEvent(QPaintEvent*) {}

void ProgressDetailedLayout::resizeEvent(QResizeEvent*) {}

} // namespace Kvl::UiToolkit
