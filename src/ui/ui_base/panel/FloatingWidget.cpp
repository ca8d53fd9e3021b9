#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/panel/FloatingWidgetPrivate.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMoveEvent>
#include <QResizeEvent>

#include <stdexcept>

namespace Kvl {
namespace UiBase {

const QString FloatingWidget::OBJECT_NAME = QStringLiteral("floating widget");

namespace {

// Runs before QDialog sees the parent, so that a refused panel never exists
// as a window; the private part is not owned yet and is released here.
QWidget* checkedParent(QWidget* parent, FloatingWidgetPrivate& d)
{
    if (!parent) {
        delete &d;
        throw std::runtime_error("null widget");
    }
    return parent;
}

} // namespace

// QWidget::isAncestorOf stops at window borders, and the panel is a window of
// its own: walk the whole chain, so that hosting never makes a parent cycle.
bool FloatingWidget::isOwnAncestor(const QWidget* widget) const
{
    for (const QWidget* w = this; w; w = w->parentWidget()) {
        if (w == widget)
            return true;
    }
    return false;
}

FloatingWidget::FloatingWidget(QWidget* parent) : FloatingWidget(*new FloatingWidgetPrivate, parent) {}

FloatingWidget::FloatingWidget(FloatingWidgetPrivate& d, QWidget* parent)
    : QDialog(checkedParent(parent, d), Qt::FramelessWindowHint), d_ptr(&d)
{
    initialize();
}

FloatingWidget::~FloatingWidget()
{
    Q_D(FloatingWidget);
    // Hosted widgets die with the panel as its children; their destroyed
    // signals must not reach this half-destroyed object.
    for (auto it = d->hostedWidgets.constBegin(); it != d->hostedWidgets.constEnd(); ++it)
        disconnect(it.key(), nullptr, this, nullptr);
    removeAllFilters();
}

void FloatingWidget::initialize()
{
    setObjectName(OBJECT_NAME);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

QWidget* FloatingWidget::mainWindow()
{
    Q_D(FloatingWidget);
    if (d->mainWindow)
        return d->mainWindow;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QMainWindow*>(w)) {
            d->mainWindow = w;
            return w;
        }
    }
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* w : topLevels) {
        if (qobject_cast<QMainWindow*>(w)) {
            d->mainWindow = w;
            return w;
        }
    }
    return nullptr;
}

void FloatingWidget::setUp()
{
    Q_D(FloatingWidget);
    if (!d->mainWindowFilterInstalled) {
        if (QWidget* main = mainWindow()) {
            main->installEventFilter(this);
            d->mainWindowFilterInstalled = true;
        }
    }
    if (!d->parentFilterInstalled && parentWidget()) {
        parentWidget()->installEventFilter(this);
        d->parentFilterInstalled = true;
    }
}

void FloatingWidget::setEventFilterForMainWindow(bool on)
{
    Q_D(FloatingWidget);
    QWidget* main = mainWindow();
    if (!main)
        return;
    if (on)
        main->installEventFilter(this);
    else
        main->removeEventFilter(this);
    d->mainWindowFilterInstalled = on;
}

void FloatingWidget::setEventFilterForParentWindow(bool on)
{
    Q_D(FloatingWidget);
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    if (on)
        parent->installEventFilter(this);
    else
        parent->removeEventFilter(this);
    d->parentFilterInstalled = on;
}

void FloatingWidget::removeAllFilters()
{
    Q_D(FloatingWidget);
    if (d->mainWindow)
        d->mainWindow->removeEventFilter(this);
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    d->mainWindowFilterInstalled = false;
    d->parentFilterInstalled = false;
}

bool FloatingWidget::addWidget(QWidget* widget)
{
    Q_D(FloatingWidget);
    if (!widget || isOwnAncestor(widget) || d->hostedWidgets.contains(widget))
        return false;
    QWidget* previousParent = widget->parentWidget();
    widget->setParent(this);
    if (d->hostedWidgets.isEmpty())
        setUp();
    installEventFilter(widget);
    d->hostedWidgets.insert(widget, previousParent);
    connect(widget, &QObject::destroyed, this, &FloatingWidget::OnHostedWidgetDestroyed, Qt::UniqueConnection);
    resizeToParent();
    return true;
}

