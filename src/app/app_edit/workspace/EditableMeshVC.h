#pragma once

#include <kvl_app_edit_export.h>

#include <app_edit/commands/EditGate.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QPointer>

class QMouseEvent;

namespace Kvl::UiBase {
class CommandGroup;
}

namespace Kvl::AppEdit {

class EditMenu;
class RingMenuManager;

// The edit workspace: the mesh view with its document, navigation and analysis
// commands, undo and redo in the tool panel, and the "edit" and "topo" groups
// of one-click edits in the action panel (delete outside is registered without
// a button, for its shortcut). Until a document has opened only Open can be
// used. Commands reach one another by id through the command manager, so an
// entry whose command is not registered simply does nothing. One edit runs at
// a time (editGate).
class KVL_APP_EDIT_EXPORT EditableMeshVC : public Kvl::UiToolkit::MeshViewController {
    Q_OBJECT

public:
    EditableMeshVC();
    ~EditableMeshVC() override;

    EditableMeshVC(const EditableMeshVC&) = delete;
    EditableMeshVC& operator=(const EditableMeshVC&) = delete;

    void viewDidLoad() override;
    // The edit menu becomes the main window's menu bar, shown while the
    // window shows its controls.
    void viewWillAppear() override;
    void viewWillDisappear() override;
    // A right-button release in selection mode belongs to the workspace: it
    // opens the context ring at the pointer (not while first-person
    // navigation is on), and is handled whether or not the ring opens.
    bool mouseRelease(QMouseEvent* event) override;
    // Any press in selection mode closes the context ring first.
    bool mousePress(QMouseEvent* event) override;
    // Esc closes an open context ring.
    bool keyPress(QKeyEvent* event) override;
    // Esc reaches the editor as the cancel command's key: an open ring takes it first.
    bool onEsc() override;

    EditGate& editGate();
    // Null before viewDidLoad; its Qt parent is the view.
    EditMenu* editMenu() const;
    // Null before viewDidLoad and without a view; its Qt parent is the view.
    RingMenuManager* ringMenuManager() const;

    // A new scene's undo history takes at most the configured memory
    // ("undomemorymb", MiB, clamped to a sane range).
    void sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> oldScene,
                         Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> newScene) override;
    static uint64_t undoMemoryBudget();

public slots:
    void onMenuPrintFile();
    void onMenuExportFile();

private:
    // On while at least one interactive selection command can be used: a
    // document is open and no edit panel holds the view.
    bool isSelectionModeEnabled() const;
    // Closes the context ring when it is open; false when it was not.
    bool closeRing();
    void triggerRegistered(const QString& id);
    void applyStartContext();
    void addUndoRedoBar();
    void addEditBars();
    void registerHiddenCommands();
    // Before the panel is registered: its registration registers the bar's commands.
    void attachBar(Kvl::UiBase::CommandGroup* panel, Kvl::UiBase::CommandGroup* bar, int rank);

    QPointer<EditMenu> m_editMenu;
    QPointer<RingMenuManager> m_ringMenuManager;
    EditGate m_editGate;
    void initializeExportGroup();
    void initializePublishGroup();
};

} // namespace Kvl::AppEdit
