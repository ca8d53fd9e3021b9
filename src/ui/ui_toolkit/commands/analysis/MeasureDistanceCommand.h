#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/MeshFlyoutCommand.h>

#include <QPointer>

#include <memory>

namespace Kvl::UiToolkit {

class MeasureFlyout;
class MeasurementTool;

// "Measure distance": while its flyout is open a measurement tool is on the
// view's left button and the flyout shows the distance of the two points
// picked. Closing takes exactly that tool off the button again, even when
// another command put a tool above it meanwhile.
class KVL_UI_TOOLKIT_EXPORT MeasureDistanceCommand : public MeshFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit MeasureDistanceCommand(MeshViewController* controller);
    ~MeasureDistanceCommand() override;

    MeasureFlyout* panel() const;
    std::shared_ptr<MeasurementTool> tool() const { return m_tool; }

public slots:
    // Nothing to apply; true.
    bool onExecuteAsync(bool checked) override;

protected:
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    MeasureDistanceCommand(MeasureFlyout* panel, MeshViewController* controller);
    void removeOwnTool();

    QPointer<MeasureFlyout> m_panel;
    std::shared_ptr<MeasurementTool> m_tool;
};

} // namespace Kvl::UiToolkit
