#include "EnvironmentToggleCommand.h"

#include "BoundingBoxCommand.h"
#include "CoordinateGridCommand.h"
#include "EnvironmentCommand.h"
#include "GroundShadowCommand.h"

#include <Mavix/Graphics/QvmScene.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QKeySequence>

namespace Kvl::UiToolkit {

using Kvl::UiBase::CommandBase;

EnvironmentToggleCommand::EnvironmentToggleCommand(MeshViewController* controller) : MeshCommand(controller)
{
    setObjectName(commandId());
    setShortcut(QKeySequence(Qt::Key_B));
    // No button shows it; the shortcut page names what the key does.
    setText(tr("Switch to the next environment: none, bounding box, grid or ground plane"));
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_space")));
    setExecutionQoS(Mavix::Core::eQoSMain);
    setCheckable(false);
    makeChoices(controller);
    observeSceneChanges(controller);
    connect(this, SIGNAL(ToggleBoundingBox(bool)), choice(eBoundingBox), SLOT(onExecute(bool)));
    connect(this, SIGNAL(ToggleGroundShadow(bool)), choice(eGroundShadow), SLOT(onExecute(bool)));
    connect(this, SIGNAL(ToggleCoordinateGrid(bool)), choice(eCoordinateGrid), SLOT(onExecute(bool)));
    connect(this, SIGNAL(ToggleNothingness(bool)), choice(eNothing), SLOT(onExecute(bool)));
    // After the run: a press that changed no state (the checked "No
    // environment" pressed again) still sets its button back.
    for (const char* toggleSignal : {SIGNAL(ToggleBoundingBox(bool)), SIGNAL(ToggleGroundShadow(bool)),
                                     SIGNAL(ToggleCoordinateGrid(bool)), SIGNAL(ToggleNothingness(bool))})
        connect(this, toggleSignal, this, SLOT(update()));
}

EnvironmentToggleCommand::~EnvironmentToggleCommand() = default;

EnvironmentCommand* EnvironmentToggleCommand::choice(int position) const
{
    return position >= 0 && position < m_choices.size() ? m_choices[position] : nullptr;
}

// A controller that already holds a choice of that id (a second toggle)
// keeps it; the new one goes and the list takes the registered one.
void EnvironmentToggleCommand::makeChoices(MeshViewController* controller)
{
    EnvironmentCommand* made[eChoiceCount] = {new BoundingBoxCommand(controller), new GroundShadowCommand(controller),
                                              new CoordinateGridCommand(controller),
                                              new EnvironmentCommand(controller)};
    for (EnvironmentCommand* command : made) {
        EnvironmentCommand* kept = command;
        if (controller != nullptr && controller->addCommand(command) == nullptr) {
            kept = qobject_cast<EnvironmentCommand*>(controller->findCommand(command->commandId()));
            if (command->weak_from_this().expired())
                delete command;
        }
        m_choices.push_back(kept);
        if (kept == nullptr)
            continue;
        connect(kept, SIGNAL(toggled(bool)), this, SLOT(update(bool)));
        connect(kept, SIGNAL(changed()), this, SLOT(update()));
    }
}

// Synchronous: the three let go of their graphics inside the swap, before
// the new scene is shown.
void EnvironmentToggleCommand::observeSceneChanges(MeshViewController* controller)
{
    MeshView* view = controller != nullptr ? controller->getView() : nullptr;
    if (view == nullptr)
        return;
    for (const int position : {eBoundingBox, eGroundShadow, eCoordinateGrid}) {
        EnvironmentCommand* command = choice(position);
        if (command == nullptr || command->weak_from_this().expired())
            continue;
        const std::shared_ptr<MeshViewSceneChangeProtocol> observer(command->shared_from_this(),
                                                                    static_cast<MeshViewSceneChangeProtocol*>(command));
        view->addObserver(observer, false);
    }
}

bool EnvironmentToggleCommand::onExecuteAsync(bool checked)
{
    const MeshView* view = getView();
    const Mavix::Graphics::QvmScene* scene = view != nullptr ? view->getScene3D() : nullptr;
    if (scene == nullptr || scene->getMainModel() == nullptr)
        return false;
    const int position = checkedPosition();
    if (position >= 0)
        m_choices[position]->setChecked(false);
    checkNextEnabledAfter(position);
    update(checked);
    return true;
}

int EnvironmentToggleCommand::checkedPosition() const
{
    for (int position = 0; position < m_choices.size(); ++position) {
        if (m_choices[position] != nullptr && m_choices[position]->isChecked())
            return position;
    }
    return -1;
}

// From the one after `position` round to the one before it; the same one
// again when no other is enabled. With none checked, from the first, and the
// first when none is enabled.
void EnvironmentToggleCommand::checkNextEnabledAfter(int position)
{
    const int count = int(m_choices.size());
    const int first = position >= 0 ? position + 1 : 0;
    const int steps = position >= 0 ? count - 1 : count;
    for (int step = 0; step < steps; ++step) {
        EnvironmentCommand* next = m_choices[(first + step) % count];
        if (next != nullptr && next->isEnabled()) {
            next->setChecked(true);
            return;
        }
    }
    if (EnvironmentCommand* fallBack = choice(position >= 0 ? position : 0))
        fallBack->setChecked(true);
}

void EnvironmentToggleCommand::update(bool)
{
    auto checkedAt = [this](int position) { return choice(position) != nullptr && choice(position)->isChecked(); };
    auto enabledAt = [this](int position) { return choice(position) != nullptr && choice(position)->isEnabled(); };
    emit setBoundingBoxChecked(checkedAt(eBoundingBox));
    emit setGroundShadowChecked(checkedAt(eGroundShadow));
    emit setCoordinateGridChecked(checkedAt(eCoordinateGrid));
    emit setNothingnessChecked(checkedAt(eNothing));
    emit setBoundingBoxEnabled(enabledAt(eBoundingBox));
    emit setGroundShadowEnabled(enabledAt(eGroundShadow));
    emit setCoordinateGridEnabled(enabledAt(eCoordinateGrid));
    emit setNothingnessEnabled(enabledAt(eNothing));
}

} // namespace Kvl::UiToolkit
