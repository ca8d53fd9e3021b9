/*
 * Keeps a flyout's docked panels and each panel's side in dynamic properties, and adds helpers for
 * the style sheet, the main window lookup and mouse events. setSubWidgets stores the panels as
 * plain addresses, while a guard object, a child of the flyout, strikes out an address when its
 * panel is destroyed. getSubWidgets reads the same property back. Panels have to be recorded
 * through setSubWidgets, because that call is what starts the watching.
 */
#include <ui_base/window/UiUtils.h>

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>

namespace Kvl::UiBase {

namespace {

const char* const kSubWidgetsProperty = "sub_widgets";
const char* const kDirectionToProperty = "direction_to";
const char* const kToolkitStyleSheet = ":/qss/libkvlkit.css";
const char* const kSubWidgetGuardName = "kvl_sub_widget_guard";

QVariantList toVariantList(const QList<QWidget*>& panels)
{
    QVariantList entries;
    entries.reserve(panels.size());
    for (QWidget* panel : panels)
        entries.append(QVariant::fromValue(static_cast<void*>(panel)));
    return entries;
}

void* toPointer(const QVariant& entry)
{
    if (entry.userType() == QMetaType::VoidStar)
        return entry.value<void*>();
    // QVariant::convert changes the variant it is called on and the entry is const, hence the
    // copy.
    QVariant converted = entry;
    if (converted.convert(QMetaType::VoidStar))
        return converted.value<void*>();
    return nullptr;
}

// Lives as a child of a flyout and takes destroyed panels out of its
// "sub_widgets" list: the list holds plain addresses, and a panel may be
// deleted without being undocked first.
class SubWidgetGuard : public QObject {
public:
    explicit SubWidgetGuard(QObject* flyout) : QObject(flyout), m_flyout(flyout)
    {
        setObjectName(QString::fromLatin1(kSubWidgetGuardName));
        // A dying flyout deletes its children (the panels among them); its
        // list must not be rewritten while it is half destroyed.
        connect(flyout, &QObject::destroyed, this, [this] { m_flyout = nullptr; });
    }

    static SubWidgetGuard* Of(QObject* flyout)
    {
        // The class has no Q_OBJECT, so qobject_cast cannot identify it; the object name filters
        // the children and dynamic_cast confirms the type.
        for (QObject* child : flyout->children()) {
            if (child->objectName() == QLatin1String(kSubWidgetGuardName)) {
                if (auto* guard = dynamic_cast<SubWidgetGuard*>(child))
                    return guard;
            }
        }
        return new SubWidgetGuard(flyout);
    }

    void Watch(QWidget* panel)
    {
        // A panel recorded again, say after a reorder, must not be connected a second time.
        if (!panel || m_watched.contains(panel))
            return;
        m_watched.insert(panel);
        // By the time destroyed() arrives the panel is no longer a QWidget, so only its address is
        // used. It is taken from the QWidget pointer, as in toVariantList, so that both compare
        // equal.
        void* address = panel;
        connect(panel, &QObject::destroyed, this, [this, address] { OnPanelDestroyed(address); });
    }

private:
    void OnPanelDestroyed(void* address)
    {
        // Forgetting the address first lets a later panel allocated at the same place be watched
        // again.
        m_watched.remove(address);
        if (!m_flyout)
            return;
        QVariantList entries = m_flyout->property(kSubWidgetsProperty).toList();
        QVariantList kept;
        for (const QVariant& entry : entries) {
            if (toPointer(entry) != address)
                kept.append(entry);
        }
        // A panel undocked earlier is still watched but no longer listed; the property is then
        // left alone.
        if (kept.size() != entries.size())
            m_flyout->setProperty(kSubWidgetsProperty, kept);
    }

    QObject* m_flyout;
    QSet<void*> m_watched;
};

} // namespace

int registerDirectionMetaType()
{
    // The static local registers the type on the first call; later calls just return the id.
    static const int typeId = qRegisterMetaType<EDirection>("Kvl::UiBase::EDirection");
    return typeId;
}

bool loadToolkitStyleSheet()
{
    // The cast also gives null for a plain QCoreApplication, which has no style sheet.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || !application->styleSheet().isEmpty())
        return false;
    QFile file(QString::fromLatin1(kToolkitStyleSheet));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString styleSheet = QString::fromUtf8(file.readAll());
    if (styleSheet.isEmpty())
        return false;
    application->setStyleSheet(styleSheet);
    return true;
}

QList<QWidget*> getSubWidgets(QWidget* flyout)
{
    QList<QWidget*> panels;
    if (!flyout)
        return panels;
    const QVariantList entries = flyout->property(kSubWidgetsProperty).toList();
    for (const QVariant& entry : entries)
        panels.append(static_cast<QWidget*>(toPointer(entry)));
    return panels;
}

void setSubWidgets(QObject* flyout, const QList<QWidget*>& panels)
{
    if (!flyout)
        return;
    SubWidgetGuard* guard = SubWidgetGuard::Of(flyout);
    // Watch skips null panels, yet they stay in the stored list as null entries, so readers have
    // to check for them.
    for (QWidget* panel : panels)
        guard->Watch(panel);
    flyout->setProperty(kSubWidgetsProperty, toVariantList(panels));
}

void setDirectionTo(QWidget* panel, EDirection side)
{
    if (!panel)
        return;
    registerDirectionMetaType();
    panel->setProperty(kDirectionToProperty, QVariant::fromValue(side));
}

EDirection getDirectionTo(QObject* panel)
{
    if (!panel)
        return eDirectionNone;
    const QVariant side = panel->property(kDirectionToProperty);
    if (side.userType() != registerDirectionMetaType())
        return eDirectionLeft;
    return side.value<EDirection>();
}

QMainWindow* findMainWindowAncestor(QWidget* widget)
{
    for (QWidget* ancestor = widget ? widget->parentWidget() : nullptr; ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* mainWindow = qobject_cast<QMainWindow*>(ancestor))
            return mainWindow;
    }
    return nullptr;
}

QMouseEvent* createMappedMouseEvent(const QMouseEvent* event, QWidget* widget)
{
    if (!event)
        return nullptr;
    // The event's local position belongs to the widget that received it; the global one can be
    // mapped into another widget.
    const QPoint global = event->globalPos();
    const QPoint local = widget ? widget->mapFromGlobal(global) : global;
    return new QMouseEvent(event->type(), local, global, event->button(), event->buttons(), event->modifiers());
}

} // namespace Kvl::UiBase
