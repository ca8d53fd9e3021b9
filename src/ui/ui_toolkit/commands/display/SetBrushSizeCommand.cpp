/*
 * Links the brush size flyout to the brush selection tool. Once a tool is handed over, the command
 * gives it a starting size and announces size and range to the flyout by signal; from then on the
 * flyout's slider calls applyBrushSize to change the tool.
 */
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/SetBrushSizeCommand.h>
#include <ui_toolkit/commands/display/SetBrushSizeFlyout.h>
#include <ui_toolkit/tools/BrushSelection.h>

#include <algorithm>

namespace Kvl::UiToolkit {

namespace {

int MaximumBrushSize()
{
    Mavix::Graphics::IGraphicsSystem* graphics = Mavix::Graphics::GetYgsCtrl();
    Mavix::Graphics::IGraphicsSettings* settings = graphics != nullptr ? graphics->settings() : nullptr;
    // Missing settings or a negative maximum count as 0, which leaves the slider a single
    // position.
    return settings != nullptr ? std::max(0, settings->maxBrushSize()) : 0;
}

} // namespace

// The form is made first, for the base, and gets this command once it exists.
SetBrushSizeCommand::SetBrushSizeCommand(MeshViewController* controller)
    : MeshFlyoutCommand(new SetBrushSizeFlyout(nullptr), controller)
{
    // Takes back the flyout created in the base's argument; it was built without a command, so
    // setCommand completes the link.
    m_form = qobject_cast<SetBrushSizeFlyout*>(simpleFlyout());
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_setbrushsize")));
    setText(Kvl::Resource::String::SETBRUSHSIZE_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::SETBRUSHSIZE_TOOLTIP);
    setExecutionQoS(Mavix::Core::eQoSMain);
    setCheckable(true);
    setChecked(false);
    if (m_form != nullptr) {
        m_form->setCommand(this);
        connect(m_form, SIGNAL(CloseFlyout()), this, SLOT(onFinalize()));
    }
}

SetBrushSizeCommand::~SetBrushSizeCommand()
{
    if (m_form != nullptr && m_form->parent() == nullptr)
        delete m_form.data();
}

void SetBrushSizeCommand::setBrushSelection(BrushSelection* tool)
{
    // Accepting only the first tool also keeps the signal below from being connected twice.
    if (tool == nullptr || m_tool != nullptr)
        return;
    // The tool is stored and the form connected before the signal goes out, because the slider's
    // slot asks for brushSelection() and would otherwise ignore the change.
    m_tool = tool;
    if (m_form != nullptr)
        connect(this, &SetBrushSizeCommand::SetBrushSize, m_form, &SetBrushSizeFlyout::onSetBrushSize);
    const int maximum = MaximumBrushSize();
    // Integer division: a maximum of 51 starts at 25.
    const qreal half = qreal(maximum / 2);
    m_tool->SetBrushSize(half);
    emit SetBrushSize(half, 0.0, qreal(maximum));
}

BrushSelection* SetBrushSizeCommand::brushSelection() const
{
    return m_tool;
}

void SetBrushSizeCommand::applyBrushSize(qreal size)
{
    if (m_tool != nullptr)
        m_tool->SetBrushSize(size);
}

SetBrushSizeFlyout* SetBrushSizeCommand::form() const
{
    return m_form;
}

bool SetBrushSizeCommand::onExecuteAsync(bool /*checked*/)
{
    return true;
}

void SetBrushSizeCommand::onSafeBegin() {}

void SetBrushSizeCommand::onSafeFinalize() {}

} // namespace Kvl::UiToolkit
