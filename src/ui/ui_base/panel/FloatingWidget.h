#pragma once

#include "kvl_ui_base_export.h"

#include <QDialog>
#include <QMargins>
#include <QRegion>
#include <QScopedPointer>

class QKeyEvent;
class QPainter;

namespace Kvl {
namespace UiBase {

class FloatingWidgetPrivate;

// A frameless, translucent window laid exactly over its parent widget (inset by
// margins) that follows the parent and the main window when they move or are
// resized. Widgets hosted in it float above a view without being clipped by it.
//
// The window is shaped to what its children show (QWidget::setMask, which on
// X11 sets the window's bounding shape and so clips both drawing and input):
// everywhere else the pointer reaches the view beneath and the view's own
// pixels show, with or without a compositing manager. Without one the window
// is opaque, as its transparent pixels would show black: beneath a
// translucent child it then paints what the view beneath shows (a 3D view's
// last frame, again at each new frame), so that the child lies over the
// model as it would be blended.
class KVL_UI_BASE_EXPORT FloatingWidget : public QDialog {
    Q_OBJECT

public:
    static const QString OBJECT_NAME;

    // Whether translucent windows are blended by a compositing manager: only
    // an X11 display without one shows their transparent pixels as they are,
    // so a window there has to be shaped to what it paints.
    static bool WindowsAreComposited();

    // Throws std::runtime_error("null widget") when parent is null: the panel
    // has nothing to lie over without one.
    explicit FloatingWidget(QWidget* parent);
    ~FloatingWidget() override;

    // Both answer whether anything changed: false for a null widget, one
    // already hosted (or not hosted, for removal), and for the panel itself or
    // one of its ancestors, which cannot become its child.
    bool addWidget(QWidget* widget);
    bool removeWidget(QWidget* widget);
    bool isHosted(const QWidget* widget) const;
    int hostedCount() const;

    void setMargins(const QMargins& margins);
    void setMargins(int left, int top, int right, int bottom);
    QMargins margins() const;

    // Places and sizes the panel over its parent.
    void updateGeometry();
    // Installs the event filters on the main window and the parent, once.
    void setUp();

    bool isMainWindowFilterInstalled() const;
    bool isParentFilterInstalled() const;

    // What the visible children show, in the panel's coordinates: each shown
    // child's geometry (its own mask where it has one), clipped to the panel.
    // Empty when nothing shows.
    QRegion shownRegion() const;
    // Gives the window the shape of shownRegion() now. Happens by itself,
    // once per turn of the event loop, when a child is shown, hidden, moved,
    // resized, added or removed; call it after changing a child's mask.
    void updateShape();
    // The shape of a panel that shows nothing: one pixel outside the window.
    // An empty region would clear the mask and make the whole window take
    // the pointer again.
    static QRegion nothingShownShape();
    // Whether the panel is drawn translucent over a compositing manager
    // (true) or opaque where its children show (false); decided when built.
    bool isComposited() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Shows and raises the panel above its siblings.
    void show();

protected:
    FloatingWidget(FloatingWidgetPrivate& d, QWidget* parent);

    void initialize();
    void setEventFilterForMainWindow(bool on);
    void setEventFilterForParentWindow(bool on);
    void onParentWidgetMove(const QPoint& pos);
    void onParentWidgetSizeChanged(const QSize& size);
    void onMainWindowMove();

    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

    QScopedPointer<FloatingWidgetPrivate> d_ptr;

private slots:
    void OnHostedWidgetDestroyed(QObject* object);
    void OnPictureShown();

private:
    Q_DECLARE_PRIVATE(FloatingWidget)
    Q_DISABLE_COPY(FloatingWidget)

    QWidget* mainWindow();
    bool isOwnAncestor(const QWidget* widget) const;
    void followWindowBeneath();
    void remapOverWindowBeneath();
    void resizeToParent();
    void removeAllFilters();
    void scheduleShapeUpdate();
    // Where shown children paint translucently (the attribute says so).
    QRegion seeThroughRegion() const;
    // Fills the parts of region with what the view beneath shows, where it
    // draws pictures of its own; the rest of region is left as it is.
    void paintPicturesBeneath(QPainter& painter, const QRegion& region);
};

} // namespace UiBase
} // namespace Kvl
