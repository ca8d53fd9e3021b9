/*
 * Reports hover and size changes of a thumbnail grid through signals, each sent before the base
 * class handles the event. A paint that finds the cursor at a new global position counts as a
 * mouse move, which needs the position kept from the previous paint. The index queries read the
 * cursor at the moment of the call and do not use that stored position.
 */
#include "ThumbnailListView.h"

#include <QCursor>
#include <QPoint>

namespace Kvl::UiToolkit {

class ThumbnailListViewPrivate {
public:
    // Virtual because the view deletes its private data, possibly a subclass's, through a pointer
    // to this type.
    virtual ~ThumbnailListViewPrivate() = default;
    QPoint lastCursorPos;
};

ThumbnailListView::ThumbnailListView(QWidget* parent) : ThumbnailListView(*new ThumbnailListViewPrivate, parent) {}

// Takes ownership of dd, which must therefore come from new.
ThumbnailListView::ThumbnailListView(ThumbnailListViewPrivate& dd, QWidget* parent) : QListView(parent), d(&dd)
{
    Initialize();
}

ThumbnailListView::~ThumbnailListView() = default;

void ThumbnailListView::Initialize()
{
    setAttribute(Qt::WA_MouseTracking);
    setSpacing(0);
    setUniformItemSizes(true);
    setViewMode(QListView::IconMode);
}

QModelIndex ThumbnailListView::GetModelIndexAtCursor() const
{
    const QPoint pos = mapFromGlobal(QCursor::pos());
    return rect().contains(pos) ? indexAt(pos) : QModelIndex();
}

// When it returns false, neither output has been written.
bool ThumbnailListView::FindHoveredModelIndex(bool& onItem, QModelIndex& index) const
{
    if (!model() || model()->rowCount(QModelIndex()) == 0) {
        return false;
    }
    const QModelIndex hovered = GetModelIndexAtCursor();
    if (hovered.isValid()) {
        onItem = true;
        index = hovered;
        return true;
    }
    onItem = false;
    index = model()->index(0, 0, QModelIndex());
    return true;
}

void ThumbnailListView::leaveEvent(QEvent* event)
{
    emit Unhighlight(this);
    QListView::leaveEvent(event);
}

void ThumbnailListView::paintEvent(QPaintEvent* event)
{
    const QPoint cursor = QCursor::pos();
    if (cursor != d->lastCursorPos) {
        // Stored before the signal, so a repaint triggered by a handler while the cursor rests
        // does not signal again.
        d->lastCursorPos = cursor;
        emit FakeMouseMove(this);
    }
    QListView::paintEvent(event);
}

void ThumbnailListView::resizeEvent(QResizeEvent* event)
{
    emit ViewResized(this);
    QListView::resizeEvent(event);
}

} // namespace Kvl::UiToolkit
