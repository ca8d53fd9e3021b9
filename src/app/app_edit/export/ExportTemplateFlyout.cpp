/*
 * Holds a list of export templates, shows the web link and quality tooltips of the chosen one, and
 * gives the face count for the checked quality. selectTemplate moves an index, and currentTemplate
 * turns it into a pointer that the tooltips, the face count and the grid all read through, so an
 * empty list reaches each of them as null. Index 0 counts as chosen from the start, but the link
 * and tooltips are filled only by a call to selectTemplate.
 */
#include "ui_ExportTemplateFlyout.h"

#include <app_edit/export/ExportPanelSupport.h>
#include <app_edit/export/ExportTemplateFlyout.h>
#include <common_util/Conversion.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QUrl>

#include <algorithm>

namespace Kvl::AppEdit {

ExportTemplateFlyout::ExportTemplateFlyout(Kvl::UiToolkit::MeshView* view, const QList<ExportTemplate>& templates,
                                           QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::exporttemplateflyout>()), m_view(view), m_templates(templates)
{
    m_form->setupUi(this);
    // Links open only through the checked path: http(s) anchors made here.
    connect(m_form->hyperlink_label, &QLabel::linkActivated, this,
            [](const QString& link) { Kvl::UiBase::TaskDialog::openLink(QUrl(link)); });
    adjustSize();
}

ExportTemplateFlyout::~ExportTemplateFlyout() = default;

bool ExportTemplateFlyout::selectTemplate(int index)
{
    if (index < 0 || index >= m_templates.size())
        return false;
    m_selection = index;
    // The link is laid out for the panel's width at this moment, less the spacer. A later resize
    // does not lay it out again.
    const int width = this->width() - m_form->horizontalSpacer->geometry().width();
    m_form->hyperlink_label->setText(
        exportTemplateLinkHtml(m_templates.at(index).hyperlink, m_form->hyperlink_label->fontMetrics(), width));
    updateQualityToolTips();
    return true;
}

const ExportTemplate* ExportTemplateFlyout::currentTemplate() const
{
    // With an empty list the starting index 0 is already out of range, which gives null. Otherwise
    // the pointer leads into m_templates and lives no longer than this panel.
    if (m_selection < 0 || m_selection >= m_templates.size())
        return nullptr;
    return &m_templates.at(m_selection);
}

qint64 ExportTemplateFlyout::targetFaceCount() const
{
    const ExportTemplate* chosen = currentTemplate();
    if (chosen == nullptr)
        return 0;
    // The small count also serves when no button is checked. The cap applies here alone: a large
    // count of 600000000 is returned as 500000000, while its tooltip still shows the full number.
    qint64 count = chosen->smallFaceCount;
    if (m_form->quality_med_radioButton->isChecked())
        count = chosen->mediumFaceCount;
    else if (m_form->quality_high_radioButton->isChecked())
        count = chosen->largeFaceCount;
    return std::min(count, kMaximumFaceCount);
}

QString ExportTemplateFlyout::hyperlinkText() const
{
    return m_form->hyperlink_label->text();
}

QRadioButton* ExportTemplateFlyout::qualityButton(int quality) const
{
    switch (quality) {
    case 0: return m_form->quality_low_radioButton;
    case 1: return m_form->quality_med_radioButton;
    case 2: return m_form->quality_high_radioButton;
    default: return nullptr;
    }
}

void ExportTemplateFlyout::updateQualityToolTips()
{
    const ExportTemplate* chosen = currentTemplate();
    if (chosen == nullptr)
        return;
    const auto tip = [chosen](qint64 count) {
        return tr("%1 Face count\n%2 x %3 Texture resolution")
            .arg(Kvl::Utilities::Conversion::NumbersToString(count, 1))
            .arg(chosen->parameters.mapWidth)
            .arg(chosen->parameters.mapHeight);
    };
    m_form->quality_low_radioButton->setToolTip(tip(chosen->smallFaceCount));
    m_form->quality_med_radioButton->setToolTip(tip(chosen->mediumFaceCount));
    m_form->quality_high_radioButton->setToolTip(tip(chosen->largeFaceCount));
}

void ExportTemplateFlyout::syncCoordinateGrid()
{
    const ExportTemplate* chosen = currentTemplate();
    // showEvent passes this test, because Qt marks a widget visible before it delivers the event.
    if (!isVisible() || chosen == nullptr || m_view == nullptr)
        return;
    // The 1 matches what ExportUpAxis::coordSysType returns for scene coordinates.
    SyncCoordinateGrid(m_view->getViewController(), 1, chosen->parameters.yUp);
}

void ExportTemplateFlyout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    syncCoordinateGrid();
    if (m_view != nullptr)
        FitModelIntoView(m_view->getViewController());
}

} // namespace Kvl::AppEdit
