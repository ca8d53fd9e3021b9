/*
 * Turns a list of stages and links into painter paths ready to draw. Layout positions the nodes
 * and edges, whose setters rebuild their own outlines, and UpdateStatePaths then merges those
 * outlines into one path per drawn state. Replacing nodes or edges, or changing a state, leaves
 * the merged paths as they were until Layout runs again.
 */
#include "ui_toolkit/progress/ProgressBarGraph.h"

#include "ui_toolkit/progress/EProgressState.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace Kvl::UiToolkit {

namespace {

// Active shapes are drawn with the completed ones.
int StatePathKey(int state)
{
    return state == eProgressActive ? eProgressCompleted : state;
}

// Uniting removes the inner lines where shapes of one state overlap, so the border runs around the
// merged shape.
void UniteInto(QMap<int, QPainterPath>& paths, int key, const QPainterPath& path)
{
    auto it = paths.find(key);
    if (it == paths.end())
        paths.insert(key, path);
    else
        *it = it->united(path);
}

// Deletes what the old list holds and the new one does not.
template<typename T>
void DeleteDropped(const QList<T*>& oldList, const QList<T*>& newList)
{
    for (T* item : oldList) {
        if (!newList.contains(item))
            delete item;
    }
}

} // namespace

void ProgressBarNode::SetBounds(const QRectF& rect)
{
    bounds = rect;
    // The order matters: the outline of an active node is built from actualBounds, which must be
    // current first.
    UpdateActualBounds();
    UpdatePainterPath();
}

QPointF ProgressBarNode::Pos() const
{
    return QPointF(bounds.x() + bounds.width() * 0.5, bounds.y() + bounds.height() * 0.5);
}

void ProgressBarNode::SetShape(int value)
{
    shape = value;
    UpdatePainterPath();
}

void ProgressBarNode::SetPercentage(int value)
{
    percentage = value;
    UpdatePainterPath();
}

void ProgressBarNode::SetState(int value)
{
    state = value;
    // The actual bounds follow at once, but the painter path waits for the next SetBounds,
    // SetShape or SetPercentage; Layout calls SetBounds on each node.
    UpdateActualBounds();
}

void ProgressBarNode::UpdateActualBounds()
{
    if (state == eProgressActive) {
        const double w = bounds.width();
        const double h = bounds.height();
        // Doubles the size around the same centre: bounds at (100, 20) sized 20 by 20 become (90,
        // 10) sized 40 by 40.
        actualBounds = QRectF(bounds.x() - 0.5 * w, bounds.y() - 0.5 * h, 2 * w, 2 * h);
    } else {
        actualBounds = bounds;
    }
}

void ProgressBarNode::UpdatePainterPath()
{
    painterPath = QPainterPath();
    if (state == eProgressActive) {
        painterPath.addEllipse(actualBounds);
        return;
    }
    switch (shape) {
    case eNodeEllipse: painterPath.addEllipse(bounds); break;
    case eNodeRectangle: painterPath.addRect(bounds); break;
    case eNodeRoundedRectangle: painterPath.addRoundedRect(bounds, 3, 3, Qt::AbsoluteSize); break;
    default: break;
    }
}

void ProgressBarEdge::SetWeight(int value)
{
    weight = std::max(value, 1);
    UpdatePainterPath();
}

void ProgressBarEdge::SetPoints(const QList<QPoint>& value)
{
    points.clear();
    for (const QPoint& point : value)
        points.append(point);
    UpdatePainterPath();
}

void ProgressBarEdge::UpdatePainterPath()
{
    painterPath = QPainterPath();
    if (points.isEmpty())
        return;
    QPainterPath line(QPointF(points.first()));
    for (int i = 1; i < points.size(); ++i)
        line.lineTo(QPointF(points.at(i)));
    QPainterPathStroker stroker;
    stroker.setWidth(weight);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The stroker returns the outline of the thick line; simplified() then resolves overlaps so
    // that filling and outlining see one shape.
    painterPath = (stroker.createStroke(line) + line).simplified();
}

ProgressBarGraph::~ProgressBarGraph()
{
    qDeleteAll(nodes);
    nodes.clear();
    qDeleteAll(edges);
    edges.clear();
}

void ProgressBarGraph::SetNodes(const QList<ProgressBarNode*>& list)
{
    DeleteDropped(nodes, list);
    nodes = list;
}

void ProgressBarGraph::SetEdges(const QList<ProgressBarEdge*>& list)
{
    DeleteDropped(edges, list);
    edges = list;
}

void ProgressBarGraph::Layout(const QRect& rect)
{
    const int n = nodes.size();
    if (n < 1)
        return;
    // The usable area is 95 % of the rectangle, centred in it.
    const int width = static_cast<int>((rect.right() - rect.left() + 1) * 0.95);
    const int height = static_cast<int>((rect.bottom() - rect.top() + 1) * 0.95);
    const int top = (rect.top() + rect.bottom()) / 2 - height / 2;
    const int left = (rect.left() + rect.right()) / 2 - width / 2;
    const int bottom = top + height - 1;
    // n nodes and n - 1 gaps of one size fill the row; nodes stay within 40 % of the height.
    const int size = std::min(static_cast<int>(width / (2.0 * n - 1)), static_cast<int>(height * 0.4));
    const int m = edges.size();
    // The spacing comes from the number of edges, so an even row relies on one edge fewer than
    // nodes. In the example step is (294 - 18) / 2 = 138, and the nodes start at x 7, 145 and 283.
    // A single node without edges gets step 0 and is centred by pad.
    const int step = m > 0 ? (width - size) / m : 0;
    const int thickness = static_cast<int>(size / 3.0);
    const int pad = (width - m * step - size) / 2;
    const int centreY = static_cast<int>(height * 0.05) + (top + bottom) / 2;
    const int half = size / 2;
    for (int i = 0; i < n; ++i)
        nodes.at(i)->SetBounds(QRectF(left + pad + i * step, centreY - half, size, size));
    for (int j = 0; j < m; ++j) {
        // Edges run from node centre to node centre, here 16 to 154 and 154 to 292;
        // UpdateStatePaths cuts away the parts under the nodes.
        const int x = left + pad + half + j * step;
        ProgressBarEdge* edge = edges.at(j);
        edge->SetPoints({QPoint(x, centreY), QPoint(x + step, centreY)});
        edge->SetWeight(std::max(thickness, 1));
    }
    UpdateStatePaths();
}

void ProgressBarGraph::UpdateStatePaths()
{
    statePaths.clear();
    for (const ProgressBarNode* node : nodes) {
        if (IsDrawnProgressState(node->State()))
            UniteInto(statePaths, StatePathKey(node->State()), node->PainterPath());
    }
    // An edge never covers a node, the enlarged circle of an active one included.
    for (const ProgressBarEdge* edge : edges) {
        if (!IsDrawnProgressState(edge->State()))
            continue;
        QPainterPath path = edge->PainterPath();
        for (const ProgressBarNode* node : nodes)
            path = path.subtracted(node->PainterPath());
        UniteInto(statePaths, StatePathKey(edge->State()), path);
    }
}

} // namespace Kvl::UiToolkit
