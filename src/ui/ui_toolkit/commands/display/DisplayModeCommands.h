#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <ui_toolkit/commands/MeshCommand.h>

namespace Kvl::UiToolkit {

// One display mode of the visualisation bar: checked, it hands its mode to the
// view's render settings. The bar's exclusive grouping unchecks the mode
// before, which therefore does nothing of its own.
class KVL_UI_TOOLKIT_EXPORT DisplayModeCommand : public MeshCommand {
    Q_OBJECT
    COMMAND_ID

public:
    using EDisplayMode = Mavix::Graphics::IRenderSettingController::DisplayMode;

    // Any mode works; only the five of the bar get an icon and texts.
    DisplayModeCommand(MeshViewController* controller, EDisplayMode mode);
    ~DisplayModeCommand() override;

    EDisplayMode displayMode() const;
    // "mesh", then "visualization".
    QStringList commandTags() const override;

public slots:
    // False without a view, viewport or render settings.
    bool onExecuteAsync(bool checked) override;

private:
    EDisplayMode m_mode;
};

class KVL_UI_TOOLKIT_EXPORT SolidDisplayModeCommand : public DisplayModeCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit SolidDisplayModeCommand(MeshViewController* controller);
    ~SolidDisplayModeCommand() override;
};

class KVL_UI_TOOLKIT_EXPORT SolidWithWireframeDisplayModeCommand : public DisplayModeCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit SolidWithWireframeDisplayModeCommand(MeshViewController* controller);
    ~SolidWithWireframeDisplayModeCommand() override;
};

class KVL_UI_TOOLKIT_EXPORT XrayDisplayModeCommand : public DisplayModeCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit XrayDisplayModeCommand(MeshViewController* controller);
    ~XrayDisplayModeCommand() override;
};

// A mode that needs the model's texture or vertex colours. It is enabled
// only while the main model has either; when the model loses them while the
// mode is checked, the check goes to its plain counterpart, or to another
// enabled mode when that one is missing, so that what is drawn and the
// checked button always agree.
class KVL_UI_TOOLKIT_EXPORT TexturedModeCommand : public DisplayModeCommand,
                                                  public Mavix::Graphics::SceneModifiedProtocol {
    Q_OBJECT

public:
    ~TexturedModeCommand() override;

    // Whether the model has something a textured mode can show.
    static bool canShowTexture(const Mavix::Objects::IQVMNode* model);

protected:
    TexturedModeCommand(MeshViewController* controller, EDisplayMode mode, const QString& fallBackId);

    void modelModified(Mavix::Graphics::QvmScene* scene, Hwx::Graphics::QVMRenderNode* node) override;

private:
    void fallBack();

    QString m_fallBackId;
};

class KVL_UI_TOOLKIT_EXPORT TexturedDisplayModeCommand : public TexturedModeCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit TexturedDisplayModeCommand(MeshViewController* controller);
    ~TexturedDisplayModeCommand() override;

    // Enabled and checked: the mode of every fresh scene.
    Kvl::UiBase::CommandState defaultCommandState() const override;
};

class KVL_UI_TOOLKIT_EXPORT TexturedWithWireframeDisplayModeCommand : public TexturedModeCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit TexturedWithWireframeDisplayModeCommand(MeshViewController* controller);
    ~TexturedWithWireframeDisplayModeCommand() override;
};

} // namespace Kvl::UiToolkit
