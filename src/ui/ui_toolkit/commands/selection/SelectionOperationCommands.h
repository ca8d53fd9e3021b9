#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Hwx/Objects/AutoPtr.h>
#include <ui_toolkit/commands/MeshCommand.h>

namespace Mavix::Graphics {
class QvmSelectionSet;
}

namespace Kvl::UiToolkit {

// One-shot commands on the selection manager of the mesh view. Each fetches
// the manager anew and does nothing without one; each is true on every path.

// Replaces a non-empty selection by its complement; an empty one stays empty.
class KVL_UI_TOOLKIT_EXPORT InvertSelectionCommand : public MeshCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit InvertSelectionCommand(MeshViewController* controller);
    ~InvertSelectionCommand() override;

public slots:
    bool onExecuteAsync(bool unused) override;
};

// Shows only the selected part and clears the selection (I).
class KVL_UI_TOOLKIT_EXPORT IsolateSelectionCommand : public MeshCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit IsolateSelectionCommand(MeshViewController* controller);
    ~IsolateSelectionCommand() override;

public slots:
    bool onExecuteAsync(bool unused) override;

protected:
    // Turns a non-empty selection into the part to keep shown; nothing here.
    virtual void updateSelection();
    // Undoes updateSelection when it left nothing to isolate; nothing here.
    virtual void restoreSelection();
};

// Hides the selected part by isolating everything else (Shift+I).
class KVL_UI_TOOLKIT_EXPORT IsolateOutsideCommand : public IsolateSelectionCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit IsolateOutsideCommand(MeshViewController* controller);
    ~IsolateOutsideCommand() override;

protected:
    // Inverts the selection and tells its observers. With nothing selected
    // nothing is hidden, so the isolate step stops before this.
    void updateSelection() override;
    // With the whole mesh selected the inversion left nothing: the user's
    // selection comes back instead of being lost.
    void restoreSelection() override;

private:
    // The selection before the inversion, held during one execution.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> m_beforeInversion;
};

// Shows the whole mesh again (Ctrl+I).
class KVL_UI_TOOLKIT_EXPORT EndIsolateCommand : public MeshCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit EndIsolateCommand(MeshViewController* controller);
    ~EndIsolateCommand() override;

public slots:
    bool onExecuteAsync(bool unused) override;
};

} // namespace Kvl::UiToolkit
