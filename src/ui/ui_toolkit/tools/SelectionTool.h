#pragma once

#include "MeshTool.h"
#include "kvl_ui_toolkit_export.h"

#include <Mavix/Graphics/EnumsAndTypes.h>
#include <Mavix/Objects/Color.h>

#include <QCursor>
#include <QObject>

class QKeyEvent;

namespace Mavix::Graphics {
class ISelectionTool;
class IToolsController;
} // namespace Mavix::Graphics

namespace Kvl::UiBase {
class CommandBase;
}

namespace Kvl::UiToolkit {

// The base of the mesh view's selection tools: it holds the graphics
// system's selection tool while active, commits its result to the view's
// selection manager, keeps the feedback colours and lets Shift and Alt switch
// to adding or removing for as long as the key is held. A drag keeps the mode
// it began with; a key let go meanwhile ends the temporary mode at its end.
class KVL_UI_TOOLKIT_EXPORT SelectionTool : public QObject, public MeshTool {
    Q_OBJECT

public:
    static const QString ADD_MODE_COMMAND_ID;    // "Kvl::UiToolkit::AddSelectionCommand"
    static const QString REMOVE_MODE_COMMAND_ID; // "Kvl::UiToolkit::RemoveSelectionCommand"

    explicit SelectionTool(MeshView* view);
    ~SelectionTool() override;

    virtual void ResetWidget();
    // Passed to the graphics tool when there is one; not remembered otherwise.
    virtual void SetSelectionMode(Mavix::Graphics::ESelectionMode mode);
    // Only while active.
    virtual Mavix::Graphics::ISelectionTool* const& GetSelectionTool() const;
    virtual void setPositiveSelectionColor(const Mavix::Objects::Color4& color);
    virtual void setNegativeSelectionColor(const Mavix::Objects::Color4& color);
    virtual void setNeutralSelectionColor(const Mavix::Objects::Color4& color);
    virtual Mavix::Objects::Color4 getPositiveSelectionColor() const;
    virtual Mavix::Objects::Color4 getNegativeSelectionColor() const;
    virtual Mavix::Objects::Color4 getNeutralSelectionColor() const;

    bool keyPress(QKeyEvent* event) override;
    bool keyRelease(QKeyEvent* event) override;
    // Each follows the modifiers (followModeModifiers), then does the base's part.
    bool mousePress(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;
    void deactivate() override;

protected:
    // Merges the graphics tool's faces into the selection and completes the change.
    virtual void UpdateSelection();
    // The feedback colour for the manager's modes: add, else remove, else neutral.
    Mavix::Objects::Color4 modeColor() const;
    Mavix::Graphics::IToolsController& GetToolsController() const;
    Kvl::UiBase::CommandBase* findCommand(const QString& id) const;
    // Ends the graphics tool's run, gives it back and forgets it.
    void releaseSelectionTool();
    // The integer "meshcanvasselectiontype" setting as the graphics tool's
    // visible-only flag; the border colour of the outlines.
    static bool visibleOnlySetting();
    static Mavix::Objects::Color4 borderColorSetting();
    // The view does not always get the release of Shift or Alt (let go over
    // another window, or during a drag, when the key goes to no tool): every
    // mouse event's modifiers say whether the key of the temporary mode is
    // still held. One let go ends the mode at once, or at the end of a drag;
    // a release handler calls this again once its drag has ended and its
    // selection is committed.
    void followModeModifiers(Qt::KeyboardModifiers modifiers);

    QCursor m_cursors[3];
    bool m_recordedAdditive = false;
    bool m_recordedSubtractive = false;
    Mavix::Graphics::ISelectionTool* m_selectionTool = nullptr; // from the tools controller, given back there
    Mavix::Objects::Color4 m_positiveColor;
    Mavix::Objects::Color4 m_negativeColor;
    Mavix::Objects::Color4 m_neutralColor;

protected slots:
    virtual void OnUpdate();

private:
    void applyTemporaryMode(int key);
    // Back to the modes recorded when the temporary one began.
    void endTemporaryMode();
    int m_heldModeKey = 0;       // the Shift or Alt that started the temporary mode
    bool m_modeKeyLetGo = false; // ...is up, during a drag that keeps the mode until it ends
};

} // namespace Kvl::UiToolkit
