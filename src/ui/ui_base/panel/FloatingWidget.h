#pragma once

#include "kvl_ui_base_export.h"

#include <QDialog>
#include <QMargins>
#include <QScopedPointer>

class QKeyEvent;

namespace Kvl {
namespace UiBase {

class FloatingWidgetPrivate;

// A frameless, translucent window laid exactly over its parent widget (inset by
// margins) that follows the parent and the main window when they move or are
// resized. Widgets hosted in it float above a view without being clipped by it.
class KVL_UI_BASE_EXPORT FloatingWidget : public QDialog {
    Q_OBJECT

public:
    static const QString OBJECT_NAME;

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

    QScopedPointer<FloatingWidgetPrivate> d_ptr;

private slots:
    void OnHostedWidgetDestroyed(QObject* object);

private:
    Q_DECLARE_PRIVATE(FloatingWidget)
    Q_DISABLE_COPY(FloatingWidget)

    QWidget* mainWindow();
    bool isOwnAncestor(const QWidget* widget) const;
    void resizeToParent();
    void removeAllFilters();
};

} // namespace UiBase
} // namespace Kvl
