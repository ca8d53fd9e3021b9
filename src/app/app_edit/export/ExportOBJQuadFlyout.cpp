/*
 * Offers a target face count for quad export, bounded by the quad engine read from the
 * configuration once, at construction. The validator on the line edit holds the limits, and the
 * acceptance check, the red text, the Apply button and the export parameters all depend on it.
 * Each edit and each showing runs the same check again, so the button follows the text.
 */
#include "ui_ExportOBJQuadFlyout.h"

#include <app_edit/export/ExportOBJQuadFlyout.h>
#include <app_edit/export/ExportPanelSupport.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/documents/ExportParameters.h>

#include <QIntValidator>

namespace Kvl::AppEdit {

namespace {

struct QuadRange {
    const char* text;
    int initial;
    int bottom;
    int top;
};

// Engines other than 0 and 2 share the default range. The text is only the label; bottom and top
// are what the validator enforces, so engine 2 starts at 10000 and accepts 1000 to 20000.
QuadRange RangeOf(int engine)
{
    switch (engine) {
    case 0: return {"(100k to 500k)", 100000, 50000, 500000};
    case 2: return {"(10k to 20k)", 10000, 1000, 20000};
    default: return {"(10k to 100k)", 50000, 10000, 100000};
    }
}

} // namespace

ExportOBJQuadFlyout::ExportOBJQuadFlyout(QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::ExportOBJQuadFlyout>())
{
    m_form->setupUi(this);
    const QuadRange range =
        RangeOf(int(Kvl::Services::ApplicationService::GetInstance().GetConfigManager().GetQuadEngine()));
    m_form->target_face_count->setValidator(new QIntValidator(range.bottom, range.top, this));
    m_form->target_face_count->setText(QString::number(range.initial));
    m_form->face_count_range->setText(QString::fromLatin1(range.text));
    // Connected after the initial text is set, so construction does not touch the Apply button;
    // showEvent makes the first check.
    connect(m_form->target_face_count, &QLineEdit::textChanged, this, &ExportOBJQuadFlyout::OnCountChanged);
}

ExportOBJQuadFlyout::~ExportOBJQuadFlyout() = default;

QLineEdit* ExportOBJQuadFlyout::faceCountEdit() const
{
    return m_form->target_face_count;
}

QString ExportOBJQuadFlyout::rangeText() const
{
    return m_form->face_count_range->text();
}

int ExportOBJQuadFlyout::minimumCount() const
{
    // The unchecked cast relies on the constructor having installed a QIntValidator; another
    // validator type here would break both limit getters.
    return static_cast<const QIntValidator*>(m_form->target_face_count->validator())->bottom();
}

int ExportOBJQuadFlyout::maximumCount() const
{
    return static_cast<const QIntValidator*>(m_form->target_face_count->validator())->top();
}

// The validator lets partial entries (a 500 on the way to 5000) stand in the
// field; only an acceptable one may reach an export.
bool ExportOBJQuadFlyout::hasAcceptableCount() const
{
    return m_form->target_face_count->hasAcceptableInput();
}

bool ExportOBJQuadFlyout::fillParameters(Kvl::Services::OBJQuadExportParameters& parameters) const
{
    if (!hasAcceptableCount())
        return false;
    parameters.targetFaceCount = m_form->target_face_count->text().toInt();
    parameters.quadSizeFactor = 0.5f;
    return true;
}

void ExportOBJQuadFlyout::OnCountChanged()
{
    const bool acceptable = hasAcceptableCount();
    m_form->target_face_count->setStyleSheet(
        QStringLiteral("QLineEdit { color: %1 }").arg(acceptable ? "rgb(64, 64, 64)" : "red"));
    SetFlyoutApplyEnabled(this, acceptable);
}

void ExportOBJQuadFlyout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Apply belongs to the surrounding flyout, so its state is set again from the current text at
    // each showing.
    OnCountChanged();
}

} // namespace Kvl::AppEdit
