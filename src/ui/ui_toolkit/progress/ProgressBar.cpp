/*
 * Draws a row of job stages on a tab-shaped strip and keeps an indicator widget over the active
 * one. UpdateBar sends a percentage to the indicator through the Progressed signal, then has
 * UpdateGeometry recompute the frame, lay out the graph and rebuild the pens and brushes.
 * paintEvent reads those stored results, so a change to the stages shows after the next geometry
 * update. When the indicator reports completion, the bar passes the signal on.
 */
#include "ui_toolkit/progress/ProgressBar.h"

#include "ui_toolkit/progress/EProgressState.h"
#include "ui_toolkit/progress/ProgressBarGraph.h"
#include "ui_toolkit/progress/ProgressBarPrivate.h"
#include "ui_toolkit/progress/ProgressIndicator.h"

#include <Ostrel/Veridane/Common/Math.h>

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace Kvl::UiToolkit {

namespace Math = Ostrel::Veridane::Common::Math;

namespace {

// Width 0 makes a cosmetic pen in Qt: one pixel wide whatever the painter's transform.
QPen StatePen(const QColor& color, Qt::PenStyle style)
{
    QPen pen(QBrush(color), 0, style, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

} // namespace

ProgressBarPrivate::ProgressBarPrivate() = default;

// Runs while the widget's base is still alive, because members go before base classes. The
// indicator therefore leaves its parent's child list first, and QWidget does not delete it a
// second time.
ProgressBarPrivate::~ProgressBarPrivate()
{
    delete indicator;
    delete graph;
}

ProgressBar::ProgressBar(QWidget* parent) : ProgressBar(*new ProgressBarPrivate, parent) {}

ProgressBar::ProgressBar(ProgressBarPrivate& dd, QWidget* parent) : SDialog(parent), d(&dd)
{
    Construct();
}

void ProgressBar::Construct()
{
    // Queued connections and signal spies need the node type by name.
    static const int nodeType = qRegisterMetaType<ProgressBarNode*>("Kvl::UiToolkit::ProgressBarNode*");
    Q_UNUSED(nodeType)
    d->indicator = new ProgressIndicator(this);
    d->indicator->SetShowText(false);
    d->indicator->hide();
    SetShadow(true, 5.0, QPointF(0, 0), 1.0, QColor(202, 202, 202, 255));
    SetWindowTitle(QStringLiteral("progress bar"));
    connect(this, &ProgressBar::Progressed, d->indicator, &ProgressIndicator::OnProgress);
    connect(d->indicator, &ProgressIndicator::ProgressCompleteForward, this, &ProgressBar::ProgressCompleteForward);
}

// Defaulted here because unique_ptr needs the full type of ProgressBarPrivate to delete it, and
// the header only forward-declares it.
ProgressBar::~ProgressBar() = default;

void ProgressBar::SetGraph(ProgressBarGraph* graph)
{
    // Passing the graph already held must stop here, since the next step would delete the very
    // object being kept.
    if (!graph || graph == d->graph)
        return;
    delete d->graph;
    d->graph = graph;
    UpdateGeometry(rect());
}

ProgressBarGraph* ProgressBar::Graph() const
{
    return d->graph;
}

void ProgressBar::UpdateBar(int percent)
{
    // One active node is enough to show the indicator. Without a graph its visibility stays as it
    // was and no percentage is sent.
    if (d->graph) {
        bool active = false;
        for (const ProgressBarNode* node : d->graph->Nodes())
            active = active || node->State() == eProgressActive;
        d->indicator->setVisible(active);
        emit Progressed(percent);
    }
    d->indicator->update();
    // This carries state changes to the screen: SetState on a node leaves its outline alone, and
    // Layout rebuilds both the outlines and the merged state paths.
    UpdateGeometry(rect());
    update();
}

void ProgressBar::UpdateGeometry(const QRect& rect)
{
    const int left = rect.left() + 5;
    const int top = rect.top() + 5;
    const int right = rect.right() - 5;
    const int bottom = rect.bottom();
    d->innerRect = QRect(QPoint(left, top), QPoint(right, bottom));
    // The sides slope outward at 65 degrees; the lower corners lie below the
    // widget, so only the top edge and the slanted sides show.
    const int height = bottom - top + 1;
    // For a 400 by 60 widget, top is 5 and bottom 59, so height is 55 and slant is 55 / tan(65
    // degrees), cut to 25. The top edge then runs from x 30 to 369, and the lower corners sit at x
    // -20 and 419, y 114.
    const int slant = static_cast<int>(height / std::tan(Math::toRadians(65)));
    d->framePolygon =
        QPolygon({QPoint(left + slant, top), QPoint(right - slant, top), QPoint(right + slant, bottom + height),
                  QPoint(left - slant, bottom + height), QPoint(left + slant, top)});
    d->graphRect = QRect(QPoint(left + slant, top), QPoint(right - slant - 1, bottom));
    if (d->graph)
        d->graph->Layout(d->graphRect);
    UpdatePensAndBrushes(d->graphRect);
}

void ProgressBar::UpdatePensAndBrushes(const QRect& graphRect)
{
    d->pens.clear();
    d->brushes.clear();
    d->pens.insert(eProgressNotEntered, StatePen(d->DashedInnerBorderColor, Qt::DashLine));
    d->brushes.insert(eProgressNotEntered, QBrush(d->DashedInnerBackColor, Qt::SolidPattern));
    d->pens.insert(eProgressCompleted, StatePen(d->SolidInnerBorderColor, Qt::SolidLine));
    // The gradient uses widget coordinates, from the top to the bottom of the graph area, so it
    // has to be rebuilt whenever that area changes.
    QLinearGradient gradient(graphRect.topLeft(), graphRect.bottomLeft());
    gradient.setColorAt(0, d->SolidInnerGradientColor1);
    gradient.setColorAt(1, d->SolidInnerGradientColor2);
    d->brushes.insert(eProgressCompleted, QBrush(gradient));
    d->pens.insert(eProgressActive, QPen(Qt::black));
    d->brushes.insert(eProgressActive, QBrush(Qt::white, Qt::SolidPattern));
    d->pens.insert(eProgressSkipped, QPen(Qt::red));
    d->brushes.insert(eProgressSkipped, QBrush(Qt::blue, Qt::SolidPattern));
}

void ProgressBar::resizeEvent(QResizeEvent* event)
{
    UpdateGeometry(rect());
    QWidget::resizeEvent(event);
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath frame;
    frame.addPolygon(d->framePolygon);
    painter.fillPath(frame, QBrush(d->BackColor));
    painter.setPen(QPen(d->BorderColor));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(d->framePolygon, Qt::OddEvenFill);
    if (d->graph) {
        const QMap<int, QPainterPath> paths = d->graph->StatePaths();
        for (int key = eProgressNotEntered; key <= eProgressSkipped; ++key) {
            // The graph merges active shapes into the completed path, so this key has nothing to
            // paint; its turn in the loop moves the indicator instead.
            if (key == eProgressActive) {
                if (d->indicator->isVisible())
                    PlaceIndicatorOverActiveNode();
                continue;
            }
            const auto path = paths.find(key);
            if (path == paths.end())
                continue;
            painter.fillPath(*path, d->brushes.value(key, QBrush()));
            painter.setPen(d->pens.value(key, QPen()));
            painter.drawPath(*path);
        }
    }
    painter.restore();
}

// Works on the enlarged bounds of an active node. With bounds 40 wide, grow is 3.2, so the
// indicator becomes 46.4 wide and moves right and down by 0.464 before rounding. If several nodes
// are active, the last in the list decides the place.
void ProgressBar::PlaceIndicatorOverActiveNode()
{
    for (const ProgressBarNode* node : d->graph->Nodes()) {
        if (node->State() != eProgressActive)
            continue;
        const QRectF bounds = node->ActualBounds();
        const double grow = 0.08 * bounds.width();
        QRectF place = bounds.adjusted(-grow, -grow, grow, grow);
        const double shift = 0.01 * place.width();
        place.translate(shift, shift);
        d->indicator->setGeometry(qRound(place.x()), qRound(place.y()), qRound(place.width()), qRound(place.height()));
    }
}

// Tests the outline rather than the bounding box, so a double click in the empty corner of a round
// node misses. The first match in list order wins. Outlines and mouse position compare directly
// because the layout starts from rect(), in widget coordinates.
void ProgressBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!d->graph)
        return;
    const QPointF position(event->pos());
    for (ProgressBarNode* node : d->graph->Nodes()) {
        if (node->PainterPath().contains(position)) {
            emit DoubleClicked(node);
            return;
        }
    }
}

// Defines the getter and setter of a colour whose field in d has the property's name. The setter
// just stores the value: UpdatePensAndBrushes copies the stage colours into pens and brushes,
// while paintEvent reads the frame colours directly.
#define KVL_PROGRESS_BAR_COLOUR(Name)                                                                                  \
    QColor ProgressBar::Name() const                                                                                   \
    {                                                                                                                  \
        return d->Name;                                                                                                \
    }                                                                                                                  \
    void ProgressBar::Set##Name(const QColor& color)                                                                   \
    {                                                                                                                  \
        d->Name = color;                                                                                               \
    }

KVL_PROGRESS_BAR_COLOUR(BorderColor)
KVL_PROGRESS_BAR_COLOUR(BackColor)
KVL_PROGRESS_BAR_COLOUR(SolidInnerBorderColor)
KVL_PROGRESS_BAR_COLOUR(SolidInnerGradientColor1)
KVL_PROGRESS_BAR_COLOUR(SolidInnerGradientColor2)
KVL_PROGRESS_BAR_COLOUR(DashedInnerBorderColor)
KVL_PROGRESS_BAR_COLOUR(DashedInnerBackColor)

#undef KVL_PROGRESS_BAR_COLOUR

} // namespace Kvl::UiToolkit
