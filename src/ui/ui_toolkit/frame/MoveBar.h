#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QColor>
#include <QEasingCurve>
#include <QRect>
#include <QScopedPointer>
#include <QVector>
#include <QWidget>

class QMainWindow;
class QMouseEvent;

namespace Kvl::UiToolkit {

class MoveBarPrivate;

// The title bar of the frameless main window: shows the title, moves the
// window while dragged (a maximised or full-screen window is first restored
// under the cursor), reports double-clicks and shows or hides itself through a
// two-state machine that animates Height. Rectangles of other controls are
// non-hit areas: there the bar is not hovered, does not paint, and hands mouse
// events on to the registered widgets.
class KVL_UI_TOOLKIT_EXPORT MoveBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QColor MinimizedColor READ MinimizedColor WRITE SetMinimizedColor)
    Q_PROPERTY(QVector<QColor> Colors READ Colors WRITE SetColors)
    Q_PROPERTY(QVector<double> ColorStops READ ColorStops WRITE SetColorStops)

public:
    explicit MoveBar(QMainWindow* window);
    MoveBar(QMainWindow* window, QWidget* parent);
    ~MoveBar() override;

    // Runs once; later calls change nothing.
    void AddStates(int hiddenHeight, int shownHeight, int showDurationMs, QEasingCurve showCurve, int hideDurationMs,
                   QEasingCurve hideCurve);

    // Show unless dragging; hide unless dragging or pinned.
    void ShowMe();
    void HideMe();
    void PinMe();
    void UnpinMe();
    bool IsPinned() const;
    bool IsDragging() const;

    // The bar's own mouse switch, independent of QWidget::setEnabled.
    bool IsEnabled() const;
    void SetEnabled(bool enabled);

    QString TitlePath() const;
    void SetTitlePath(const QString& path);
    void SetMaximumTitleBounds(const QRect& bounds);
    QRect MaximumTitleBounds() const;

    int Height() const;
    void SetHeight(int height);
    void SetFixedHeight(int height);

    QColor MinimizedColor() const;
    void SetMinimizedColor(QColor color);
    QVector<QColor> Colors() const;
    void SetColors(QVector<QColor> colors);
    QVector<double> ColorStops() const;
    void SetColorStops(QVector<double> stops);

    // The widget's non-hit area in bar coordinates; null when it has none.
    QRect NonHitArea(const QWidget* widget) const;
    // Registers (or, with add false, removes) a widget that receives the
    // mouse events falling on non-hit areas. Not owned.
    void OnRegisterMouseEvents(QWidget* widget, bool add);

    bool Hovered() const;
    bool MouseOnNonHitAreas(QMouseEvent* event) const;

public slots:
    // rect is in the coordinates of the bar's parent.
    void OnSetNonHitArea(QWidget* widget, const QRect& rect);

signals:
    void Showing();
    void Hiding();
    void FullyShown();
    void MoveBarShowing();
    void MoveBarHiding();
    void DoubleClicked();

protected:
    MoveBar(MoveBarPrivate& d, QWidget* parent);

    void Initialize();
    void PassMouseEventsToRegisteredWidgets(QMouseEvent* event);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    QScopedPointer<MoveBarPrivate> d_ptr;

private:
    Q_DECLARE_PRIVATE(MoveBar)
    Q_DISABLE_COPY(MoveBar)

    void CreateTitleLabel();
    void LayoutTitle();
    void DragTo(const QPoint& globalPos);
    void UpdateCursor(bool hovered);
};

} // namespace Kvl::UiToolkit
