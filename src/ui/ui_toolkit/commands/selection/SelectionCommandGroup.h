#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_base/command/CommandGroup.h>

#include <memory>

namespace Kvl::UiToolkit {

class SelectionCommand;

// The group of the mesh view's tool selection commands. When navigation takes
// over it remembers the selection command that was checked, and checked again
// with no child checked (Space) it brings that command back once. Its id is its
// class name alone, so that the one selection group of a view can be found.
class KVL_UI_TOOLKIT_EXPORT SelectionCommandGroup : public Kvl::UiBase::CommandGroup {
    Q_OBJECT

public:
    explicit SelectionCommandGroup(const QString& iconName = QString(), const QString& toolTip = QString(),
                                   const QString& objectName = QString());
    ~SelectionCommandGroup() override;

    static QString className();
    QString commandId() const override;

    std::weak_ptr<SelectionCommand> lastSelectionCommand() const;

public slots:
    // False when unchecked or while a checkable child is checked; else checks
    // the remembered command, if it still exists, forgets it and is true.
    bool onExecuteAsync(bool checked) override;
    // Remembers the checked child and unchecks it, then unchecks the group.
    void uncheckChildren(bool unused) override;

private:
    std::weak_ptr<SelectionCommand> m_lastSelectionCommand;
};

} // namespace Kvl::UiToolkit
