#pragma once

#include <kvl_app_create_export.h>

#include <QWidget>

namespace Ui {
class CreateModelExtendedDialog;
}

namespace Kvl::AppCreate {

// The cloud model's processing choices: auto-crop and smart texture, each
// "On" or "Off" (off at first).
class KVL_APP_CREATE_EXPORT CreateModelExtendedDialog : public QWidget {
    Q_OBJECT

public:
    explicit CreateModelExtendedDialog(QWidget* parent = nullptr);
    ~CreateModelExtendedDialog() override;

    CreateModelExtendedDialog(const CreateModelExtendedDialog&) = delete;
    CreateModelExtendedDialog& operator=(const CreateModelExtendedDialog&) = delete;

    bool IsAutoCropEnabled() const;
    bool IsSmartTextureEnabled() const;

private:
    Ui::CreateModelExtendedDialog* m_ui;
};

} // namespace Kvl::AppCreate
