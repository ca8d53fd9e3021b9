#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/MeshFlyoutCommand.h>

#include <QPointer>

namespace Kvl::UiToolkit {

class BrushSelection;
class SetBrushSizeFlyout;

// "Set brush Size" of the brush selection's attached bar: its flyout's
// slider sets the brush size of the brush selection tool that the brush
// selection command hands over once. The size starts at half the graphics
// system's maximum and lives in the tool.
class KVL_UI_TOOLKIT_EXPORT SetBrushSizeCommand : public MeshFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit SetBrushSizeCommand(MeshViewController* controller);
    ~SetBrushSizeCommand() override;

    // The first tool handed over is kept for the command's life; later ones
    // and null change nothing.
    void setBrushSelection(BrushSelection* tool);
    BrushSelection* brushSelection() const;
    // Nothing while no tool is held.
    void applyBrushSize(qreal size);

    // The form; deleted with the command unless a tool bar took it.
    SetBrushSizeFlyout* form() const;

signals:
    void SetBrushSize(qreal size, qreal minimum, qreal maximum);

public slots:
    // Nothing to do; true.
    bool onExecuteAsync(bool checked) override;

protected:
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    QPointer<SetBrushSizeFlyout> m_form;
    BrushSelection* m_tool = nullptr;
};

} // namespace Kvl::UiToolkit
