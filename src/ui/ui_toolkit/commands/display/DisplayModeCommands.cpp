/*
 * Drives the view's drawing mode from checkable commands, each built on one fixed mode whose icon
 * and texts come from a shared table. Checking a command passes its mode to the view's render
 * settings. The textured modes also follow changes of the scene: they enable or disable themselves
 * by what the main model can show, and a checked one that becomes unusable passes its check on.
 * Live state and the contexts saved in the controller's stack are updated together, so the two do
 * not drift apart.
 */
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/DisplayModeCommands.h>
#include <ui_toolkit/meshview/MeshViewController.h>

namespace Kvl::UiToolkit {

namespace Str = Kvl::Resource::String;
using Kvl::UiBase::CommandState;
using Kvl::UiBase::State;
using Mode = DisplayModeCommand::EDisplayMode;

namespace {

constexpr Mode kSolid = Mavix::Graphics::IRenderSettingController::eSolid;
// A wireframe variant is its base mode with the wireframe flag or-ed in; the cast turns the
// combined value back into a mode.
constexpr Mode kSolidWithWireframe =
    Mode(Mavix::Graphics::IRenderSettingController::eSolid | Mavix::Graphics::IRenderSettingController::eWireframe);
constexpr Mode kTextured = Mavix::Graphics::IRenderSettingController::eTextured;
constexpr Mode kTexturedWithWireframe =
    Mode(Mavix::Graphics::IRenderSettingController::eTextured | Mavix::Graphics::IRenderSettingController::eWireframe);
constexpr Mode kXray = Mavix::Graphics::IRenderSettingController::eXRay;

// Holds the texts by reference, so they must outlive the table; they are read when a command is
// built, not when the table is set up.
struct ModeLook {
    Mode mode;
    const char* icon;
    const Kvl::Resource::Text& text;
    const Kvl::Resource::Text& toolTip;
};

const ModeLook kLooks[] = {
    {kSolid, "tp_solid", Str::RENDER_SOLID_BUTTON_TEXT, Str::RENDER_SOLID_TOOLTIP},
    {kSolidWithWireframe, "tp_solidmesh", Str::RENDER_SOLIDWIREFRAME_BUTTON_TEXT, Str::RENDER_SOLIDWIREFRAME_TOOLTIP},
    {kTextured, "tp_texture", Str::RENDER_TEXTURE_BUTTON_TEXT, Str::RENDER_TEXTURE_TOOLTIP},
    {kTexturedWithWireframe, "tp_texturemesh", Str::RENDER_TEXTUREWIREFRAME_BUTTON_TEXT,
     Str::RENDER_TEXTUREWIREFRAME_TOOLTIP},
    {kXray, "tp_xray", Str::RENDER_XRAY_BUTTON_TEXT, Str::RENDER_XRAY_TOOLTIP},
};

// Compares the whole value, so solid with wireframe does not match plain solid. Null for a mode
// outside the table; the result points into the table and is not the caller's to free.
const ModeLook* lookOf(Mode mode)
{
    for (const ModeLook& look : kLooks)
        if (look.mode == mode)
            return &look;
    return nullptr;
}

} // namespace

DisplayModeCommand::DisplayModeCommand(MeshViewController* controller, EDisplayMode mode)
    : MeshCommand(controller), m_mode(mode)
{
    if (const ModeLook* look = lookOf(mode)) {
        setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QString::fromLatin1(look->icon)));
        setText(look->text);
        setToolTip(look->toolTip);
    }
    setExecutionQoS(Mavix::Core::eQoSMain);
    setCheckable(true);
}

DisplayModeCommand::~DisplayModeCommand() = default;

DisplayModeCommand::EDisplayMode DisplayModeCommand::displayMode() const
{
    return m_mode;
}

QStringList DisplayModeCommand::commandTags() const
{
    return MeshCommand::commandTags() << Str::TAG_VISUALIZATION;
}

bool DisplayModeCommand::onExecuteAsync(bool checked)
{
    Mavix::Graphics::IRenderSettingController* renderer = getRenderController();
    if (renderer == nullptr)
        return false;
    // Unchecking leaves the render settings alone: if it reset them, the result of a switch would
    // depend on which of the two commands ran last.
    if (checked)
        renderer->setDisplayMode(m_mode);
    return true;
}

SolidDisplayModeCommand::SolidDisplayModeCommand(MeshViewController* controller)
    : DisplayModeCommand(controller, kSolid)
{
    setObjectName(commandId());
}

SolidDisplayModeCommand::~SolidDisplayModeCommand() = default;

