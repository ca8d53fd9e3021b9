#pragma once

#include "kvl_ui_toolkit_export.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPainterPath>
#include <QPoint>
#include <QRectF>

namespace Kvl::UiToolkit {

// Outline of a node outside the active state.
enum ENodeShape {
    eNodeEllipse = 0,
    eNodeRectangle = 1,
    eNodeRoundedRectangle = 2,
};

// One stage drawn as a shape; an active node is drawn as a circle twice its
// size. The outline is rebuilt by the setters that change it, not by SetState.
class KVL_UI_TOOLKIT_EXPORT ProgressBarNode : public QObject {
    Q_OBJECT
    Q_PROPERTY(QRectF Bounds READ Bounds WRITE SetBounds)
    Q_PROPERTY(QRectF ActualBounds READ ActualBounds)
    Q_PROPERTY(QPointF Pos READ Pos)
    Q_PROPERTY(int Shape READ Shape WRITE SetShape)
    Q_PROPERTY(int Percentage READ Percentage WRITE SetPercentage)
    Q_PROPERTY(int State READ State WRITE SetState)
    Q_PROPERTY(QPainterPath PainterPath READ PainterPath)
    Q_PROPERTY(bool ShowFlag READ ShowFlag WRITE SetShowFlag)

public:
    ProgressBarNode() = default;

    QRectF Bounds() const { return bounds; }
    void SetBounds(const QRectF& rect);
    QRectF ActualBounds() const { return actualBounds; }
    QPointF Pos() const;
    int Shape() const { return shape; }
    void SetShape(int value);
    int Percentage() const { return percentage; }
    void SetPercentage(int value);
    int State() const { return state; }
    void SetState(int value);
    QPainterPath PainterPath() const { return painterPath; }
    bool ShowFlag() const { return showFlag; }
    void SetShowFlag(bool value) { showFlag = value; }

    void UpdateActualBounds();
    void UpdatePainterPath();

private:
    QRectF bounds;
    QRectF actualBounds;
    int shape = eNodeEllipse;
    int percentage = 0;
    int state = 0;
    QPainterPath painterPath;
    bool showFlag = false;
};

// A link between two stages drawn as a thick polyline with round ends.
class KVL_UI_TOOLKIT_EXPORT ProgressBarEdge : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Weight READ Weight WRITE SetWeight)
    Q_PROPERTY(int State READ State WRITE SetState)
    Q_PROPERTY(QList<QPoint> Points READ Points WRITE SetPoints)
    Q_PROPERTY(QPainterPath PainterPath READ PainterPath)

public:
    ProgressBarEdge() = default;

    int Weight() const { return weight; }
    // Never thinner than one pixel.
    void SetWeight(int value);
    int State() const { return state; }
    void SetState(int value) { state = value; }
    QList<QPoint> Points() const { return points; }
    void SetPoints(const QList<QPoint>& value);
    QPainterPath PainterPath() const { return painterPath; }

    void UpdatePainterPath();

private:
    int weight = 10;
    int state = 0;
    QList<QPoint> points;
    QPainterPath painterPath;
};

// The drawable model of a staged job: nodes in one row joined by edges, and
// the shapes of each progress state merged into one path so that a painter
// fills and outlines a state in one call. Owns its nodes and edges.
class KVL_UI_TOOLKIT_EXPORT ProgressBarGraph : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<Kvl::UiToolkit::ProgressBarNode*> Nodes READ Nodes WRITE SetNodes)
    Q_PROPERTY(QList<Kvl::UiToolkit::ProgressBarEdge*> Edges READ Edges WRITE SetEdges)

public:
    ProgressBarGraph() = default;
    ~ProgressBarGraph() override;

    QList<ProgressBarNode*> Nodes() const { return nodes; }
    // Takes the new list over and deletes the nodes held before that are not
    // in it, so a node kept across lists stays alive.
    void SetNodes(const QList<ProgressBarNode*>& list);
    QList<ProgressBarEdge*> Edges() const { return edges; }
    void SetEdges(const QList<ProgressBarEdge*>& list);

    // Keys 0, 1, 3 and 4; active shapes are merged into key 1.
    QMap<int, QPainterPath> StatePaths() const { return statePaths; }

    // Places the nodes in one row inside rect and rebuilds the state paths.
    void Layout(const QRect& rect);

private:
    void UpdateStatePaths();

    QList<ProgressBarNode*> nodes;
    QList<ProgressBarEdge*> edges;
    QMap<int, QPainterPath> statePaths;
};

} // namespace Kvl::UiToolkit
