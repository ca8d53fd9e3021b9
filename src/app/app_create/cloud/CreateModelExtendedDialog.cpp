/*
 * Wraps the generated form and reads its two combo boxes on request, so a caller gets the choice
 * as it stands at that moment.
 */
#include "CreateModelExtendedDialog.h"

#include "ui_CreateModelExtendedDialog.h"

namespace Kvl::AppCreate {

CreateModelExtendedDialog::CreateModelExtendedDialog(QWidget* parent)
    : QWidget(parent), m_ui(new Ui::CreateModelExtendedDialog)
{
    m_ui->setupUi(this);
}

CreateModelExtendedDialog::~CreateModelExtendedDialog()
{
    delete m_ui;
}

// The first item is "On".
bool CreateModelExtendedDialog::IsAutoCropEnabled() const
{
    return m_ui->smartCropComboBox->currentIndex() == 0;
}

bool CreateModelExtendedDialog::IsSmartTextureEnabled() const
{
    // Index 0 counts as on here too; a box without a current item has index -1 and reads as off.
    return m_ui->smartTextureComboBox->currentIndex() == 0;
}

} // namespace Kvl::AppCreate
