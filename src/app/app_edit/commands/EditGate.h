#pragma once

#include <kvl_app_edit_export.h>

#include <QPointer>
#include <QString>

namespace Kvl::UiBase {
class CommandBase;
}

namespace Kvl::AppEdit {

// One edit of the mesh at a time in a workspace: an edit command enters
// before it runs and leaves when its execution has ended. A second edit is
// refused while the first still changes the mesh on a worker, whatever the
// enabled state of its action says (selection and undo notices may have
// enabled it meanwhile). Main thread only.
class KVL_APP_EDIT_EXPORT EditGate {
public:
    EditGate() = default;
    EditGate(const EditGate&) = delete;
    EditGate& operator=(const EditGate&) = delete;

    // False, changing nothing, while another command holds the gate.
    bool tryEnter(Kvl::UiBase::CommandBase* command);
    // Only the holder opens the gate; a command that has gone opens it too.
    void leave(const Kvl::UiBase::CommandBase* command);
    bool isBusy() const;
    // Empty while the gate is open.
    QString runningCommandId() const;

private:
    QPointer<Kvl::UiBase::CommandBase> m_holder;
    bool m_held = false;
};

} // namespace Kvl::AppEdit
