#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/MeshCommand.h>

#include <QVector>

namespace Kvl::UiToolkit {

class EnvironmentCommand;

// The B key of the mesh view: steps the checked environment choice on to the
// next enabled one, in the order bounding box, ground shadow, coordinate
// grid, no environment, and round again. It makes the four choices and
// registers them with its controller (and the three that draw with the
// view's scene changes), and it relays between them and the environment
// flyout's form: the Toggle signals run the choices, the state signals tell
// the form how they stand.
class KVL_UI_TOOLKIT_EXPORT EnvironmentToggleCommand : public MeshCommand {
    Q_OBJECT
    COMMAND_ID

public:
    // Positions in the cycle.
    enum EChoice : int { eBoundingBox = 0, eGroundShadow = 1, eCoordinateGrid = 2, eNothing = 3, eChoiceCount = 4 };

    explicit EnvironmentToggleCommand(MeshViewController* controller);
    ~EnvironmentToggleCommand() override;

    // The choice at the position, null outside them. Not owned: the command
    // manager holds them.
    EnvironmentCommand* choice(int position) const;

signals:
    void ToggleBoundingBox(bool checked);
    void ToggleGroundShadow(bool checked);
    void ToggleCoordinateGrid(bool checked);
    void ToggleNothingness(bool checked);
    void setBoundingBoxChecked(bool checked);
    void setGroundShadowChecked(bool checked);
    void setCoordinateGridChecked(bool checked);
    void setNothingnessChecked(bool checked);
    void setBoundingBoxEnabled(bool enabled);
    void setGroundShadowEnabled(bool enabled);
    void setCoordinateGridEnabled(bool enabled);
    void setNothingnessEnabled(bool enabled);

public slots:
    // The cycle; false, changing nothing, while the view shows no model.
    bool onExecuteAsync(bool checked) override;
    // Tells the form the four choices' checked, then enabled states; the
    // argument is not used.
    virtual void update(bool refresh = true);

private:
    void makeChoices(MeshViewController* controller);
    void observeSceneChanges(MeshViewController* controller);
    int checkedPosition() const;
    void checkNextEnabledAfter(int position);

    QVector<EnvironmentCommand*> m_choices;
};

} // namespace Kvl::UiToolkit
