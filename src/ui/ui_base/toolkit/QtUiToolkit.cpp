/*
 * Creates one shared toolkit on demand and turns requests for icons, actions, flyouts and dialogs
 * into objects handed to the caller. Icon work goes through the provider held in iconProvider_,
 * which is set at construction and can be replaced but never emptied, so the forwarding methods
 * use it without a null test. Flyouts and dialogs are passed straight to their own classes, and
 * the toolkit keeps no pointer to them. Only the creation of the instance is guarded against
 * concurrent threads; the provider pointer has no lock.
 */
#include "QtUiToolkit.h"

#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/DefaultIconProvider.h>
#include <ui_base/toolkit/MDialogBase.h>

#include <QWidget>

#include <atomic>

namespace Kvl::UiBase {

namespace {

std::atomic<QtUiToolkit*> g_instance{nullptr};

// Destroys the instance when the library is unloaded at process exit.
struct InstanceReaper {
    // The exchange takes the pointer out before the delete starts, so a load made during
    // destruction finds null and not a dying object.
    ~InstanceReaper() { delete g_instance.exchange(nullptr); }
};
InstanceReaper g_reaper;

} // namespace

// The usual path is a single acquire load. It pairs with the release half of the exchange below,
// so a thread that sees the pointer also sees the finished object behind it.
QtUiToolkit& QtUiToolkit::Instance()
{
    QtUiToolkit* current = g_instance.load(std::memory_order_acquire);
    if (current)
        return *current;
    auto* made = new QtUiToolkit;
    // A failed exchange writes the stored pointer into expected, so after losing the race expected
    // holds the winner and the final return needs no second load.
    QtUiToolkit* expected = nullptr;
    if (g_instance.compare_exchange_strong(expected, made, std::memory_order_acq_rel))
        return *made;
    // Another thread stored its instance first; that one stays.
    delete made;
    return *expected;
}

QtUiToolkit::QtUiToolkit() : iconProvider_(new DefaultIconProvider) {}

QtUiToolkit::~QtUiToolkit()
{
    delete iconProvider_;
}

void QtUiToolkit::IconProvider(IIconProvider* provider)
{
    // The test for the current provider matters as much as the null test: without it, the delete
    // below would destroy the very object about to be stored.
    if (!provider || provider == iconProvider_)
        return;
    // Pointers obtained earlier from the getter dangle from here on, so callers should fetch the
    // provider anew instead of keeping it.
    delete iconProvider_;
    iconProvider_ = provider;
}

const IIconProvider* QtUiToolkit::IconProvider() const
{
    return iconProvider_;
}

QIcon QtUiToolkit::CreateIcon(const QString& name, QAction* action, EIconType type, const QSize& size) const
{
    return iconProvider_->CreateIcon(name, action, type, size);
}

QIcon QtUiToolkit::CreateIcon(const QString& name) const
{
    return iconProvider_->CreateIcon(name);
}

void QtUiToolkit::UpdateIconSize(QAction* action, const QSize& size)
{
    iconProvider_->UpdateIconSize(action, size);
}

QIcon QtUiToolkit::UpdateIconSize(const QIcon& icon, const QSize& size)
{
    return iconProvider_->UpdateIconSize(icon, size);
}

QAction* QtUiToolkit::CreateAction(const QString& iconName, const QString& text, QObject* parent,
                                   const QKeySequence& shortcut, QObject* receiver, const char* member,
                                   QAction::MenuRole role) const
{
    // An empty name skips the provider altogether. Otherwise the icon comes from the virtual
    // one-name CreateIcon, so an override there also changes the icons of actions.
    QAction* action = iconName.isEmpty() ? new QAction(text, parent) : new QAction(CreateIcon(iconName), text, parent);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // The connection is made by string, so member must be in the form of the SLOT or SIGNAL macro.
    // As triggered() is named without its argument, a slot that requires the checked flag does not
    // match.
    if (receiver && member)
        QObject::connect(action, SIGNAL(triggered()), receiver, member);
    action->setMenuRole(role);
    return action;
}

void QtUiToolkit::EnableAction(const QList<QAction*>& actions, const QString& text, bool enabled)
{
    for (QAction* action : actions) {
        // The comparison is exact and includes case and mnemonic marks: "&Open" is not matched by
        // "Open". Null entries are skipped.
        if (action && action->text() == text)
            action->setEnabled(enabled);
    }
}

QAction* QtUiToolkit::FindAction(const QWidget* widget, const QString& text) const
{
    if (!widget || text.isEmpty())
        return nullptr;
    // Only actions added to this widget itself are searched, not those of its children.
    const QList<QAction*> actions = widget->actions();
    for (QAction* action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

FlyoutBase* QtUiToolkit::CreateFlyout(const QString& title, QWidget* mainPanel, QWidget* advancedPanel, bool showClose,
                                      bool showCancel, bool showApply, bool showReset, QWidget* parent)
{
    return FlyoutBase::Create(title, mainPanel, advancedPanel, showClose, showCancel, showApply, showReset, parent);
}

FlyoutBase* QtUiToolkit::CreateFlyout(QWidget* parent, const QString& title, QWidget* mainPanel,
                                      const QString& informationText, bool showClose, bool showCancel, bool showApply,
                                      bool showReset, QWidget* advancedPanel)
{
    return FlyoutBase::CreateWithInfo(parent, title, mainPanel, informationText, showClose, showCancel, showApply,
                                      showReset, advancedPanel);
}

MDialogBase* QtUiToolkit::CreateFlyoutDialog(QWidget* parent, const QString& title, QWidget* mainPanel,
                                             QWidget* advancedPanel, bool showClose, bool showCancel, bool showApply,
                                             bool showReset)
{
    // This overload passes the parent last, while the one with an information text passes it
    // first; keep the order when changing either call.
    return new MDialogBase(title, mainPanel, advancedPanel, showClose, showCancel, showApply, showReset, parent);
}

MDialogBase* QtUiToolkit::CreateFlyoutDialog(QWidget* parent, const QString& title, QWidget* mainPanel,
                                             const QString& informationText, bool showClose, bool showCancel,
                                             bool showApply, bool showReset, QWidget* advancedPanel)
{
    return new MDialogBase(parent, title, mainPanel, informationText, showClose, showCancel, showApply, showReset,
                           advancedPanel);
}

} // namespace Kvl::UiBase
