/*
 * Keeps the form's combo boxes, the print tool and the action widget in step. A change of make
 * refills the printer list, a change of printer selects it in the tool and then refreshes
 * materials, unit and build volume, and listeners hear of it through PrintSettingsChanged.
 * Refilling a box fires the same Qt signals as a user's choice, so m_filling mutes the slots
 * meanwhile, and code that refills must call the follow-up itself. The tool and the action widget
 * may both be absent, and each slot that uses them checks first. Placement buttons change the
 * model through the tool and then have the action widget refresh.
 */
#include "PrintSettingsFlyout.h"

#include "PrintActionWidget.h"
#include "ui_PrintSettingsFlyout.h"

#include <common_res/String.h>
#include <common_util/ConfigKeys.h>

#include <QAbstractItemView>
#include <QGraphicsDropShadowEffect>
#include <QMovie>
#include <QSettings>
#include <QSignalBlocker>

#include <cmath>

namespace Kvl::App3dp {

namespace String = Kvl::Resource::String;
using Ostrel::Veridane::Common::UnitType;

namespace {

// Rows shown only for this make, compared untranslated.
const char* const kJobRowsMake = "Ostrel";
constexpr int kButtonShadowBlur = 7;

// A key that was never written gives an empty string, which the callers take as nothing
// remembered.
QString ReadRecent(const QString& key)
{
    QSettings settings;
    settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    return settings.value(key, QString()).toString();
}

QString ReadRecentPrinterMake()
{
    const QString make = ReadRecent(String::RECENT_3D_PRINTER_MAKE);
    return make.isEmpty() ? QString(String::DEFAULT_3D_PRINTER_MAKE) : make;
}

QString ReadRecentPrinterName()
{
    const QString name = ReadRecent(String::RECENT_3D_PRINTER_NAME);
    return name.isEmpty() ? QString(String::DEFAULT_3D_PRINTER_NAME) : name;
}

// Unlike make and printer this has no default: empty is passed on, and Initialize then leaves the
// material choice alone.
QString ReadRecentPrinterMaterial()
{
    return ReadRecent(String::RECENT_3D_PRINTER_MATERIAL);
}

// The first item whose whole text matches, whatever its case; else the first
// item, so that a remembered name that is gone still leaves a choice.
void SelectByText(QComboBox* box, const QString& text)
{
    // An empty box has no item to fall back to, so its index stays as it is.
    if (box->count() == 0)
        return;
    const int index = box->findText(text, Qt::MatchFixedString);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

class PrintSettingsFlyoutPrivate {
public:
    // The movie runs from the start, even while its label is hidden; BeginBusy and EndBusy only
    // show and hide the label.
    PrintSettingsFlyoutPrivate() : busy(QStringLiteral(":/resources/images/sys_loader-16x16.gif")) { busy.start(); }
    virtual ~PrintSettingsFlyoutPrivate() = default;

    QMovie busy;
    UnitType unit = Ostrel::Veridane::Common::UT_Millimeter;
    // The value ResetHollowThickness goes back to, in millimetres.
    double defaultHollowThickness = 0.0;
    double currentHollowThickness = 0.0;
};

PrintSettingsFlyout::PrintSettingsFlyout(Kvl::UiToolkit::MeshViewController* controller)
    : QWidget(nullptr), d(std::make_unique<PrintSettingsFlyoutPrivate>()),
      m_form(std::make_unique<Ui::PrintSettingsFlyout>()), m_controller(controller)
{
    // The generated setup also connects slots by name: on_surface_radio_toggled and
    // on_gimbal_radio_toggled have no connect call here, so renaming a radio button or its slot
    // silently cuts the link.
    m_form->setupUi(this);
    m_form->hollow_busy_label->setMovie(&d->busy);
    m_form->hollow_busy_label->hide();
    connect(m_form->alignToBed_button, &QPushButton::clicked, this, &PrintSettingsFlyout::AlignToBed);
    connect(m_form->printer_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PrintSettingsFlyout::OnPrinterChanged);
    connect(m_form->auto_fit_button, &QPushButton::clicked, this, &PrintSettingsFlyout::AutoFit);
    connect(m_form->printer_make_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PrintSettingsFlyout::OnPrinterMakeChanged);
    // A user's edit comes back through the setter, which blocks the box's signals while it writes,
    // so the two don't call each other in a loop.
    connect(m_form->hollow_doubleSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &PrintSettingsFlyout::SetHollowThicknessInMM);
    connect(m_form->unit_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PrintSettingsFlyout::OnUnitChanged);
    connect(m_form->thickness_spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &PrintSettingsFlyout::OnSettingsChanged);
    connect(m_form->generateInfill_checkBox, &QCheckBox::toggled, this, &PrintSettingsFlyout::OnSettingsChanged);
    connect(this, &PrintSettingsFlyout::ResetValues, this, &PrintSettingsFlyout::ResetHollowThickness);
}

// Defined here, where the private class and the generated form are complete types; the unique_ptr
// members could not delete them from the header.
PrintSettingsFlyout::~PrintSettingsFlyout() = default;

// The tool is not owned. Null is a valid value and turns the slots that act on the tool into
// no-ops.
void PrintSettingsFlyout::setPrintTool(PrintTool* tool)
{
    m_tool = tool;
}

void PrintSettingsFlyout::setActionWidget(PrintActionWidget* widget)
{
    m_actionWidget = widget;
}

// Text and data are the same string here, so an entry can be read back by either.
ChoiceList PrintSettingsFlyout::ToChoiceList(const QStringList& names)
{
    ChoiceList list;
    for (const QString& name : names)
        list.append({name, QVariant(name)});
    return list;
}

void PrintSettingsFlyout::FillComboBox(QComboBox* box, const ChoiceList& list)
{
    // Both clear() and the first addItem() move the current index and would run the change slots
    // on a half-filled list. The flag is set back to false rather than to its earlier value, so
    // fills must not be nested.
    m_filling = true;
    box->clear();
    for (const auto& entry : list)
        box->addItem(entry.first, entry.second);
    m_filling = false;
}

void PrintSettingsFlyout::Initialize()
{
    // The scroll bar is switched off on the next line, so the popup must be allowed to show the
    // whole list or the last printers would be out of sight.
    m_form->printer_comboBox->setMaxVisibleItems(16777215);
    m_form->printer_comboBox->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QPushButton* button : {m_form->auto_fit_button, m_form->alignToBed_button}) {
        // A widget takes ownership of its effect and an effect serves one widget, hence a new one
        // per button.
        auto* shadow = new QGraphicsDropShadowEffect(button);
        shadow->setBlurRadius(kButtonShadowBlur);
        shadow->setOffset(0);
        button->setGraphicsEffect(shadow);
    }
    // The unit follows the printer; the row stays in the form for the unit's readers only.
    m_form->unit_comboBox->hide();
    m_form->unit_label->hide();
    m_filling = true;
    m_form->unit_comboBox->clear();
    // The enum value travels as item data, which SetUnit searches and GetUnit casts back; the
    // order and wording of the items don't matter to that lookup.
    m_form->unit_comboBox->addItem(String::UNIT_MILLIMETER_SHORT_TEXT, int(Ostrel::Veridane::Common::UT_Millimeter));
    m_form->unit_comboBox->addItem(String::UNIT_CENTIMETER_SHORT_TEXT, int(Ostrel::Veridane::Common::UT_Centimeter));
    m_form->unit_comboBox->addItem(String::UNIT_INCHES_TEXT, int(Ostrel::Veridane::Common::UT_Inch));
    m_filling = false;
    SetPrinterMakes(ToChoiceList(m_tool != nullptr ? m_tool->printerMakes() : QStringList()));
    const QString make = ReadRecentPrinterMake();
    SetPrinterMake(make);
    // Loaded explicitly, because choosing a make that is already current emits no change and
    // OnPrinterMakeChanged would not run.
    LoadPrinters(GetPrinterMake());
    SetPrinter(ReadRecentPrinterName());
    // Restored after the printer, since a change of printer refills the material list. An empty
    // name is skipped: SelectByText would take it as unknown and jump to the first item.
    const QString material = ReadRecentPrinterMaterial();
    if (!material.isEmpty())
        SetMaterial(material);
    showJobRows(GetPrinterMake() == QLatin1String(kJobRowsMake));
    // The radio slots fire on a toggle only, so the action widget is told here which modes the
    // form starts with.
    on_gimbal_radio_toggled(m_form->gimbal_radio->isChecked());
    on_surface_radio_toggled(m_form->surface_radio->isChecked());
}

void PrintSettingsFlyout::LoadPrinters(const QString& make)
{
    QStringList names;
    // The return value isn't needed: a make without printers leaves the list empty, and the box is
    // emptied with it.
    if (m_tool != nullptr)
        (void)m_tool->printersOf(make, names);
    SetPrinters(ToChoiceList(names));
}

void PrintSettingsFlyout::showJobRows(bool shown)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_form->material_label, m_form->material_comboBox, m_form->hollow_label, m_form->hollow_doubleSpinBox,
             m_form->layer_thickness_label, m_form->thickness_spinBox, m_form->GenerateInfill_label,
             m_form->generateInfill_checkBox})
        widget->setVisible(shown);
}

