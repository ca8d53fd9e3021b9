#pragma once

#include <kvl_app_edit_export.h>

#include <Mavix/Graphics/UndoRedoProtocol.h>
#include <app_edit/commands/EditCommand.h>

#include <QKeySequence>

namespace Mavix::Graphics {
class UndoManager;
}

namespace Kvl::AppEdit {

// The base of "Undo" and "Redo" of the tool panel: takes one step of the
// scene's undo manager after ending any isolation (whose faces may not exist
// on the other side). Disabled until the manager reports a step to take;
// refused, like every edit, while another edit runs.
class KVL_APP_EDIT_EXPORT HistoryCommand : public EditCommand, public Mavix::Graphics::UndoRedoProtocol {
    Q_OBJECT

public:
    ~HistoryCommand() override;

    Kvl::UiBase::CommandState defaultCommandState() const override;

public slots:
    // True when the step was taken or there was none to take; false, with a
    // message to the user, when the step was there but could not be applied.
    // Nothing happens without a scene.
    bool onExecuteAsync(bool checked) override;

protected:
    HistoryCommand(EditableMeshVC* controller, const QString& baseGroupName, const QString& icon, const QString& text,
                   const QString& toolTip, QKeySequence::StandardKey shortcut, const QString& failureText);

    // The step itself; true when the manager took one.
    virtual bool takeStep(Mavix::Graphics::UndoManager& manager) = 0;
    // The steps left on the stack this command takes from.
    virtual uint64_t stepsLeft(const Mavix::Graphics::UndoManager& manager) const = 0;

private:
    QString m_failureText;
};

} // namespace Kvl::AppEdit
