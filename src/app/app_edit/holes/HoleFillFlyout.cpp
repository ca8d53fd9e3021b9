/*
 * Shows the holes of a mesh as a list of edge counts above the shared pair of fill buttons, one
 * row for each count in the order given.
 */
#include "HoleFillFlyout.h"

#include "ui_HoleFillFlyout.h"

#include <common_res/String.h>

namespace Kvl::AppEdit {

HoleFillFlyout::HoleFillFlyout(QWidget* parent)
    : FillButtonsPanel(parent), m_form(std::make_unique<Ui::HoleFillFlyout>())
{
    m_form->setupUi(this);
    useFillButtons(m_form->flat_button, m_form->smooth_button);
    // Shows the "no hole" row until real counts arrive.
    setHoles({});
}

HoleFillFlyout::~HoleFillFlyout() = default;

void HoleFillFlyout::setHoles(const std::vector<size_t>& edgeCounts)
{
    QListWidget* list = m_form->hole_list;
    // Each call replaces the whole list: {4, 12} gives two rows, an empty vector one placeholder
    // row.
    list->clear();
    for (size_t edges : edgeCounts)
        list->addItem(QString(Kvl::Resource::String::MESH_FILL_HOLE_ITEM_TEXT).arg(qulonglong(edges)));
    if (edgeCounts.empty())
        list->addItem(QString(Kvl::Resource::String::MESH_FILL_NO_HOLE_TEXT));
}

QStringList HoleFillFlyout::holeTexts() const
{
    // The placeholder row is included, so the result is not empty when there are no holes.
    QStringList texts;
    for (int row = 0; row < m_form->hole_list->count(); ++row)
        texts << m_form->hole_list->item(row)->text();
    return texts;
}

} // namespace Kvl::AppEdit