// Asks isHidden rather than isVisible, which would also be false whenever the flyout itself is not
// on screen. The material box stands for the whole group, as showJobRows switches the rows
// together.
bool PrintSettingsFlyout::isJobRowsShown() const
{
    return !m_form->material_comboBox->isHidden();
}

void PrintSettingsFlyout::ResetHollowThickness()
{
    SetHollowThicknessInMM(d->defaultHollowThickness);
}

void PrintSettingsFlyout::SetPrinterMakes(const ChoiceList& makes)
{
    FillComboBox(m_form->printer_make_comboBox, makes);
}

void PrintSettingsFlyout::SetPrinters(const ChoiceList& printers)
{
    FillComboBox(m_form->printer_comboBox, printers);
    m_form->unit_comboBox->setMaximumWidth(m_form->printer_comboBox->maximumWidth());
}

void PrintSettingsFlyout::SetMaterials(const ChoiceList& materials)
{
    FillComboBox(m_form->material_comboBox, materials);
}

void PrintSettingsFlyout::SetPrinterMake(const QString& make)
{
    SelectByText(m_form->printer_make_comboBox, make);
}

void PrintSettingsFlyout::SetPrinter(const QString& printer)
{
    SelectByText(m_form->printer_comboBox, printer);
}

void PrintSettingsFlyout::SetMaterial(const QString& material)
{
    SelectByText(m_form->material_comboBox, material);
}

