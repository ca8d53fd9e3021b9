/*
 * Shows a measured distance in the unit chosen in a combo box. The distance is stored in
 * millimetres and converted anew for each display, so changing the unit never alters the stored
 * value or adds rounding errors. New measurements, unit changes and showing the flyout all end in
 * showDistance.
 */
#include "ui_MeasureFlyout.h"

#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/IQVMNode.h>
#include <ui_toolkit/commands/analysis/MeasureFlyout.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QLocale>

#include <cmath>

namespace Kvl::UiToolkit {

namespace {

using Ostrel::Veridane::Common::UnitType;

// Null when the view is not a MeshView, has no scene or the scene has no main model; callers must
// check.
Mavix::Objects::IQVMNode* MainModel(Kvl::UiBase::BaseView* view)
{
    auto* mesh = qobject_cast<MeshView*>(view);
    Mavix::Graphics::QvmScene* scene = mesh != nullptr ? mesh->getScene3D() : nullptr;
    return scene != nullptr ? scene->getMainModel() : nullptr;
}

} // namespace

MeasureFlyout::MeasureFlyout(MeasureDistanceCommand* command, Kvl::UiBase::BaseView* view)
    : m_form(std::make_unique<Ui::MeasureFlyout>()), m_command(command), m_view(view)
{
    m_form->setupUi(this);
    setObjectName(QStringLiteral("MeasureFlyout"));
    QComboBox* units = m_form->unitsComboBox;
    // The unit's enum value is stored as item data, so lookups do not depend on the order or the
    // translated text.
    units->addItem(QStringLiteral("\u00b5m"), int(UnitType::UT_Micrometer));
    units->addItem(QStringLiteral("mm"), int(UnitType::UT_Millimeter));
    units->addItem(QStringLiteral("cm"), int(UnitType::UT_Centimeter));
    units->addItem(tr("inches"), int(UnitType::UT_Inch));
    units->addItem(tr("meters"), int(UnitType::UT_Meter));
    // Connected after the items are added, because adding the first one already changes the
    // current index and would call the slot.
    connect(units, SIGNAL(currentIndexChanged(int)), this, SLOT(onMeasurementUnitsChanged(int)));
}

MeasureFlyout::~MeasureFlyout() = default;

QString MeasureFlyout::shownText() const
{
    return m_form->distance_value->text();
}

void MeasureFlyout::onReadyWithDistance(int, qreal distance)
{
    if (MainModel(m_view) == nullptr)
        return;
    // Negative, infinite and NaN distances are stored as 0.
    m_distance = std::isfinite(distance) && distance >= 0 ? distance : 0;
    showDistance();
}

void MeasureFlyout::onMeasurementUnitsChanged(int)
{
    showDistance();
}

void MeasureFlyout::showDistance()
{
    Mavix::Objects::IQVMNode* model = MainModel(m_view);
    const UnitType unit = UnitType(m_form->unitsComboBox->currentData().toInt());
    // Without a model the millimetre value is shown unconverted.
    double shown = m_distance;
    if (model != nullptr) {
        std::wstring unitText;
        shown = model->convertLength(m_distance, unitText, unit);
    }
    m_form->distance_value->setText(QLocale::system().toString(std::isfinite(shown) ? shown : 0.0, 'f', 2));
}

void MeasureFlyout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (Mavix::Objects::IQVMNode* model = MainModel(m_view)) {
        const int index = m_form->unitsComboBox->findData(int(model->getUnit()));
        // A model unit that is not in the list gives index -1, and the first entry is used
        // instead.
        m_form->unitsComboBox->setCurrentIndex(index >= 0 ? index : 0);
        m_distance = 0;
        // Called explicitly because setCurrentIndex sends no signal when the index stays the same,
        // which would leave the previous distance on display.
        showDistance();
    }
}

} // namespace Kvl::UiToolkit
