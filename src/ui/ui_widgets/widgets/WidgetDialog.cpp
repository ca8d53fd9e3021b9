#include "WidgetDialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace Kvl::UiWidget {

WidgetDialog::WidgetDialog() : QDialog(nullptr, Qt::WindowFlags()) {}

WidgetDialog::~WidgetDialog() = default; // the layout and the rows are the dialog's children

void WidgetDialog::showVisualDialog(bool show)
{
    if (show)
        QWidget::show();
    else
        hide();
}

void WidgetDialog::showInteractiveDialog(bool show)
{
    if (show)
        exec();
    else
        hide();
}

void WidgetDialog::setLabeledField(const QString& label, const QString& value)
{
    if (QLineEdit* edit = m_fields.value(label, nullptr)) {
        edit->setText(value);
        return;
    }
    if (m_form == nullptr) {
        m_form = new QFormLayout();
        setLayout(m_form);
    }
    auto* edit = new QLineEdit(value, this);
    m_form->addRow(new QLabel(label, this), edit);
    m_fields.insert(label, edit);
}

QString WidgetDialog::getLabeledField(const QString& label) const
{
    const QLineEdit* edit = m_fields.value(label, nullptr);
    return edit != nullptr ? edit->text() : QString();
}

} // namespace Kvl::UiWidget
