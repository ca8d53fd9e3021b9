/*
 * Wraps the Qt form of the slice panel and turns its widgets' clicks into the panel's own signals.
 * The queries read the form's buttons directly, so no second copy of the choices has to be kept in
 * step.
 */
#include "SliceFlyout.h"

#include "ui_SliceFlyout.h"

#include <common_res/String.h>

#include <QAction>

namespace Kvl::AppEdit {

SliceFlyout::SliceFlyout(QAction* flipAction, QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::SliceFlyout>())
{
    m_form->setupUi(this);
    m_form->selection_button->setText(QString(Kvl::Resource::String::MESH_SLICE_SCOPE_SELECTION_TEXT));
    m_form->whole_model_button->setText(QString(Kvl::Resource::String::MESH_SLICE_SCOPE_WHOLE_MODEL_TEXT));
    m_form->flipNormalButton->setToolTip(QString(Kvl::Resource::String::MESH_SLICE_PLANE_FLIP_NORMAL_TOOLTIP));
    // The default action also gives the button its text, icon and tooltip, so the tooltip set
    // above lasts only when no action is passed.
    if (flipAction != nullptr)
        m_form->flipNormalButton->setDefaultAction(flipAction);
    m_form->axisaligned_transform_button->show();
    connect(m_form->axisaligned_transform_button, &QCheckBox::clicked, this,
            &SliceFlyout::axisaligned_transform_button_clicked);
    connect(m_form->fill_button, &QRadioButton::clicked, this, &SliceFlyout::fill_button_clicked);
    connect(m_form->nofill_button, &QRadioButton::clicked, this, &SliceFlyout::nofill_button_clicked);
    connect(m_form->selection_button, &QRadioButton::clicked, this, &SliceFlyout::selection_button_clicked);
    connect(m_form->whole_model_button, &QRadioButton::clicked, this, &SliceFlyout::whole_model_button_clicked);
}

// Defined here because the header only forward-declares the form class, and the unique_ptr needs
// the complete type to delete it.
SliceFlyout::~SliceFlyout() = default;

bool SliceFlyout::fillChosen() const
{
    return m_form->fill_button->isChecked();
}

bool SliceFlyout::axisAligned() const
{
    return m_form->axisaligned_transform_button->isChecked();
}

bool SliceFlyout::selectionChosen() const
{
    // A disabled radio button can still be checked, so both states count.
    return m_form->selection_button->isEnabled() && m_form->selection_button->isChecked();
}

void SliceFlyout::offerSelection(bool available)
{
    // setChecked does not emit clicked, so no signal leaves the panel here; callers read
    // selectionChosen() or wait for the next show.
    m_form->selection_button->setEnabled(available);
    (available ? m_form->selection_button : m_form->whole_model_button)->setChecked(true);
}

void SliceFlyout::showEvent(QShowEvent* event)
{
    // With "No fill" checked, a show emits fill_button_clicked(false) and not
    // nofill_button_clicked, so receivers must heed the flag.
    emit axisaligned_transform_button_clicked(m_form->axisaligned_transform_button->isChecked());
    emit fill_button_clicked(m_form->fill_button->isChecked());
    emit selection_button_clicked(selectionChosen());
    QWidget::showEvent(event);
}

} // namespace Kvl::AppEdit