QString PrintSettingsFlyout::GetPrinterMake() const
{
    return m_form->printer_make_comboBox->currentText();
}

QVariant PrintSettingsFlyout::GetPrinterMakeData() const
{
    return m_form->printer_make_comboBox->currentData();
}

QString PrintSettingsFlyout::GetPrinter() const
{
    return m_form->printer_comboBox->currentText();
}

QString PrintSettingsFlyout::GetMaterial() const
{
    return m_form->material_comboBox->currentText();
}

QVariant PrintSettingsFlyout::GetPrinterData() const
{
    return m_form->printer_comboBox->currentData();
}

void PrintSettingsFlyout::SetUnit(UnitType unit)
{
    QComboBox* box = m_form->unit_comboBox;
    // Without a match the last item is taken; in an empty box this is -1, which means no choice.
    int found = box->count() - 1;
    for (int i = 0; i < box->count(); ++i) {
        const QVariant data = box->itemData(i);
        if (data.isValid() && data.toInt() == int(unit)) {
            found = i;
            break;
        }
    }
    box->setCurrentIndex(found);
    box->update();
}

UnitType PrintSettingsFlyout::GetUnit() const
{
    return static_cast<UnitType>(m_form->unit_comboBox->currentData().toInt());
}

void PrintSettingsFlyout::SetHollowThicknessInMM(double millimetres)
{
    // NaN and infinity are dropped and the earlier value stays.
    if (!std::isfinite(millimetres))
        return;
    // Keeps the value as asked for, while the spin box may round it to its decimals or clamp it to
    // its range; GetHollowThicknessInMM returns what the box made of it.
    d->currentHollowThickness = millimetres;
    const QSignalBlocker blocker(m_form->hollow_doubleSpinBox);
    m_form->hollow_doubleSpinBox->setValue(millimetres);
}

double PrintSettingsFlyout::GetHollowThicknessInMM() const
{
    return m_form->hollow_doubleSpinBox->value();
}

void PrintSettingsFlyout::SetLayerThickness(double micrometres)
{
    if (!std::isfinite(micrometres))
        return;
    // The box holds whole micrometres and the fraction is cut off, not rounded: 99.6 becomes 99.
    // Signals are not blocked here, so a changed value is announced through OnSettingsChanged.
    m_form->thickness_spinBox->setValue(int(micrometres));
    m_form->thickness_spinBox->update();
}

double PrintSettingsFlyout::GetLayerThickness() const
{
    return m_form->thickness_spinBox->value();
}

