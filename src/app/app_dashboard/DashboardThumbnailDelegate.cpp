/*
 * Reads a shared thumbnail pointer from an index's display value and forwards painting, sizing and
 * mouse events to it. Other values go to the base delegate. Events reach the base class in either
 * case, after the thumbnail has seen them.
 */
#include "DashboardThumbnailDelegate.h"

#include "DashboardThumbnailBase.h"

#include <optional>

namespace Kvl::AppDashboard {

namespace {

using ThumbnailPointer = QSharedPointer<DashboardThumbnailBase>;

// The item's thumbnail, held for the whole call; none when the item holds
// another kind of value.
std::optional<ThumbnailPointer> TakeThumbnail(const QModelIndex& index)
{
    const QVariant value = index.data(Qt::DisplayRole);
    // The type must match exactly: a shared pointer to a derived class has its own type id and is
    // not recognised. A null pointer of the right type still counts as a thumbnail, which lets
    // callers tell it from a foreign value.
    if (value.userType() != qMetaTypeId<ThumbnailPointer>())
        return std::nullopt;
    return value.value<ThumbnailPointer>();
}

} // namespace

DashboardThumbnailDelegate::DashboardThumbnailDelegate(QWidget* parent) : QStyledItemDelegate(parent)
{
    qRegisterMetaType<ThumbnailPointer>();
}

DashboardThumbnailDelegate::~DashboardThumbnailDelegate() = default;

void DashboardThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const std::optional<ThumbnailPointer> thumbnail = TakeThumbnail(index);
    if (!thumbnail) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A null thumbnail leaves the cell unpainted, whereas sizeHint falls back to the base class
    // for it.
    if (*thumbnail)
        (*thumbnail)->Paint(painter, option);
}

QSize DashboardThumbnailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const std::optional<ThumbnailPointer> thumbnail = TakeThumbnail(index);
    if (thumbnail && *thumbnail)
        return (*thumbnail)->SizeHint();
    return QStyledItemDelegate::sizeHint(option, index);
}

bool DashboardThumbnailDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                             const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const std::optional<ThumbnailPointer> thumbnail = TakeThumbnail(index);
    // Directly connected slots run before the base call below uses the index again, so they must
    // not invalidate it.
    if (thumbnail && *thumbnail && (*thumbnail)->editorEvent(event, option, index))
        emit RequestUpdate(index);
    // The view receives the base class's answer; the thumbnail's own result only decides whether
    // the signal is sent.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace Kvl::AppDashboard
