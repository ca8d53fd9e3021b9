/*
 * Shows a label with two pictures and reacts to its parent widget through an event filter: enter
 * and leave choose the picture, and resize sets the position. Picture changes go through
 * showImage, which keeps the active flag, the pixmap and the label's size in step. A left-button
 * release on the label itself opens the feedback dialog.
 */
#include "ui_toolkit/actionpanel/FeedbackButton.h"

#include <app_service/service/ApplicationService.h>

#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPixmap>

namespace Kvl::UiToolkit {

namespace {

constexpr int DOCKED_X = 18;
// Measured from the container's bottom to the button's top edge: in a container 600 pixels high
// the button is moved to (18, 564).
constexpr int DOCKED_BOTTOM_OFFSET = 36;

} // namespace

class FeedbackButtonPrivate {
public:
    QPixmap normalImage;
    QPixmap activeImage;
    bool active = false;
};

const QString FeedbackButton::NORMAL_IMAGE = QStringLiteral(":/resources/images/sys_feedback_normal.png");
const QString FeedbackButton::ACTIVE_IMAGE = QStringLiteral(":/resources/images/sys_feedback_active.png");

FeedbackButton::FeedbackButton() : d(std::make_unique<FeedbackButtonPrivate>())
{
    // A picture only: the name is what screen readers say.
    setAccessibleName(tr("Send feedback"));
    // Both pictures must be loaded before showImage picks one, or the label would take its size
    // from a null pixmap.
    d->activeImage = QPixmap(ACTIVE_IMAGE);
    d->normalImage = QPixmap(NORMAL_IMAGE);
    showImage(false);
}

FeedbackButton::~FeedbackButton() = default;

bool FeedbackButton::isActive() const
{
    return d->active;
}

void FeedbackButton::showImage(bool active)
{
    d->active = active;
    setPixmap(active ? d->activeImage : d->normalImage);
    adjustSize();
}

bool FeedbackButton::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* container = parentWidget();
    // The parent is looked up on every event, so the button obeys only its current container.
    if (container != nullptr && watched == container) {
        switch (event->type()) {
        case QEvent::Enter: {
            // The enter event carries the pointer position in the container's
            // coordinates; the cursor serves for an event without one.
            const auto* enter = dynamic_cast<QEnterEvent*>(event);
            const QPoint pointer = enter != nullptr ? enter->pos() : container->mapFromGlobal(QCursor::pos());
            if (geometry().contains(pointer) || normalGeometry().contains(pointer))
                showImage(true);
            break;
        }
        case QEvent::Leave:
            // A leave event carries no position, so the cursor is asked; while it is still over
            // the button the active picture stays.
            if (!geometry().contains(container->mapFromGlobal(QCursor::pos())))
                showImage(false);
            break;
        case QEvent::Resize: move(DOCKED_X, container->height() - DOCKED_BOTTOM_OFFSET); break;
        default: break;
        }
    }
    return QLabel::eventFilter(watched, event);
}

void FeedbackButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Services::ApplicationService::GetInstance().showFeedBackDialog();
}

} // namespace Kvl::UiToolkit
