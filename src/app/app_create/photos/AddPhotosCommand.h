#pragma once

#include <kvl_app_create_export.h>

#include <ui_base/command/CommandBase.h>

#include <QStringList>

#include <functional>

namespace Kvl::AppCreate {

class CreateViewController;

// "Add photos": asks for JPEG photos and adds them to the page's project.
class KVL_APP_CREATE_EXPORT AddPhotosCommand : public Kvl::UiBase::CommandBase {
    Q_OBJECT
    COMMAND_ID

public:
    // Asks the user for photos; tests answer at once.
    using PhotoChooser = std::function<QStringList(QWidget* parent)>;

    explicit AddPhotosCommand(CreateViewController* controller);
    ~AddPhotosCommand() override;

    void SetPhotoChooser(PhotoChooser chooser);

public slots:
    // False while the page has no main state; true otherwise, also when the
    // user chose nothing.
    bool onExecuteAsync(bool checked = false) override;

private:
    CreateViewController* m_controller;
    PhotoChooser m_chooser;
};

} // namespace Kvl::AppCreate
