/*
 * Serves an ordered list of shared thumbnails to views as a flat list. The rows hold the
 * thumbnails themselves, so hover, cell size and view size go straight to them, and the views are
 * then told to lay out again. Removal and hover find a thumbnail by equality, RefreshThumbnail by
 * address. SetViewSize only stores its size, which reaches the thumbnails through a later
 * UpdateThumbnailViewSizes.
 */
#include "DashboardListModelBase.h"

#include <QWidget>

namespace Kvl::AppDashboard {

DashboardListModelBase::DashboardListModelBase(QObject* parent) : DashboardListModelBase(nullptr, parent) {}

DashboardListModelBase::DashboardListModelBase(QWidget* view, QObject* parent)
    : QAbstractListModel(parent), m_viewSize(-1, -1), m_thumbnailSize(DashboardThumbnailBase::DEFAULT_THUMBNAIL_SIZE),
      m_view(view)
{
    qRegisterMetaType<QSharedPointer<DashboardThumbnailBase>>();
}

DashboardListModelBase::~DashboardListModelBase() = default;

int DashboardListModelBase::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this list, and rows have no children; the full count here would
    // make the list look like a tree.
    return parent.isValid() ? 0 : m_thumbnails.size();
}

QVariant DashboardListModelBase::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_thumbnails.size())
        return QVariant();
    const QSharedPointer<DashboardThumbnailBase>& thumbnail = m_thumbnails.at(index.row());
    if (role == Qt::DisplayRole)
        return QVariant::fromValue(thumbnail);
    if (role == Qt::ToolTipRole)
        return thumbnail ? QVariant(thumbnail->GetTooltip()) : QVariant(QString());
    return QVariant();
}

bool DashboardListModelBase::AddThumbnail(DashboardThumbnailBase* thumbnail,
                                          QSharedPointer<DashboardThumbnailBase>& out)
{
    if (thumbnail == nullptr)
        return false;
    // From here the shared pointers own the object: the caller must neither delete it nor wrap it
    // in a second QSharedPointer, which would delete it twice. A refused null leaves out
    // unchanged.
    out = QSharedPointer<DashboardThumbnailBase>(thumbnail);
    m_thumbnails.append(out);
    emit layoutChanged();
    return true;
}

void DashboardListModelBase::RemoveThumbnail(DashboardThumbnailBase* thumbnail)
{
    if (thumbnail == nullptr)
        return;
    for (int row = 0; row < m_thumbnails.size(); ++row) {
        // Compared by value, so the argument may be another object than the listed one; only the
        // first equal row goes.
        if (m_thumbnails.at(row) && *thumbnail == *m_thumbnails.at(row)) {
            beginRemoveRows(QModelIndex(), row, row);
            m_thumbnails.removeAt(row);
            endRemoveRows();
            emit layoutChanged();
            return;
        }
    }
}

void DashboardListModelBase::RemoveAll()
{
    m_thumbnails.clear();
    emit layoutChanged();
}

bool DashboardListModelBase::Hover(DashboardThumbnailBase* thumbnail, bool hovered)
{
    bool any = false;
    for (const QSharedPointer<DashboardThumbnailBase>& element : qAsConst(m_thumbnails)) {
        if (!element)
            continue;
        // Rows that do not match get false in the same pass, so moving from row 1 to row 3 also
        // clears row 1, and a null thumbnail clears them all.
        const bool state = thumbnail != nullptr && *element == *thumbnail && hovered;
        element->OnHover(state);
        any = any || state;
    }
    emit layoutChanged();
    return any;
}

void DashboardListModelBase::UpdateThumbnailViewSizes(QSharedPointer<DashboardThumbnailBase> thumbnail)
{
    if (thumbnail) {
        thumbnail->SetViewSize(m_viewSize);
    } else {
        for (const QSharedPointer<DashboardThumbnailBase>& element : qAsConst(m_thumbnails))
            element->SetViewSize(m_viewSize);
    }
    emit layoutChanged();
}

void DashboardListModelBase::SetViewSize(const QSize& size)
{
    m_viewSize = size;
}

void DashboardListModelBase::SetThumbnailSize(const QSize& size)
{
    m_thumbnailSize = size;
    for (const QSharedPointer<DashboardThumbnailBase>& element : qAsConst(m_thumbnails))
        element->SetSizeHint(size);
    emit layoutChanged();
}

QSharedPointer<DashboardThumbnailBase> DashboardListModelBase::ThumbnailAt(int row)
{
    // Callers get a null pointer for a row outside the list and must test for it.
    if (row < 0 || row >= m_thumbnails.size())
        return QSharedPointer<DashboardThumbnailBase>();
    return m_thumbnails.at(row);
}

unsigned int DashboardListModelBase::ThumbnailCount() const
{
    return static_cast<unsigned int>(m_thumbnails.size());
}

void DashboardListModelBase::RefreshThumbnail(const DashboardThumbnailBase* thumbnail)
{
    for (int row = 0; row < m_thumbnails.size(); ++row) {
        if (m_thumbnails.at(row).data() == thumbnail) {
            emit dataChanged(index(row), index(row));
            return;
        }
    }
}

void DashboardListModelBase::ClearThumbnailList()
{
    // An empty list would announce the range 0 to -1, which is not a valid one; three rows
    // announce 0 to 2.
    if (m_thumbnails.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, m_thumbnails.size() - 1);
    m_thumbnails.clear();
    endRemoveRows();
}

} // namespace Kvl::AppDashboard
