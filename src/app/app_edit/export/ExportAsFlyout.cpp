/*
 * Builds the row from its Qt Designer form and exposes the form's label and combo box, which the
 * widget continues to own.
 */
#include "ui_ExportAsFlyout.h"

#include <app_edit/export/ExportAsFlyout.h>

namespace Kvl::AppEdit {

ExportAsFlyout::ExportAsFlyout(QWidget* parent) : QWidget(parent), m_form(std::make_unique<Ui::ExportAsFlyout>())
{
    m_form->setupUi(this);
}

// Defaulted here because unique_ptr needs the complete Ui type to delete it.
ExportAsFlyout::~ExportAsFlyout() = default;

QLabel* ExportAsFlyout::fileTypeLabel() const
{
    return m_form->labelFileType;
}

QComboBox* ExportAsFlyout::fileTypeComboBox() const
{
    return m_form->FileTypeComboBox;
}

} // namespace Kvl::AppEdit
