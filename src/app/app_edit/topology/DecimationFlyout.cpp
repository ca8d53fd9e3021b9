/*
 * Keeps the current face count and turns it, together with a target, into the fraction of faces to
 * remove. The text field alone holds the target: the slider writes its result there, and
 * targetFaceCount parses the text again at each call, so typed and slid values take one path. The
 * buttons just emit signals without arguments; a receiver reads the numbers through the getters.
 */
#include "DecimationFlyout.h"

#include "ui_DecimationFlyout.h"

#include <app_edit/commands/ButtonShadow.h>

#include <algorithm>
#include <cmath>

namespace Kvl::AppEdit {

DecimationFlyout::DecimationFlyout(QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::DecimationOptionsFlyout>())
{
    // The generated setupUi connects the on_<object>_<signal> slots by name, so renaming a widget
    // or slot breaks the link without a compile error.
    m_form->setupUi(this);
    m_form->smoothgeom_checkbox->setChecked(false);
    m_form->reprojectex_checkbox->hide();
    AddButtonShadow(m_form->local_decimation_button);
    AddButtonShadow(m_form->global_decimation_button);
    setFaceCount(0);
}

DecimationFlyout::~DecimationFlyout() = default;

void DecimationFlyout::setSelectionMode(bool hasSelection)
{
    m_form->local_decimation_button->setEnabled(hasSelection);
    m_form->global_decimation_button->setEnabled(!hasSelection);
    m_form->smoothgeom_checkbox->setChecked(false);
    m_form->smoothgeom_checkbox->setEnabled(!hasSelection);
}

void DecimationFlyout::showBestGeometryOption(bool show)
{
    m_form->smoothgeom_checkbox->setChecked(false);
    m_form->smoothgeom_checkbox->setVisible(show);
}

void DecimationFlyout::setFaceCount(int64_t faces)
{
    m_faces = std::max<int64_t>(0, faces);
    m_form->currentFaces_label->setText(tr("Current faces: %1").arg(m_faces));
    // Called by hand because the slider has not moved and would send no signal; a typed target is
    // overwritten.
    on_DecimationSlider_valueChanged(m_form->DecimationSlider->value());
}

int64_t DecimationFlyout::faceCount() const
{
    return m_faces;
}

int64_t DecimationFlyout::targetFaceCount() const
{
    bool ok = false;
    const qlonglong typed = m_form->targetFaces_edit->text().trimmed().toLongLong(&ok);
    if (!ok || typed < 0)
        return m_faces; // no number: nothing to remove

    return std::min<int64_t>(typed, m_faces);
}

double DecimationFlyout::decimationFraction() const
{
    if (m_faces <= 0)
        return 0.0;
    // With 1000 faces and a target of 250 this gives 750 / 1000 = 0.75.
    return double(m_faces - targetFaceCount()) / double(m_faces);
}

bool DecimationFlyout::keepTextures() const
{
    return !m_form->smoothgeom_checkbox->isChecked();
}

void DecimationFlyout::on_local_decimation_button_clicked()
{
    emit LocalDecimate();
}

void DecimationFlyout::on_global_decimation_button_clicked()
{
    emit GlobalDecimate();
}

void DecimationFlyout::on_DecimationSlider_valueChanged(int value)
{
    const auto target = int64_t(std::llround(double(m_faces) * double(value) / 100.0));
    m_form->targetFaces_edit->setText(QString::number(target));
}

} // namespace Kvl::AppEdit
