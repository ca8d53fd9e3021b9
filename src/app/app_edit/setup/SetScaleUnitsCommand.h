#pragma once

#include "ModelSetupStep.h"
#include <kvl_app_edit_export.h>

#include <Mavix/Graphics/SceneModifiedProtocol.h>
#include <Ostrel/Veridane/Common/UnitType.h>
#include <app_edit/commands/EditFlyoutCommand.h>

#include <QPointer>

#include <atomic>
#include <memory>

namespace Kvl::UiToolkit {
class MeasurementTool;
}

namespace Kvl::AppEdit {

class SetDistanceFlyout;

// "Set scale & units": gives the model a unit and scales it uniformly,
// through its placement, by a percentage, a typed length or the real length
// of a measured distance. The panel's values are read on the main thread
// when Set is asked for; a factor that is not finite, not positive or out of
// range is refused with a message and nothing changes. Set and Reset are one
// undo step each; the panel follows every change of the model from the start.
class KVL_APP_EDIT_EXPORT SetScaleUnitsCommand : public EditFlyoutCommand,
                                                 public Mavix::Graphics::SceneModifiedProtocol {
    Q_OBJECT
    COMMAND_ID

public:
    explicit SetScaleUnitsCommand(EditableMeshVC* controller);
    ~SetScaleUnitsCommand() override;

    SetDistanceFlyout* panel() const;
    double measuredDistance() const;

    void modelModified(Mavix::Graphics::QvmScene* scene, Hwx::Graphics::QVMRenderNode* model) override;
    bool keyRelease(QKeyEvent* event) override;

signals:
    void unitsModified(Ostrel::Veridane::Common::UnitType unit);
    void boundsModified(double x, double y, double z);
    void measurementModified(int markers, qreal distance);

public slots:
    bool onExecuteAsync(bool checked) override;
    void onReset() override;
    // Reads the panel and asks for Set; false when refused.
    bool onSetRequested();
    virtual void onSyncUnits();
    virtual void onSyncBounds(bool keep = false, double x = -1.0, double y = -1.0, double z = -1.0);
    virtual void onMeasurement(int markers, qreal distance);
    virtual void onTogglePercentage(bool percentage);

protected:
    Kvl::UiBase::CommandContext getBeginCommandContext() const override;
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    SetScaleUnitsCommand(SetDistanceFlyout* panel, EditableMeshVC* controller);
    void releaseMeasurementTool();
    void showMessage(const QString& text);

    QPointer<SetDistanceFlyout> m_panel;
    std::shared_ptr<Kvl::UiToolkit::MeasurementTool> m_measurementTool;
    double m_measuredDistance = 0.0;
    std::atomic<bool> m_busy{false};
    // Taken on the main thread when Set is asked for.
    Ostrel::Veridane::Common::UnitType m_newUnit = Ostrel::Veridane::Common::UT_Millimeter;
    double m_factor = 1.0;
    // The unit the panel was last told of: a model change that brings another
    // (reset, undo) is told too.
    Ostrel::Veridane::Common::UnitType m_shownUnit = Ostrel::Veridane::Common::UT_Unknown;
};

} // namespace Kvl::AppEdit
