#pragma once

#include <kvl_app_edit_export.h>

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/EnumsAndTypes.h>
#include <Mavix/Graphics/SelectionIsolationProtocol.h>
#include <app_edit/commands/EditFlyoutCommand.h>

#include <memory>

namespace Mavix::Graphics {
class QvmSelectionSet;
}

namespace Kvl::UiToolkit {
class BrushSelection;
}

namespace Kvl::AppEdit {

// The base of the panel commands whose runs work on the selection: tagged
// "selectionbased"; the panel's Apply follows the selection. A run takes the
// selection on the main thread before it is dispatched, so the worker never
// reads a selection the brush is still changing. The selection brush a panel
// puts on the left button is the one taken off when it closes, wherever it
// has come to lie on the stack.
class KVL_APP_EDIT_EXPORT EditSelectionFlyoutCommand : public EditFlyoutCommand,
                                                       public Mavix::Graphics::SelectionIsolationProtocol {
    Q_OBJECT

public:
    ~EditSelectionFlyoutCommand() override;

    void selectionModified(Mavix::Graphics::QvmSelectionManager* manager, bool hasSelection) override;

    // The brush this panel put on the left button; null while it is closed.
    Kvl::UiToolkit::BrushSelection* brush() const;

public slots:
    // Takes the selection on this (the main) thread unless another edit
    // runs, then runs as the base does.
    bool onExecute(bool checked = false) override;

protected:
    EditSelectionFlyoutCommand(QWidget* flyoutWidget, EditableMeshVC* controller);

    QStringList commandTags() const override;
    // Ends any isolation, clears the selection and sets Apply by it.
    void onSafeBegin() override;

    // Switches the add and remove selection modes off where they are on.
    void switchSelectionModesOff();
    void pushBrush(Mavix::Graphics::EQvmBrushType type, double size);
    void removeBrush();
    bool hasSelection() const;

    // The selection taken for this run, handed over once (to the worker);
    // null without one.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> takeSelection();

private:
    std::shared_ptr<Kvl::UiToolkit::BrushSelection> m_brush;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> m_selection;
};

} // namespace Kvl::AppEdit
