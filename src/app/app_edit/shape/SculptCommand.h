#pragma once

#include <kvl_app_edit_export.h>

#include <Mavix/Graphics/UndoRedoProtocol.h>
#include <app_edit/commands/EditFlyoutCommand.h>

#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>

namespace Mavix::Graphics {
class IBrushOperationTool;
}

namespace Kvl::AppEdit {

class BrushOpsFlyout;

// "Surface tools" of the mesh tools: while the panel is open, left-button
// strokes in the mesh view pull, push or smooth the surface through the
// sculpt tool; resting with the button held repeats the brush up to five
// times, 300 ms apart; "[" and "]" shrink and grow the brush. Strokes stay
// pending until "Commit" (one undo step) or "Discard"; Undo and Redo commit
// them first, as one step. Closing the panel
// with pending strokes asks whether to keep them instead of throwing them
// away unasked.
class KVL_APP_EDIT_EXPORT SculptCommand : public EditFlyoutCommand, public Mavix::Graphics::UndoRedoProtocol {
    Q_OBJECT
    COMMAND_ID

public:
    explicit SculptCommand(EditableMeshVC* controller);
    ~SculptCommand() override;

    BrushOpsFlyout* panel() const;
    Mavix::Graphics::IBrushOperationTool* tool() const { return m_tool; }
    // Asked on closing with pending strokes: true keeps them. A message box
    // unless replaced.
    void setKeepStrokesQuestion(std::function<bool()> question);

    bool mouseMove(QMouseEvent* event) override;
    bool mousePress(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;
    bool keyPress(QKeyEvent* event) override;
    void undoStackChanged(uint64_t before, uint64_t after) override;

public slots:
    bool onExecuteAsync(bool checked) override;
    void onStrokeTimerTimeout();

protected:
    Kvl::UiBase::CommandContext getBeginCommandContext() const override;
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    SculptCommand(BrushOpsFlyout* panel, EditableMeshVC* controller);
    void brushStep(const QPoint& at);
    void releaseTool();
    void followPendingStrokes();
    bool askToKeepStrokes();

    QPointer<BrushOpsFlyout> m_panel;
    Mavix::Graphics::IBrushOperationTool* m_tool = nullptr;
    std::atomic<bool> m_applied{false};
    QTimer* m_strokeTimer;
    int m_repeats = 0;
    QPoint m_lastPoint;
    std::function<bool()> m_keepStrokes;
};

} // namespace Kvl::AppEdit