void PrintSettingsFlyout::SetGenerateInfill(bool on)
{
    m_form->generateInfill_checkBox->setChecked(on);
}

bool PrintSettingsFlyout::GetGenerateInfill() const
{
    return m_form->generateInfill_checkBox->isChecked();
}

void PrintSettingsFlyout::BeginBusy(int flags)
{
    // The flags are a bit mask: 2 or 3 shows the label, 1 does nothing. Calls are not counted, so
    // a single EndBusy hides the label after several BeginBusy calls.
    if ((flags & eBusyHollowThickness) != 0)
        m_form->hollow_busy_label->show();
}

void PrintSettingsFlyout::EndBusy(int flags)
{
    if ((flags & eBusyHollowThickness) != 0)
        m_form->hollow_busy_label->hide();
}

QComboBox* PrintSettingsFlyout::makeBox() const
{
    return m_form->printer_make_comboBox;
}

QComboBox* PrintSettingsFlyout::printerBox() const
{
    return m_form->printer_comboBox;
}

QComboBox* PrintSettingsFlyout::materialBox() const
{
    return m_form->material_comboBox;
}

QComboBox* PrintSettingsFlyout::unitBox() const
{
    return m_form->unit_comboBox;
}

void PrintSettingsFlyout::OnSettingsChanged()
{
    if (m_filling)
        return;
    emit PrintSettingsChanged();
}

void PrintSettingsFlyout::OnPrinterMakeChanged(int /*index*/)
{
    if (m_filling)
        return;
    // The refill is muted by m_filling, so OnPrinterChanged is called by hand at the end;
    // otherwise the tool would keep the printer of the previous make.
    LoadPrinters(GetPrinterMake());
    showJobRows(GetPrinterMake() == QLatin1String(kJobRowsMake));
    OnPrinterChanged();
}

// The printer chosen in the tool, its materials in the list, the box sized to its volume.
void PrintSettingsFlyout::OnPrinterChanged()
{
    if (m_filling || m_tool == nullptr)
        return;
    // With a pair the catalogue doesn't know, the tool keeps its printer, and materials, unit and
    // build volume stay as they match that one.
    if (!m_tool->selectPrinter(GetPrinterMake(), GetPrinter()))
        return;
    // Read before the refill wipes it. If the new printer offers the same material it stays
    // chosen, else the first one is.
    const QString material = GetMaterial();
    SetMaterials(m_tool->materialList());
    SetMaterial(material);
    SetUnit(m_tool->unit());
    // Comes after selectPrinter, so that the volume is refreshed for the new printer.
    if (m_actionWidget != nullptr)
        m_actionWidget->UpdateBuildVolume();
    emit PrintSettingsChanged();
}

void PrintSettingsFlyout::OnReset()
{
    if (m_tool != nullptr) {
        // The tool's job settings and the model's placement are reset separately; the chosen
        // printer stays. The widgets are refreshed last, once the values are back.
        m_tool->reset();
        m_tool->resetPlacement();
    }
    ResetHollowThickness();
    if (m_actionWidget != nullptr)
        m_actionWidget->UpdateWidgets();
}

void PrintSettingsFlyout::AutoFit()
{
    if (m_tool == nullptr)
        return;
    m_tool->autoFit();
    if (m_actionWidget != nullptr)
        m_actionWidget->UpdateWidgets();
}

void PrintSettingsFlyout::AlignToBed()
{
    if (m_tool == nullptr)
        return;
    m_tool->moveToBed();
    if (m_actionWidget != nullptr)
        m_actionWidget->UpdateWidgets();
}

void PrintSettingsFlyout::on_surface_radio_toggled(bool checked)
{
    if (m_actionWidget != nullptr)
        m_actionWidget->SetAlignToSurfaceMode(checked);
}

void PrintSettingsFlyout::on_gimbal_radio_toggled(bool checked)
{
    if (m_actionWidget != nullptr)
        m_actionWidget->SetTransformMode(checked);
}

void PrintSettingsFlyout::OnUnitChanged(int /*index*/)
{
    if (m_filling)
        return;
    // Emitted for a change made by SetUnit too, so a new printer with another unit reaches the
    // listeners of UnitChanged.
    d->unit = GetUnit();
    emit UnitChanged(d->unit);
}

void PrintSettingsFlyout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit Show();
}

void PrintSettingsFlyout::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit Hide();
}

} // namespace Kvl::App3dp
