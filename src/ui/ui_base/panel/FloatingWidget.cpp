#include <Kvl/Platform/Windowing.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/panel/FloatingWidgetPrivate.h>
#include <ui_base/view/BaseView.h>

#include <QApplication>
#include <QChildEvent>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <stdexcept>

namespace Kvl {
namespace UiBase {

const QString FloatingWidget::OBJECT_NAME = QStringLiteral("floating widget");

// Only the X11 platform can draw a window without compositing; the offscreen
// and Wayland platforms, and every other system, blend translucent windows.
bool FloatingWidget::WindowsAreComposited()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    return Kvl::Platform::IsCompositingManagerRunning();
}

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

// What one child covers: its own mask where it has one (it draws and takes
// the pointer only there), else its geometry; composited, also what a
// graphics effect such as a drop shadow draws around it. Opaque, a shadow
// would only darken a box of the panel's own background around the child.
QRegion regionOf(const QWidget& child, bool withEffects)
{
    const QRect local = child.rect();
    const QRegion ownMask = child.mask();
    QRegion region = ownMask.isEmpty() ? QRegion(local) : ownMask.intersected(local);
    const QGraphicsEffect* effect = child.graphicsEffect();
    if (withEffects && ownMask.isEmpty() && effect != nullptr && effect->isEnabled())
        region += effect->boundingRectFor(QRectF(local)).toAlignedRect();
    return region.translated(child.pos());
}

// A widget native in its former parent (every child of a view that paints on
// the screen is) would make all the panel's children native: Qt keeps the
// siblings of a native child native. A native child is a window of its own
// that leaves black, over an opaque panel, whatever it does not paint. Only a
// widget without a parent can drop its native window, hence the step through
// none; given back to such a view, Qt makes it native again.
void comeInAlien(QWidget& widget)
{
    if (!widget.testAttribute(Qt::WA_NativeWindow))
        return;
    if (widget.parentWidget())
        widget.setParent(nullptr);
    widget.setAttribute(Qt::WA_NativeWindow, false);
}

bool isChildWidget(const QObject* object)
{
    return object->isWidgetType() && !static_cast<const QWidget*>(object)->isWindow();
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
    Q_D(FloatingWidget);
    setObjectName(OBJECT_NAME);
    setFocusPolicy(Qt::NoFocus);
    // Without a compositing manager a translucent window's transparent pixels
    // show black. Opaque, the panel fills what its children leave transparent
    // inside the shape with the colour of what lies beneath (paintEvent); the
    // shape leaves the rest to the window beneath.
    d->composited = WindowsAreComposited();
    if (d->composited)
        setAttribute(Qt::WA_TranslucentBackground);
    // Shaped before the native window exists, so that it never appears whole.
    setMask(nothingShownShape());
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
    comeInAlien(*widget);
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

QRegion FloatingWidget::shownRegion() const
{
    Q_D(const FloatingWidget);
    QRegion region;
    for (const QObject* object : children()) {
        if (!isChildWidget(object))
            continue;
        const auto* child = static_cast<const QWidget*>(object);
        if (!child->isHidden())
            region += regionOf(*child, d->composited);
    }
    return region.intersected(rect());
}

QRegion FloatingWidget::nothingShownShape()
{
    return QRegion(-1, -1, 1, 1);
}

// Nothing shown is a shape outside the window, not a hidden window: callers
// show and hide the panel themselves (the tooltip manager keeps one layer
// shown per view, the main panel reports its controls' visibility from it),
// and hiding behind their backs would undo their wish once a child shows.
void FloatingWidget::updateShape()
{
    Q_D(FloatingWidget);
    d->shapeUpdatePending = false;
    const QRegion shown = shownRegion();
    const QRegion shape = shown.isEmpty() ? nothingShownShape() : shown;
    // What leaves the shape is painted (transparent) before it goes: once
    // outside the shape it is never painted again, and a compositing manager
    // that keeps the window's pixels would go on showing what stood there.
    const QRegion leaving = mask().subtracted(shape).intersected(rect());
    if (isVisible() && !leaving.isEmpty())
        repaint(leaving);
    setMask(shape);
}

void FloatingWidget::scheduleShapeUpdate()
{
    Q_D(FloatingWidget);
    if (d->shapeUpdatePending)
        return;
    d->shapeUpdatePending = true;
    QMetaObject::invokeMethod(
        this, [this] { updateShape(); }, Qt::QueuedConnection);
}

bool FloatingWidget::isComposited() const
{
    Q_D(const FloatingWidget);
    return d->composited;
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
    if (watched->parent() == this && isChildWidget(watched)) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize: scheduleShapeUpdate(); break;
        default: break;
        }
    }
    // Queued: the window beneath is mapped right after its show event.
    if (event->type() == QEvent::Show && watched == d->windowToFollow.data()) {
        QMetaObject::invokeMethod(
            this, [this] { remapOverWindowBeneath(); }, Qt::QueuedConnection);
    }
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

// Opaque, what the children leave transparent shows the background colour of
// the widget that lies beneath each of them (the parent's where none does),
// not the panel's own: over a view, the view's backdrop; beneath a child that
// paints translucently, what the view itself shows there.
void FloatingWidget::paintEvent(QPaintEvent* event)
{
    Q_D(FloatingWidget);
    QWidget* parent = parentWidget();
    if (!d->composited && parent != nullptr) {
        QPainter painter(this);
        for (const QRect& area : event->region()) {
            const QPoint beneath = parent->mapFromGlobal(mapToGlobal(area.center()));
            const QWidget* under = parent->childAt(beneath);
            painter.fillRect(area, (under != nullptr ? under : parent)->palette().window());
        }
        paintPicturesBeneath(painter, seeThroughRegion().intersected(event->region()));
    }
    QDialog::paintEvent(event);
}

QRegion FloatingWidget::seeThroughRegion() const
{
    QRegion region;
    for (const QObject* object : children()) {
        if (!isChildWidget(object))
            continue;
        const auto* child = static_cast<const QWidget*>(object);
        if (!child->isHidden() && child->testAttribute(Qt::WA_TranslucentBackground))
            region += regionOf(*child, false);
    }
    return region.intersected(rect());
}

void FloatingWidget::paintPicturesBeneath(QPainter& painter, const QRegion& region)
{
    QWidget* parent = parentWidget();
    if (parent == nullptr)
        return;
    for (const QRect& area : region) {
        const QPoint beneath = parent->mapFromGlobal(mapToGlobal(area.center()));
        BaseView* view = nullptr;
        for (QWidget* w = parent->childAt(beneath); w != nullptr && view == nullptr && w != parent;
             w = w->parentWidget())
            view = qobject_cast<BaseView*>(w);
        if (view == nullptr)
            view = qobject_cast<BaseView*>(parent);
        if (view == nullptr)
            continue;
        const QRect inView(view->mapFromGlobal(mapToGlobal(area.topLeft())), area.size());
        const QRect shown = inView.intersected(view->rect());
        const QImage picture = view->shownPicture(shown);
        if (picture.isNull())
            continue;
        painter.drawImage(mapFromGlobal(view->mapToGlobal(shown.topLeft())), picture);
        // Each new picture of the view is shown beneath the children again.
        connect(view, &BaseView::PictureShown, this, &FloatingWidget::OnPictureShown, Qt::UniqueConnection);
    }
}

void FloatingWidget::OnPictureShown()
{
    Q_D(FloatingWidget);
    if (d->composited || !isVisible())
        return;
    const QRegion seeThrough = seeThroughRegion();
    if (!seeThrough.isEmpty())
        update(seeThrough);
}

// Shaped before it is mapped: the show event comes before the window does.
void FloatingWidget::showEvent(QShowEvent* event)
{
    updateShape();
    followWindowBeneath();
    QDialog::showEvent(event);
}

// An X window manager learns whose transient a window is when it maps it, and
// only if that owner is mapped already: a panel mapped before the window it
// lies over stays an unrelated window, which the manager stacks below that
// window once it maps and on every click into it. Such a panel is mapped
// again as soon as the window beneath shows.
void FloatingWidget::followWindowBeneath()
{
    Q_D(FloatingWidget);
    if (d->remapping || QGuiApplication::platformName() != QLatin1String("xcb") || !parentWidget())
        return;
    QWidget* beneath = parentWidget()->window();
    if (beneath == nullptr || beneath == this || beneath->isVisible() || d->windowToFollow == beneath)
        return;
    // The filter stays: the window beneath may be the parent or the main
    // window, whose moves the panel follows through the same filter.
    d->windowToFollow = beneath;
    beneath->installEventFilter(this);
}

void FloatingWidget::remapOverWindowBeneath()
{
    Q_D(FloatingWidget);
    d->windowToFollow = nullptr;
    if (!isVisible())
        return;
    d->remapping = true;
    QDialog::setVisible(false);
    QDialog::setVisible(true);
    raise();
    d->remapping = false;
}

void FloatingWidget::resizeEvent(QResizeEvent* event)
{
    scheduleShapeUpdate();
    QDialog::resizeEvent(event);
}

// A child may still be under construction when it is added: only watched
// here, looked at when the queued update runs.
void FloatingWidget::childEvent(QChildEvent* event)
{
    QObject* child = event->child();
    if (child->isWidgetType()) {
        if (event->added()) {
            child->installEventFilter(this);
            scheduleShapeUpdate();
        } else if (event->removed()) {
            child->removeEventFilter(this);
            scheduleShapeUpdate();
        }
    }
    QDialog::childEvent(event);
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