SolidWithWireframeDisplayModeCommand::SolidWithWireframeDisplayModeCommand(MeshViewController* controller)
    : DisplayModeCommand(controller, kSolidWithWireframe)
{
    setObjectName(commandId());
}

SolidWithWireframeDisplayModeCommand::~SolidWithWireframeDisplayModeCommand() = default;

XrayDisplayModeCommand::XrayDisplayModeCommand(MeshViewController* controller) : DisplayModeCommand(controller, kXray)
{
    setObjectName(commandId());
}

XrayDisplayModeCommand::~XrayDisplayModeCommand() = default;

// The id is only stored here and looked up when a fallback is needed, so the counterpart need not
// exist yet.
TexturedModeCommand::TexturedModeCommand(MeshViewController* controller, EDisplayMode mode, const QString& fallBackId)
    : DisplayModeCommand(controller, mode), m_fallBackId(fallBackId)
{}

TexturedModeCommand::~TexturedModeCommand() = default;

bool TexturedModeCommand::canShowTexture(const Mavix::Objects::IQVMNode* model)
{
    if (model == nullptr)
        return false;
    if (model->hasTexture())
        return true;
    // Vertex colours are known only to QvmModel; for another kind of node the texture alone
    // decides.
    const auto* rendered = dynamic_cast<const Mavix::Graphics::QvmModel*>(model);
    return rendered != nullptr && rendered->hasVertexColors();
}

// Without a main model the question cannot be asked: nothing changes.
void TexturedModeCommand::modelModified(Mavix::Graphics::QvmScene* scene, Hwx::Graphics::QVMRenderNode* /*node*/)
{
    // The node that changed does not matter: the main model is judged afresh each time. Becoming
    // usable again only enables the command; a check lost earlier does not come back here.
    MeshViewController* controller = getViewController();
    const Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    if (controller == nullptr || model == nullptr)
        return;
    const bool usable = canShowTexture(model);
    // Saved contexts get the same enabled state as the live command, while Unchanged leaves their
    // check to fallBack.
    controller->updateContextInStack(commandId(), CommandState(State(usable), State::Unchanged));
    setEnabled(usable);
    if (!usable && isChecked())
        fallBack();
}

// The plain counterpart first; then any other enabled mode of the bar; with
// none at all the check goes and solid is drawn, so no disabled mode stays
// checked.
void TexturedModeCommand::fallBack()
{
    MeshViewController* controller = getViewController();
    // Order is preference. For textured with wireframe, a disabled solid with wireframe leads to
    // plain solid, then to X-ray. The counterpart's id appears twice, which is harmless: a
    // candidate that was refused is simply refused again.
    const QString candidates[] = {m_fallBackId, SolidDisplayModeCommand::className(),
                                  SolidWithWireframeDisplayModeCommand::className(),
                                  XrayDisplayModeCommand::className()};
    for (const QString& id : candidates) {
        Kvl::UiBase::CommandBase* target = controller->findCommand(id);
        if (target == nullptr || target == this || !target->isEnabled())
            continue;
        // The target is checked before this command is unchecked, so an exclusive group moves the
        // check by itself and is not left without one.
        target->setChecked(true);
        // Saved contexts must not bring the disabled mode's check back when popped.
        controller->updateContextInStack(id, CommandState(State::Unchanged, State(true)));
        controller->updateContextInStack(commandId(), CommandState(State::Unchanged, State(false)));
        if (isChecked())
            setChecked(false); // outside an exclusive group
        return;
    }
    setChecked(false);
    controller->updateContextInStack(commandId(), CommandState(State::Unchanged, State(false)));
    // No command is left to hand over a mode, so the renderer gets solid directly.
    if (Mavix::Graphics::IRenderSettingController* renderer = getRenderController())
        renderer->setDisplayMode(kSolid);
}

TexturedDisplayModeCommand::TexturedDisplayModeCommand(MeshViewController* controller)
    : TexturedModeCommand(controller, kTextured, SolidDisplayModeCommand::className())
{
    setObjectName(commandId());
}

TexturedDisplayModeCommand::~TexturedDisplayModeCommand() = default;

CommandState TexturedDisplayModeCommand::defaultCommandState() const
{
    // Only the starting state: modelModified still disables the command when the main model has
    // neither texture nor vertex colours.
    return CommandState(State(true), State(true));
}

TexturedWithWireframeDisplayModeCommand::TexturedWithWireframeDisplayModeCommand(MeshViewController* controller)
    : TexturedModeCommand(controller, kTexturedWithWireframe, SolidWithWireframeDisplayModeCommand::className())
{
    setObjectName(commandId());
}

TexturedWithWireframeDisplayModeCommand::~TexturedWithWireframeDisplayModeCommand() = default;

} // namespace Kvl::UiToolkit