bool FloatingWidget::removeWidget(QWidget* widget)
{
    Q_D(FloatingWidget);
    if (!widget || !d->hostedWidgets.contains(widget))
        return false;
    const QPointer<QWidget> previousParent = d->hostedWidgets.take(widget);
    disconnect(widget, &QObject::destroyed, this, &FloatingWidget::OnHostedWidgetDestroyed);
    widget->setParent(previousParent.data());
    removeEventFilter(widget);
    if (d->hostedWidgets.isEmpty())
        removeAllFilters();
    return true;
}

bool FloatingWidget::isHosted(const QWidget* widget) const
{
    Q_D(const FloatingWidget);
    return d->hostedWidgets.contains(const_cast<QWidget*>(widget));
}

int FloatingWidget::hostedCount() const
{
    Q_D(const FloatingWidget);
    return d->hostedWidgets.size();
}

void FloatingWidget::OnHostedWidgetDestroyed(QObject* object)
{
    Q_D(FloatingWidget);
    // Only the QObject part is left: look the entry up by address alone.
    for (auto it = d->hostedWidgets.begin(); it != d->hostedWidgets.end(); ++it) {
        if (static_cast<QObject*>(it.key()) == object) {
            d->hostedWidgets.erase(it);
            break;
        }
    }
    if (d->hostedWidgets.isEmpty())
        removeAllFilters();
}

void FloatingWidget::setMargins(const QMargins& margins)
{
    setMargins(margins.left(), margins.top(), margins.right(), margins.bottom());
}

void FloatingWidget::setMargins(int left, int top, int right, int bottom)
{
    Q_D(FloatingWidget);
    d->leftMargin = left;
    d->topMargin = top;
    d->rightMargin = right;
    d->bottomMargin = bottom;
    updateGeometry();
}

QMargins FloatingWidget::margins() const
{
    Q_D(const FloatingWidget);
    return QMargins(d->leftMargin, d->topMargin, d->rightMargin, d->bottomMargin);
}

bool FloatingWidget::isMainWindowFilterInstalled() const
{
    Q_D(const FloatingWidget);
    return d->mainWindowFilterInstalled;
}

bool FloatingWidget::isParentFilterInstalled() const
{
    Q_D(const FloatingWidget);
    return d->parentFilterInstalled;
}

void FloatingWidget::updateGeometry()
{
    if (!parentWidget())
        return;
    onParentWidgetMove(parentWidget()->pos());
    resizeToParent();
}

void FloatingWidget::resizeToParent()
{
    if (parentWidget())
        onParentWidgetSizeChanged(parentWidget()->size());
}

void FloatingWidget::onParentWidgetMove(const QPoint& pos)
{
    Q_D(FloatingWidget);
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    QWidget* grandparent = parent->parentWidget();
    const QPoint parentTopLeft = grandparent ? grandparent->mapToGlobal(pos) : parent->mapToGlobal(QPoint(0, 0));
    move(parentTopLeft + QPoint(d->leftMargin, d->topMargin));
}

void FloatingWidget::onParentWidgetSizeChanged(const QSize& size)
{
    Q_D(FloatingWidget);
    if (!parentWidget())
        return;
    resize(size.width() - d->leftMargin - d->rightMargin, size.height() - d->topMargin - d->bottomMargin);
}

void FloatingWidget::onMainWindowMove()
{
    if (parentWidget())
        onParentWidgetMove(parentWidget()->pos());
}

bool FloatingWidget::eventFilter(QObject* watched, QEvent* event)
{
    Q_D(FloatingWidget);
    QWidget* parent = parentWidget();
    if (event->type() == QEvent::Move && watched == d->mainWindow.data()) {
        onMainWindowMove();
    } else if (parent && watched == parent) {
        if (event->type() == QEvent::Move)
            onParentWidgetMove(static_cast<QMoveEvent*>(event)->pos());
        else if (event->type() == QEvent::Resize)
            onParentWidgetSizeChanged(static_cast<QResizeEvent*>(event)->size());
    }
    return QDialog::eventFilter(watched, event);
}

void FloatingWidget::show()
{
    QWidget::show();
    raise();
}

void FloatingWidget::keyPressEvent(QKeyEvent* event)
{
    // A floating panel is never closed or accepted from the keyboard: it lives
    // as long as the view it lies over.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->ignore(); return;
    default: QDialog::keyPressEvent(event);
    }
}

} // namespace UiBase
} // namespace Kvl
