/*
 * Tracks tooltip controllers by group name, so that the others of a group can be hidden, and keeps
 * one floating layer per view, created on demand. The registry filters the events of its layers: a
 * Show hides the other layers and makes that layer current, a Hide of the current layer clears it,
 * and a destroyed layer is dropped from the map. The shared instance is published through an
 * atomic pointer and deleted by an exit handler.
 */
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/tooltip/ATooltipObject.h>
#include <ui_base/tooltip/TooltipManager.h>
#include <ui_base/tooltip/TooltipManagerPrivate.h>
#include <ui_base/view/BaseView.h>

#include <QEvent>

#include <atomic>
#include <cstdlib>

namespace Kvl::UiBase {

// Trivially destructible, so it stays readable while other statics are torn
// down after the instance was deleted.
std::atomic<TooltipManager*> tooltipManagerInstance{nullptr};

namespace {

std::atomic<bool> tooltipManagerGone{false};

// Clearing the pointer before the delete makes ExistingInstance return null while the registry is
// being destroyed.
void DeleteTooltipManagerAtExit()
{
    tooltipManagerGone.store(true);
    delete tooltipManagerInstance.exchange(nullptr);
}

} // namespace

TooltipManager& TooltipManager::GetInstance()
{
    TooltipManager* existing = tooltipManagerInstance.load(std::memory_order_acquire);
    if (existing)
        return *existing;
    auto* created = new TooltipManager(nullptr);
    // On failure the exchange writes the winner's pointer into existing, so the thread that lost
    // the race returns that one.
    if (!tooltipManagerInstance.compare_exchange_strong(existing, created, std::memory_order_acq_rel)) {
        delete created;
        return *existing;
    }
    // After process exit a late caller gets a fresh registry that is never
    // deleted, rather than a dangling one.
    if (!tooltipManagerGone.load())
        std::atexit(&DeleteTooltipManagerAtExit);
    return *created;
}

TooltipManager* TooltipManager::ExistingInstance()
{
    return tooltipManagerInstance.load(std::memory_order_acquire);
}

TooltipManager::TooltipManager(QObject* parent) : QObject(parent), d_ptr(new TooltipManagerPrivate) {}

TooltipManager::~TooltipManager()
{
    delete d_ptr;
}

// Keys are visited in sorted order: a controller listed under "a" and "b" is reported as "a". The
// const_cast only serves the pointer comparison.
QString TooltipManager::GroupOf(const ATooltipObject* tooltip) const
{
    for (auto it = d_ptr->groups.constBegin(); it != d_ptr->groups.constEnd(); ++it) {
        if (it.value().contains(const_cast<ATooltipObject*>(tooltip)))
            return it.key();
    }
    return QString();
}

QList<ATooltipObject*> TooltipManager::TooltipsInGroup(const QString& group) const
{
    return d_ptr->groups.value(group);
}

// Stays true after the last controller has left, since RemoveTooltip empties the lists but keeps
// their keys.
bool TooltipManager::HasGroup(const QString& group) const
{
    return d_ptr->groups.contains(group);
}

void TooltipManager::AddTooltip(ATooltipObject* tooltip, const QString& group)
{
    if (!tooltip)
        return;
    // The subscript creates a missing group. Each list holds a controller at most once, which lets
    // HideAllTooltipsInGroupExcept drop it with a single removeOne.
    QList<ATooltipObject*>& list = d_ptr->groups[group];
    if (!list.contains(tooltip))
        list.append(tooltip);
}

void TooltipManager::RemoveTooltip(ATooltipObject* tooltip)
{
    // Every group, the unnamed one included: a controller left in any list
    // would be hidden after its death.
    for (auto it = d_ptr->groups.begin(); it != d_ptr->groups.end(); ++it)
        it.value().removeAll(tooltip);
}

void TooltipManager::HideAllTooltipsInGroupExcept(ATooltipObject* except, const QString& group)
{
    // A controller that is in no group yields an empty name, and then nothing is hidden.
    const QString name = group.isEmpty() ? GroupOf(except) : group;
    if (name.isEmpty() || !d_ptr->groups.contains(name))
        return;
    // A snapshot: hiding may add or remove controllers.
    QList<ATooltipObject*> others = d_ptr->groups.value(name);
    others.removeOne(except);
    for (ATooltipObject* tooltip : others) {
        // One hidden before may have been destroyed meanwhile.
        if (d_ptr->groups.value(name).contains(tooltip))
            tooltip->HideTooltip();
    }
}

QWidget* TooltipManager::getTooltipLayer(ATooltipObject* tooltip)
{
    if (!tooltip)
        return nullptr;
    BaseView* view = nullptr;
    // The nearest BaseView among the QObject ancestors gets the layer, so tooltips that find the
    // same view share one.
    for (QObject* o = tooltip->parent(); o && !view; o = o->parent())
        view = qobject_cast<BaseView*>(o);
    if (!view)
        return nullptr;
    if (QWidget* layer = d_ptr->layers.value(view))
        return layer;
    auto* layer = new FloatingWidget(view);
    layer->installEventFilter(this);
    d_ptr->layers.insert(view, layer);
    connect(layer, &QObject::destroyed, this, &TooltipManager::onLayerDeleted);
    return layer;
}

QWidget* TooltipManager::LayerOf(const QWidget* view) const
{
    return d_ptr->layers.value(const_cast<QWidget*>(view));
}

int TooltipManager::LayerCount() const
{
    return d_ptr->layers.size();
}

QWidget* TooltipManager::CurrentLayer() const
{
    return d_ptr->currentLayer;
}

bool TooltipManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        QWidget* shown = nullptr;
        for (QWidget* layer : d_ptr->layers) {
            if (layer == watched)
                shown = layer;
        }
        if (shown) {
            for (QWidget* layer : d_ptr->layers) {
                if (layer != shown)
                    layer->hide();
            }
            // Hiding the previous layer sends its Hide event through this filter, which clears
            // currentLayer. The new value is therefore set after the loop.
            d_ptr->currentLayer = shown;
        }
    } else if (event->type() == QEvent::Hide && watched == d_ptr->currentLayer) {
        d_ptr->currentLayer = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

void TooltipManager::onViewVisibilityChange(bool visible)
{
    // The current layer's own Hide event would clear it; remember it.
    QWidget* current = d_ptr->currentLayer;
    // With no current layer, every layer is hidden, even when visible is true.
    for (QWidget* layer : d_ptr->layers) {
        if (layer == current) {
            layer->setVisible(visible);
            if (visible)
                layer->raise();
        } else {
            layer->hide();
        }
    }
    // Restored so that a later call with true brings the same layer back.
    if (!visible)
        d_ptr->currentLayer = current;
}

void TooltipManager::onLayerDeleted(QObject* layer)
{
    // The object is already in its QObject destructor when this signal arrives, so only its
    // address is compared and nothing is called on it.
    for (auto it = d_ptr->layers.begin(); it != d_ptr->layers.end(); ++it) {
        if (static_cast<QObject*>(it.value()) == layer) {
            d_ptr->layers.erase(it);
            break;
        }
    }
    // A deleted layer must not count as the shown one.
    if (static_cast<QObject*>(d_ptr->currentLayer) == layer)
        d_ptr->currentLayer = nullptr;
}

} // namespace Kvl::UiBase
