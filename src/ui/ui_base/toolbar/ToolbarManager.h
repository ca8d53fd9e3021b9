#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/command/DynamicCommandGroupStateProtocol.h>

#include <QObject>
#include <QString>

class QEvent;

namespace Kvl::UiBase {

class CommandBase;
class CommandGroup;
class ToolBar;
class ToolbarManagerPrivate;

// Gives every dynamic command group a toolbar of its own that lines up, behind
// a separator, just past a main toolbar. A group's toolbar is hidden until the
// group is announced as begun and hidden again when it ends; hidden toolbars
// leave no gap. Announcements are collected for ACTION_DELAY_MS and only the
// newest state of each toolbar is applied, so a group that ends and begins
// again at once does not flicker.
class KVL_UI_BASE_EXPORT ToolbarManager : public QObject, public DynamicCommandGroupStateProtocol {
    Q_OBJECT

public:
    // Debounce interval of the announcements.
    static const int ACTION_DELAY_MS;

    // The manager becomes a Qt child of the main toolbar's parent widget.
    explicit ToolbarManager(ToolBar* mainToolBar);
    ~ToolbarManager() override;

    ToolbarManager(const ToolbarManager&) = delete;
    ToolbarManager& operator=(const ToolbarManager&) = delete;

    // Every nested group gets its own toolbar; new toolbars start hidden.
    void addDynamicCommandGroup(CommandGroup* group);
    // A group is removed child by child; a toolbar losing its last button is
    // taken out of the row and deleted.
    void removeDynamicCommand(CommandBase* command);
    bool findDynamicCommand(const QString& commandId) const;

    void commandGroupBegan(CommandGroup* group) override;
    void commandGroupEnded(CommandGroup* group) override;

    // The dynamic toolbars in row order, hidden ones included.
    QList<ToolBar*> dynamicToolbars() const;
    // The toolbar of the group with that id, or null.
    ToolBar* dynamicToolbar(const QString& groupCommandId) const;
    // The separator image at the start of the row.
    QWidget* separator() const;
    // Where the row starts: just past the main toolbar.
    QPoint panelPosition() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void onActionTimerTimeOut();

protected:
    // Name of the dynamic property carrying a dynamic toolbar's group id.
    static const QString COMMANDGROUP_PROPERTY;
    // Pixels between the main toolbar and the separator, and between the
    // separator and the first visible dynamic toolbar.
    static const int MAIN_SPACING;

    ToolbarManager(ToolbarManagerPrivate& d, ToolBar* mainToolBar);

    ToolbarManagerPrivate* const d_ptr;

private:
    void initialize(ToolBar* mainToolBar);
    ToolBar* getToolbar(CommandGroup* group, bool& existed, bool create);
    ToolBar* findDynamicToolbar(const QString& commandId) const;
    void addToolbar(ToolBar* toolbar);
    void discardToolbar(ToolBar* toolbar);
    int visibleToolbarCount() const;
    void setToolbarVisible(ToolBar* toolbar, bool show);
    void setToolbarsVisible(bool visible);
    void updateSeparatorVisibility();
    void calcDynamicToolbarPanelGeometry();
    void calcInnerToolbarPositions();
    void onCommandGroupStateChanged(CommandGroup* group, bool began);
    bool removeFromToolbars(CommandBase* command);
    void addSeparator();
    void removeSeparator(int index);
    bool isMainHorizontal() const;
};

} // namespace Kvl::UiBase
