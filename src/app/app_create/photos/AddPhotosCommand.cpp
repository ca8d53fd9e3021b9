/*
 * Runs the "Add photos" action: it finds the controller's current state, asks a replaceable
 * chooser for paths and hands them to that state. The chooser is the system file dialog until
 * SetPhotoChooser swaps it.
 */
#include "AddPhotosCommand.h"

#include <app_create/pages/AState.h>
#include <app_create/pages/CreateViewController.h>
#include <app_create/pages/MainState.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_base/view/BaseView.h>

#include <QFileDialog>
#include <QKeySequence>

namespace Kvl::AppCreate {

namespace {

QStringList ChoosePhotos(QWidget* parent)
{
    return QFileDialog::getOpenFileNames(parent, AddPhotosCommand::tr("Add photos"), RetrieveMruFolder(),
                                         AddPhotosCommand::tr("JPEG photos (*.jpg *.JPG)"));
}

} // namespace

AddPhotosCommand::AddPhotosCommand(CreateViewController* controller)
    : CommandBase(nullptr), m_controller(controller), m_chooser(&ChoosePhotos)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_photosadd")));
    setText(tr("Add photos"));
    setToolTip(tr("Add photos"));
    setShortcuts(QKeySequence::Open);
    setCheckable(false);
    setExecutionQoS(Mavix::Core::eQoSMain);
}

AddPhotosCommand::~AddPhotosCommand() = default;

void AddPhotosCommand::SetPhotoChooser(PhotoChooser chooser)
{
    // An empty std::function throws when called, so it is replaced by the file dialog and
    // onExecuteAsync can call the chooser without a check.
    m_chooser = chooser ? std::move(chooser) : PhotoChooser(&ChoosePhotos);
}

bool AddPhotosCommand::onExecuteAsync(bool)
{
    // No controller, no current state and a state of another type all end up as null here, before
    // a dialog opens.
    auto* state = qobject_cast<MainState*>(m_controller != nullptr ? m_controller->GetCurrentState() : nullptr);
    if (state == nullptr)
        return false;
    const QStringList paths = m_chooser(m_controller->getView());
    if (!paths.isEmpty())
        (void)state->AddLocalPhotos(paths);
    return true;
}

} // namespace Kvl::AppCreate
