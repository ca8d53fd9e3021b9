#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_base/command/CommandGroup.h>

#include <memory>

namespace Kvl::UiToolkit {

class NavCommand;

// The group of the mesh view's navigation commands. Executed checked while
// none of its checkable children is checked, it checks its default action.
// Its id is its class name alone, whatever object name it is given, so that
// the one navigation group of a view can be found by id.
class KVL_UI_TOOLKIT_EXPORT NavCommandGroup : public Kvl::UiBase::CommandGroup {
    Q_OBJECT

public:
    explicit NavCommandGroup(const QString& iconName = QString(), const QString& toolTip = QString(),
                             const QString& objectName = QString());
    ~NavCommandGroup() override;

    static QString className();
    QString commandId() const override;

    // Observed, not owned; need not be a child of the group.
    void setDefaultAction(const std::weak_ptr<NavCommand>& command);
    std::weak_ptr<NavCommand> getDefaultAction() const;

public slots:
    // False when unchecked or while a checkable child is checked (nothing
    // changes); else checks the default action, if it still exists, and is true.
    bool onExecuteAsync(bool checked) override;

private:
    bool hasCheckedChild() const;

    std::weak_ptr<NavCommand> m_defaultAction;
};

} // namespace Kvl::UiToolkit
