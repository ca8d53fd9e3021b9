#pragma once

#include <QColor>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStateMachine>
#include <QVector>

namespace Kvl::UiToolkit {

class MoveBarPrivate {
public:
    explicit MoveBarPrivate(QMainWindow* window = nullptr) : mainWindow(window) {}
    virtual ~MoveBarPrivate() = default;

    // One control's rectangle; the control belongs to someone else, so it is
    // guarded and its area forgotten once it is gone.
    struct NonHitArea {
        QPointer<QWidget> widget;
        QRect rect;
    };

    QPointer<QMainWindow> mainWindow;
    QString titlePath;
    int height = 0;
    // Child of the bar once AddStates ran.
    QPointer<QStateMachine> stateMachine;
    QColor minimizedColor = QColor(255, 255, 255, 1);
    QPoint pressPosition;
    bool dragging = false;
    QVector<QColor> colors;
    QVector<double> colorStops;
    QList<NonHitArea> nonHitAreas;
    bool hovered = false;
    bool pinned = true;
    QList<QPointer<QWidget>> registeredWidgets;
    QRect maximumTitleBounds;
    QLabel* titleLabel = nullptr;
    int fillAlpha = 1;
    bool enabled = true;
};

} // namespace Kvl::UiToolkit
