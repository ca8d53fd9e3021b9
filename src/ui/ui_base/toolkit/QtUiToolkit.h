#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/toolkit/IIconProvider.h>

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QSize>
#include <QString>

class QWidget;

namespace Kvl::UiBase {

class FlyoutBase;
class MDialogBase;

// The one factory through which the system makes its actions, their icons,
// flyout panels and flyout dialogs. Reached through Instance(); it owns its
// icon provider (by default one that reads PNG or SVG resources).
class KVL_UI_BASE_EXPORT QtUiToolkit {
public:
    // Made on first use from any thread (the first instance stored wins) and
    // destroyed at process exit.
    static QtUiToolkit& Instance();

    QtUiToolkit();
    virtual ~QtUiToolkit();

    // Takes ownership of a new provider; a null provider or the current one
    // is ignored.
    virtual void IconProvider(IIconProvider* provider);
    virtual const IIconProvider* IconProvider() const;

    virtual QIcon CreateIcon(const QString& name, QAction* action, EIconType type = eIconTypePng,
                             const QSize& size = QSize(-1, -1)) const;
    virtual QIcon CreateIcon(const QString& name) const;
    virtual void UpdateIconSize(QAction* action, const QSize& size);
    virtual QIcon UpdateIconSize(const QIcon& icon, const QSize& size);

    // An action owned by parent, with the icon of iconName when given, the
    // shortcut when not empty, and triggered() connected to member of
    // receiver when both are given.
    virtual QAction* CreateAction(const QString& iconName, const QString& text, QObject* parent,
                                  const QKeySequence& shortcut = QKeySequence(), QObject* receiver = nullptr,
                                  const char* member = nullptr,
                                  QAction::MenuRole role = QAction::TextHeuristicRole) const;
    // Enables or disables every action of the list whose text equals text.
    virtual void EnableAction(const QList<QAction*>& actions, const QString& text, bool enabled);

    // The first of the widget's actions whose text equals text; null for a
    // null widget or an empty text.
    QAction* FindAction(const QWidget* widget, const QString& text) const;

    // A new flyout panel; null (with a warning) when mainPanel is null, as a
    // flyout without a panel has nothing to show.
    FlyoutBase* CreateFlyout(const QString& title, QWidget* mainPanel, QWidget* advancedPanel, bool showClose,
                             bool showCancel, bool showApply, bool showReset, QWidget* parent = nullptr);
    FlyoutBase* CreateFlyout(QWidget* parent, const QString& title, QWidget* mainPanel, const QString& informationText,
                             bool showClose, bool showCancel, bool showApply, bool showReset,
                             QWidget* advancedPanel = nullptr);

    // A new movable dialog around a flyout made from the same arguments.
    MDialogBase* CreateFlyoutDialog(QWidget* parent, const QString& title, QWidget* mainPanel, QWidget* advancedPanel,
                                    bool showClose, bool showCancel, bool showApply, bool showReset);
    MDialogBase* CreateFlyoutDialog(QWidget* parent, const QString& title, QWidget* mainPanel,
                                    const QString& informationText, bool showClose, bool showCancel, bool showApply,
                                    bool showReset, QWidget* advancedPanel = nullptr);

private:
    Q_DISABLE_COPY(QtUiToolkit)

    IIconProvider* iconProvider_ = nullptr;
};

} // namespace Kvl::UiBase
