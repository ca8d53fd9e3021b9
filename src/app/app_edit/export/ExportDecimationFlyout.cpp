#include "ui_ExportDecimationFlyout.h"

#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Objects/IQVMNode.h>
#include <app_edit/export/ExportDecimationFlyout.h>
#include <app_edit/export/ExportPanelSupport.h>
#include <common_util/Conversion.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QLocale>

#include <algorithm>

namespace Kvl::AppEdit {

namespace {

qint64 BudgetLimit(int textureSize, qint64 faceCount)
{
    switch (textureSize) {
    case 512: return 100000;
    case 1024: return 250000;
    case 2048: return 500000;
    case 4096: return 1000000;
    case 8192: return 3000000;
    default: return faceCount;
    }
}

} // namespace

ExportDecimationFlyout::ExportDecimationFlyout(Kvl::UiToolkit::MeshView* view, QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::ExportDecimationFlyout>()), m_view(view)
{
    m_form->setupUi(this);
    m_form->DecimationSlider->setValue(m_form->DecimationSlider->maximum());
    connect(m_form->DecimationSlider, &QSlider::valueChanged, this, &ExportDecimationFlyout::OnSliderValueChanged);
    connect(m_form->DecimationSlider, &QSlider::sliderMoved, this, &ExportDecimationFlyout::OnSliderValueChanged);
    connect(m_form->lineeditFaceCount, &QLineEdit::textChanged, this, &ExportDecimationFlyout::OnFaceCountTextChanged);
}

ExportDecimationFlyout::~ExportDecimationFlyout() = default;

qint64 ExportDecimationFlyout::faceCount() const
{
    return m_faceCount;
}

qint64 ExportDecimationFlyout::targetFaceCount() const
{
    return m_target;
}

double ExportDecimationFlyout::decimationRatio() const
{
    if (m_faceCount <= 0)
        return 0.0;
    return double(m_faceCount - std::min(m_faceCount, m_target)) / double(m_faceCount);
}

bool ExportDecimationFlyout::isTargetValid() const
{
    return m_targetValid;
}

int ExportDecimationFlyout::sliderPosition() const
{
    return m_form->DecimationSlider->value();
}

void ExportDecimationFlyout::setSliderPosition(int position)
{
    m_form->DecimationSlider->setValue(position);
}

void ExportDecimationFlyout::setTypedFaceCount(const QString& text)
{
    m_form->lineeditFaceCount->setText(text);
}

void ExportDecimationFlyout::setSelectionOnly(bool selectionOnly)
{
    m_selectionOnly = selectionOnly;
}

// Position p keeps (p + 1) per cent of the faces.
qint64 ExportDecimationFlyout::targetAt(int position) const
{
    const QSlider* slider = m_form->DecimationSlider;
    const double kept = 1.0 - (slider->maximum() - position * slider->singleStep()) / 100.0;
    return qint64(kept * double(m_faceCount));
}

int ExportDecimationFlyout::budgetPosition() const
{
    if (m_faceCount <= 0)
        return m_form->DecimationSlider->maximum();
    const float share = float(BudgetLimit(m_textureSize, m_faceCount)) / float(m_faceCount) * 100.0f;
    return std::clamp(int(share) - 1, 0, m_form->DecimationSlider->maximum());
}

qint64 ExportDecimationFlyout::faceBudget() const
{
    return targetAt(budgetPosition());
}

qint64 ExportDecimationFlyout::lowerBound() const
{
    return qint64(float(m_faceCount) * 0.01f);
}

void ExportDecimationFlyout::checkRange(qint64 target)
{
    m_targetValid = m_faceCount > 0 && target >= lowerBound() && target <= m_faceCount
                    && (!m_budgetCheck || target <= faceBudget());
    m_form->lineeditFaceCount->setStyleSheet(
        QStringLiteral("QLineEdit { color: %1 }; ").arg(m_targetValid ? "black" : "red"));
    SetFlyoutApplyEnabled(this, m_targetValid);
}

void ExportDecimationFlyout::recount()
{
    if (m_view == nullptr || m_view->getScene3D() == nullptr || m_view->getScene3D()->getMainModel() == nullptr)
        return;
    if (m_selectionOnly) {
        Mavix::Graphics::QvmSelectionManager* selection = m_view->getSelectionManager();
        if (selection == nullptr)
            return;
        const auto set = selection->getSelectionSet();
        m_faceCount = set ? qint64(set->getFaceCount()) : 0;
    } else {
        m_faceCount = qint64(m_view->getScene3D()->getMainModel()->getFaceCount());
    }
    m_target = m_faceCount;
    const qint64 budget = faceBudget();
    const bool roundBudget = budget % 1000 == 0 || budget % 1000000 == 0;
    m_form->labelTotalFaces->setText(
        tr("(%1 to %2)")
            .arg(Kvl::Utilities::Conversion::NumbersToString(lowerBound(), 0),
                 Kvl::Utilities::Conversion::NumbersToString(budget, roundBudget ? 0 : 1)));
}

void ExportDecimationFlyout::refreshFaceCount()
{
    refreshFaceCount(sliderPosition());
}

void ExportDecimationFlyout::refreshFaceCount(int position)
{
    recount();
    const QSlider* slider = m_form->DecimationSlider;
    m_form->labelDecimationValue->setText(
        QStringLiteral("%1%").arg(slider->maximum() - position * slider->singleStep()));
    if (m_skipNextRewrite) {
        m_skipNextRewrite = false;
    } else {
        m_target = targetAt(position);
        const QString text = QLocale::system().toString(m_target);
        if (m_form->lineeditFaceCount->text() != text) {
            m_writingCount = true;
            m_form->lineeditFaceCount->setText(text);
            m_writingCount = false;
        }
    }
    m_form->labelDecimation->adjustSize();
}

void ExportDecimationFlyout::OnSliderValueChanged(int position)
{
    checkRange(targetAt(position));
    refreshFaceCount(position);
}

void ExportDecimationFlyout::OnFaceCountTextChanged(const QString& text)
{
    bool ok = false;
    const qulonglong typed = QLocale::system().toULongLong(text, &ok);
    m_target = std::max<qint64>(ok ? qint64(std::min<qulonglong>(typed, qulonglong(INT64_MAX))) : 0, 1);
    checkRange(m_target);
    if (m_writingCount || m_faceCount <= 0)
        return;
    m_target = std::min(m_target, faceBudget());
    const QSlider* slider = m_form->DecimationSlider;
    const int position = int(double(slider->maximum()) - double(m_faceCount - m_target) * 100.0 / double(m_faceCount))
                         / slider->singleStep();
    m_form->labelDecimationValue->setText(
        QStringLiteral("%1%").arg(slider->maximum() - std::clamp(position, 0, slider->maximum())));
    if (slider->value() != position) {
        m_skipNextRewrite = true;
        moveSliderQuietly(position);
    }
}

void ExportDecimationFlyout::moveSliderQuietly(int position)
{
    QSlider* slider = m_form->DecimationSlider;
    disconnect(slider, &QSlider::valueChanged, this, &ExportDecimationFlyout::OnSliderValueChanged);
    slider->setValue(position);
    connect(slider, &QSlider::valueChanged, this, &ExportDecimationFlyout::OnSliderValueChanged);
}

void ExportDecimationFlyout::UpdateDecimationValue(int textureSize)
{
    m_textureSize = textureSize;
    const int position = std::min(sliderPosition(), budgetPosition());
    checkRange(targetAt(position));
    refreshFaceCount(position);
    m_form->DecimationSlider->setValue(position);
}

void ExportDecimationFlyout::updateTextureModeChange(TextureMode mode)
{
    m_budgetCheck = mode == TextureMode::Rebake;
    checkRange(targetAt(sliderPosition()));
}

// Every showing starts from no reduction with freshly counted faces.
void ExportDecimationFlyout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_writingCount = false;
    m_skipNextRewrite = false;
    m_form->DecimationSlider->setValue(m_form->DecimationSlider->maximum());
    refreshFaceCount();
    checkRange(targetAt(sliderPosition()));
    refreshFaceCount();
}

} // namespace Kvl::AppEdit
