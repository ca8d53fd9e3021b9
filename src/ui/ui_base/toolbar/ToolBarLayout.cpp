// Layout, sizing and painting of the toolbar: panels per group, ordered by
// rank, box or grid panels, the toolbar following its content, and the
// stored shapes that painting fills.

#include <ui_base/button/ToolButton.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/toolbar/ToolBarPrivate.h>
#include <ui_base/toolkit/LayoutBaseWidget.h>

#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QPainter>
#include <QPen>
#include <QVariant>

#include <algorithm>
#include <climits>

namespace Kvl::UiBase {

namespace {

// Marks the empty cells a grid panel is given so that it has its full number
// of rows or columns from the first button on.
const char* const kPlaceholderProperty = "kvlToolBarPlaceholder";

bool IsPlaceholder(const QWidget* widget)
{
    return widget && widget->property(kPlaceholderProperty).toBool();
}

} // namespace

// ---- sizes ---------------------------------------------------------------------------

int ToolBar::ButtonIconSizeDiff() const
{
    const int w = d_ptr->buttonSize.width();
    return w - std::max(2 * w / 3, (w + 14) / 2);
}

void ToolBar::SetButtonSize(const QSize& size)
{
    ToolBarPrivate& d = *d_ptr;
    d.buttonSize = size;
    const int diff = ButtonIconSizeDiff();
    d.iconSize = size - QSize(diff, diff);
    for (ToolButton* button : GetButtons()) {
        button->setFixedSize(d.buttonSize);
        button->setMinimumSize(d.buttonSize);
        button->setIconSize(d.iconSize);
        button->updateGeometry();
    }
    AdjustToolBarSize(false);
}

void ToolBar::SetIconSize(const QSize& size)
{
    d_ptr->iconSize = size;
    for (ToolButton* button : GetButtons())
        button->setIconSize(size);
}

void ToolBar::SetButtonSpacing(int spacing)
{
    d_ptr->buttonSpacing = spacing;
    for (QWidget* panel : d_ptr->panelsByGroup) {
        if (panel->layout())
            panel->layout()->setSpacing(spacing);
        panel->adjustSize();
    }
}

int ToolBar::GetButtonSpacing() const
{
    return d_ptr->buttonSpacing;
}

void ToolBar::SetGroupContentMargins(QMargins margins)
{
    d_ptr->groupContentMargins = margins;
    for (QWidget* panel : d_ptr->panelsByGroup) {
        if (panel->layout())
            panel->layout()->setContentsMargins(margins);
        panel->adjustSize();
    }
}

QMargins ToolBar::GetGroupContentMargins() const
{
    return d_ptr->groupContentMargins;
}

void ToolBar::SetButtonGroupSpacing(int spacing)
{
    d_ptr->buttonGroupSpacing = spacing;
    if (d_ptr->mainLayout)
        d_ptr->mainLayout->setSpacing(spacing);
}

int ToolBar::GetButtonGroupSpacing() const
{
    return d_ptr->buttonGroupSpacing;
}

void ToolBar::SetMainContentMargins(QMargins margins)
{
    d_ptr->mainContentMargins = margins;
    if (d_ptr->mainLayout)
        d_ptr->mainLayout->setContentsMargins(margins);
}

QMargins ToolBar::GetMainContentMargins() const
{
    return d_ptr->mainContentMargins;
}

// ---- look ------------------------------------------------------------------------------

void ToolBar::SetBackColor(QColor colour)
{
    d_ptr->backgroundColour = colour;
    update();
}

QColor ToolBar::GetBackColor() const
{
    return d_ptr->backgroundColour;
}

void ToolBar::SetGroupBackColor(QColor colour)
{
    d_ptr->groupBackgroundColour = colour;
    update();
}

QColor ToolBar::GetGroupBackColor() const
{
    return d_ptr->groupBackgroundColour;
}

void ToolBar::SetButtonSeparatorColor(QColor colour)
{
    d_ptr->separatorColour = colour;
}

QColor ToolBar::GetButtonSeparatorColor() const
{
    return d_ptr->separatorColour;
}

void ToolBar::SetRoundCorner(EToolBarRoundCorner mainCorners, EToolBarRoundCorner groupCorners, int radius)
{
    d_ptr->mainCorners = mainCorners;
    d_ptr->groupCorners = groupCorners;
    d_ptr->cornerRadius = radius;
    UpdatePathMaps();
    update();
}

ToolBar::EToolBarRoundCorner ToolBar::GetMainRoundCorner() const
{
    return d_ptr->mainCorners;
}

ToolBar::EToolBarRoundCorner ToolBar::GetGroupRoundCorner() const
{
    return d_ptr->groupCorners;
}

int ToolBar::GetCornerRadius() const
{
    return d_ptr->cornerRadius;
}

void ToolBar::SetBorder(int width, QColor colour, bool perPanel)
{
    d_ptr->borderWidth = width;
    d_ptr->borderColour = colour;
    d_ptr->borderPerPanel = perPanel;
    update();
}

int ToolBar::GetBorderWidth() const
{
    return d_ptr->borderWidth;
}

QColor ToolBar::GetBorderColor() const
{
    return d_ptr->borderColour;
}

bool ToolBar::IsBorderPerPanel() const
{
    return d_ptr->borderPerPanel;
}

void ToolBar::EnableShadow(bool enable)
{
    if (d_ptr->shadow)
        d_ptr->shadow->setEnabled(enable);
}

bool ToolBar::IsShadowEnabled() const
{
    return d_ptr->shadow && d_ptr->shadow->isEnabled();
}

QPoint ToolBar::Pos() const
{
    return d_ptr->contentWidget ? d_ptr->contentWidget->pos() : QPoint();
}

void ToolBar::SetPos(const QPoint& pos)
{
    if (d_ptr->contentWidget)
        d_ptr->contentWidget->move(pos);
    UpdatePathMaps();
    update();
}

QPainterPath ToolBar::GetBackgroundPath() const
{
    return d_ptr->backgroundPath;
}

QPainterPath ToolBar::GetPanelPath(const QString& group) const
{
    return d_ptr->panelPaths.value(d_ptr->panelsByGroup.value(group));
}

QList<QPainterPath> ToolBar::GetSeparatorPaths() const
{
    return d_ptr->separatorPaths;
}

// ---- placing buttons --------------------------------------------------------------------

void ToolBar::AddButtonToLayout(ToolButton* button, const QString& group, int rank)
{
    ToolBarPrivate& d = *d_ptr;
    if (!d.buttonsByGroup.contains(group)) {
        const int index = FindPanelIndexToInsertInLayout(rank);
        d.buttonsByGroup.insert(group, QList<ToolButton*>{button});

        auto* panel = new LayoutBaseWidget(d.contentWidget);
        panel->setFocusPolicy(Qt::NoFocus);
        panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        panel->installEventFilter(this);
        panel->setObjectName(group);
        d.panelsByGroup.insert(group, panel);

        AddButtonToNewPanelLayout(button, panel, rank);
        if (d.mainLayout) {
            if (index >= 0)
                d.mainLayout->insertWidget(index, panel, 0);
            else
                d.mainLayout->addWidget(panel, 0);
        }
        panel->adjustSize();
    } else {
        QList<ToolButton*>& list = d.buttonsByGroup[group];
        list.append(button);
        if (QWidget* panel = d.panelsByGroup.value(group))
            AddButtonToExistingPanelLayout(button, panel, list.size(), rank);
    }
    d.buttonRanks.insert(button, rank);
    AdjustToolBarSize(false);
    update();
    emit LayoutChanged();
}

int ToolBar::FindPanelIndexToInsertInLayout(int rank) const
{
    const ToolBarPrivate& d = *d_ptr;
    if (!d.mainLayout)
        return -1;
    QWidget* chosen = nullptr;
    int chosenRank = INT_MAX;
    for (auto it = d.buttonsByGroup.cbegin(); it != d.buttonsByGroup.cend(); ++it) {
        QWidget* panel = d.panelsByGroup.value(it.key());
        if (!panel || it->isEmpty())
            continue;
        int minRank = INT_MAX;
        for (ToolButton* button : *it)
            minRank = std::min(minRank, d.buttonRanks.value(button, INT_MAX));
        if (minRank == INT_MAX || minRank <= rank)
            continue;
        if (!chosen || minRank < chosenRank) {
            chosen = panel;
            chosenRank = minRank;
        }
    }
    return chosen ? d.mainLayout->indexOf(chosen) : -1;
}

void ToolBar::AddButtonToNewPanelLayout(ToolButton* button, QWidget* panel, int rank)
{
    const ToolBarPrivate& d = *d_ptr;
    QLayout* layout = nullptr;
    if (d.grid) {
        auto* grid = new QGridLayout(panel);
        const bool placeholderRows = IsHorizontalLayout() && !d.fillByRows;
        const bool placeholderColumns = !IsHorizontalLayout() && d.fillByRows;
        if (placeholderRows || placeholderColumns) {
            for (int i = 0; i < d.gridCount; ++i) {
                auto* placeholder = new QWidget(panel);
                placeholder->setFocusPolicy(Qt::NoFocus);
                placeholder->setFixedSize(button->size());
                placeholder->setProperty(kPlaceholderProperty, true);
                if (placeholderRows) {
                    grid->addWidget(placeholder, i, 0);
                    grid->setRowMinimumHeight(i, button->iconSize().height());
                    grid->setRowStretch(i, 0);
                } else {
                    grid->addWidget(placeholder, 0, i);
                    grid->setColumnMinimumWidth(i, button->iconSize().width());
                    grid->setColumnStretch(i, 0);
                }
            }
        }
        layout = grid;
    } else if (IsHorizontalLayout()) {
        layout = new QHBoxLayout(panel);
    } else {
        layout = new QVBoxLayout(panel);
    }
    AddButtonToExistingPanelLayout(button, panel, 1, rank);
    layout->setContentsMargins(d.groupContentMargins);
    layout->setSpacing(d.buttonSpacing);
}

void ToolBar::AddButtonToExistingPanelLayout(ToolButton* button, QWidget* panel, int count, int rank)
{
    const ToolBarPrivate& d = *d_ptr;
    QLayout* layout = panel->layout();
    if (!layout)
        return;
    if (auto* grid = qobject_cast<QGridLayout*>(layout); grid && d.grid) {
        const int n = std::max(1, d.gridCount);
        int i = rank > 0 ? rank - 1 : count - 1;
        if (i < 0)
            i = 0;
        // A cell holds one widget: a placeholder gives way, a real button keeps
        // its cell and the new one moves on to the next free cell.
        for (;; ++i) {
            const int row = d.fillByRows ? i / n : i % n;
            const int column = d.fillByRows ? i % n : i / n;
            QLayoutItem* item = grid->itemAtPosition(row, column);
            QWidget* occupant = item ? item->widget() : nullptr;
            if (item && !IsPlaceholder(occupant))
                continue;
            if (occupant) {
                grid->removeWidget(occupant);
                delete occupant;
            }
            grid->setColumnMinimumWidth(column, button->iconSize().width());
            grid->setColumnStretch(column, 0);
            grid->setRowMinimumHeight(row, button->iconSize().height());
            grid->setRowStretch(row, 0);
            grid->addWidget(button, row, column);
            break;
        }
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        const int index = FindButtonIndexToInsertInBoxLayout(panel, rank);
        if (index >= 0)
            box->insertWidget(index, button, 0);
        else
            box->addWidget(button, 0);
    } else {
        layout->addWidget(button);
    }
    panel->adjustSize();
}

int ToolBar::FindButtonIndexToInsertInBoxLayout(QWidget* panel, int rank) const
{
    const ToolBarPrivate& d = *d_ptr;
    ToolButton* chosen = nullptr;
    int chosenRank = INT_MAX;
    for (auto it = d.buttonRanks.cbegin(); it != d.buttonRanks.cend(); ++it) {
        if (it.value() <= rank)
            continue;
        if (!chosen || it.value() < chosenRank) {
            chosen = it.key();
            chosenRank = it.value();
        }
    }
    if (!chosen || !panel->layout())
        return -1;
    return panel->layout()->indexOf(chosen);
}

// ---- sizing ---------------------------------------------------------------------------------

void ToolBar::AdjustToolBarSize(bool force)
{
    ToolBarPrivate& d = *d_ptr;
    for (QWidget* panel : d.panelsByGroup) {
        if (force && panel->layout()) {
            // Nudging the size makes the panel layout recompute from scratch.
            const QSize s = size();
            panel->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
            resize(s + QSize(1, 1));
            panel->layout()->setSizeConstraint(QLayout::SetMinimumSize);
            resize(s);
        }
        panel->adjustSize();
    }
    if (d.contentWidget) {
        d.contentWidget->adjustSize();
        // A hidden content widget reports no resize, so follow it here as well.
        FollowContent();
    }
    UpdatePathMaps();
    OnAutoPosition();
}

void ToolBar::FollowContent()
{
    QWidget* content = d_ptr->contentWidget;
    if (!content)
        return;
    if (size() != content->size())
        resize(content->size());
    if (content->pos() != QPoint(0, 0))
        content->move(0, 0);
}

void ToolBar::resizeEvent(QResizeEvent* event)
{
    UpdatePathMaps();
    QWidget::resizeEvent(event);
}

// ---- shapes ---------------------------------------------------------------------------------

void ToolBar::UpdatePathMaps()
{
    UpdatePanelPathMap();
    d_ptr->separatorPaths.clear();
    if (d_ptr->grid)
        AddGridSeparators();
    else
        AddBoxSeparators();
    PrepareBackgroundPaths();
}

void ToolBar::UpdatePanelPathMap()
{
    ToolBarPrivate& d = *d_ptr;
    d.panelPaths.clear();
    if (!d.contentWidget)
        return;
    const QPoint contentPos = d.contentWidget->pos();
    for (QWidget* panel : d.panelsByGroup)
        d.panelPaths.insert(panel, ShapeRect(QRectF(panel->geometry().translated(contentPos)), d.groupCorners));
}

void ToolBar::PrepareBackgroundPaths()
{
    ToolBarPrivate& d = *d_ptr;
    d.backgroundPath = QPainterPath();
    if (!d.contentWidget)
        return;
    d.backgroundPath = ShapeRect(QRectF(d.contentWidget->geometry()), d.mainCorners);
}

QPainterPath ToolBar::ShapeRect(const QRectF& rect, EToolBarRoundCorner corners) const
{
    const qreal r = d_ptr->cornerRadius;
    QPainterPath path;
    switch (corners) {
    case EToolBarRoundCorner_All: path.addRoundedRect(rect, r, r, Qt::AbsoluteSize); return path;
    case EToolBarRoundCorner_Outer: {
        QRectF extended = rect;
        switch (d_ptr->area) {
        case Qt::LeftToolBarArea: extended.setLeft(rect.left() - r); break;
        case Qt::RightToolBarArea: extended.setRight(rect.right() + r); break;
        case Qt::TopToolBarArea: extended.setTop(rect.top() - r); break;
        case Qt::BottomToolBarArea: extended.setBottom(rect.bottom() + r); break;
        default: break;
        }
        QPainterPath rounded;
        rounded.addRoundedRect(extended, r, r, Qt::AbsoluteSize);
        QPainterPath plain;
        plain.addRect(rect);
        return rounded.intersected(plain);
    }
    case EToolBarRoundCorner_None:
    default: path.addRect(rect); return path;
    }
}

void ToolBar::AddBoxSeparators()
{
    ToolBarPrivate& d = *d_ptr;
    const bool toTheRight = IsHorizontalLayout();
    for (auto it = d.buttonsByGroup.cbegin(); it != d.buttonsByGroup.cend(); ++it) {
        QWidget* panel = d.panelsByGroup.value(it.key());
        if (!panel || !d.panelPaths.contains(panel))
            continue;
        // Separators go between neighbours as they stand, not as they were added.
        QList<ToolButton*> ordered = *it;
        if (QLayout* layout = panel->layout()) {
            std::stable_sort(ordered.begin(), ordered.end(), [layout](ToolButton* a, ToolButton* b) {
                return layout->indexOf(a) < layout->indexOf(b);
            });
        }
        const QRectF panelRect = d.panelPaths.value(panel).boundingRect();
        for (int i = 0; i + 1 < ordered.size(); ++i)
            AddButtonSeparatorPathToMap(toTheRight, panelRect, ordered.at(i)->geometry(), 4);
    }
}

void ToolBar::AddGridSeparators()
{
    ToolBarPrivate& d = *d_ptr;
    for (auto it = d.buttonsByGroup.cbegin(); it != d.buttonsByGroup.cend(); ++it) {
        QWidget* panel = d.panelsByGroup.value(it.key());
        auto* grid = panel ? qobject_cast<QGridLayout*>(panel->layout()) : nullptr;
        if (!grid || !d.panelPaths.contains(panel))
            continue;
        const int lineLength = d.fillByRows ? grid->columnCount() : grid->rowCount();
        const int lineCount = d.fillByRows ? grid->rowCount() : grid->columnCount();
        if (lineLength <= 0 || lineCount <= 0)
            continue;
        const QRectF panelRect = d.panelPaths.value(panel).boundingRect();
        for (ToolButton* button : *it) {
            const int index = grid->indexOf(button);
            if (index < 0)
                continue;
            // The button's real cell decides its neighbours.
            int row = 0;
            int column = 0;
            int rowSpan = 0;
            int columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            const int place = d.fillByRows ? column : row;
            const int line = d.fillByRows ? row : column;
            if (place + 1 != lineLength)
                AddButtonSeparatorPathToMap(d.fillByRows, panelRect, button->geometry(), 4);
            if (line < lineCount - 1)
                AddButtonSeparatorPathToMap(!d.fillByRows, panelRect, button->geometry(), 4);
        }
    }
}

void ToolBar::AddButtonSeparatorPathToMap(bool toTheRight, const QRectF& panelRect, const QRect& buttonRect, int inset)
{
    const int spacing = d_ptr->buttonSpacing;
    QRect gap;
    if (toTheRight) {
        gap = QRect(QPoint(buttonRect.right() + 1, buttonRect.top()),
                    QPoint(buttonRect.right() + spacing, buttonRect.bottom()));
        gap.translate(panelRect.topLeft().toPoint());
        gap.adjust(0, inset, 0, -inset);
    } else {
        gap = QRect(QPoint(buttonRect.left(), buttonRect.bottom() + 1),
                    QPoint(buttonRect.right(), buttonRect.bottom() + spacing));
        gap.translate(panelRect.topLeft().toPoint());
        gap.adjust(inset, 0, -inset, 0);
    }
    QPainterPath path;
    path.addRect(QRectF(gap));
    d_ptr->separatorPaths.append(path);
}

// ---- painting ----------------------------------------------------------------------------

void ToolBar::paintEvent(QPaintEvent* /*event*/)
{
    const ToolBarPrivate& d = *d_ptr;
    QPainter painter(this);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillPath(d.backgroundPath, d.backgroundColour);
    for (const QPainterPath& path : d.panelPaths)
        painter.fillPath(path, d.groupBackgroundColour);
    for (const QPainterPath& path : d.separatorPaths)
        painter.fillRect(path.boundingRect().toRect(), d.separatorColour);
    if (d.borderWidth != 0) {
        painter.setPen(QPen(QBrush(d.borderColour), d.borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        if (d.borderPerPanel) {
            for (const QPainterPath& path : d.panelPaths) {
                int x1 = 0;
                int y1 = 0;
                int x2 = 0;
                int y2 = 0;
                path.boundingRect().toRect().getCoords(&x1, &y1, &x2, &y2);
                painter.drawLine(x1, y1, x2, y1);
                painter.drawLine(x2, y1, x2, y2);
                painter.drawLine(x2, y2, x1, y2);
                painter.drawLine(x1, y2, x1, y1);
            }
        } else if (d.contentWidget) {
            painter.drawRect(QRect(0, 0, d.contentWidget->width(), d.contentWidget->height()));
        }
    }
    painter.restore();
}

} // namespace Kvl::UiBase
