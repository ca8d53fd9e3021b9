#include <ui_base/panel/PrintMaterialInfoPanel.h>
#include <ui_base/panel/PrintMaterialInfoPanelPrivate.h>

#include <common_res/String.h>

#include <Ostrel/Veridane/Common/Math.h>
#include <Ostrel/Veridane/Common/QVUnitService.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Kvl {
namespace UiToolkit {

namespace Common = Ostrel::Veridane::Common;

namespace {

constexpr double kZeroTolerance = 1e-5;

// The flyout's look for the controls a panel inside it may hold; combo boxes
// and their lists are bold here and the lists have no border.
const char* const kPanelStyleSheet =
    "QLabel { font-family: 'Arial'; }\n"
    "QLineEdit { font: 12px 'Arial'; color: rgb(64, 64, 64); border: 1px solid gray; }\n"
    "QPushButton { border: none; height: 30px; font: 14px 'Arial'; color: rgb(64, 64, 64);"
    " background-color: white; }\n"
    "QPushButton:hover { color: white; background-color: rgb(128, 128, 128); }\n"
    "QPushButton:disabled { color: gray; background-color: transparent; }\n"
    "QMenu { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #aca9a6, stop:1 #8d8b8a);"
    " color: white; border: none; font-size: 12px; }\n"
    "QMenu::item { padding: 3px 3px 3px 30px; border: 3px solid transparent; spacing: 20px; }\n"
    "QMenu::item:disabled { color: rgb(196, 196, 196); }\n"
    "QMenu::item:selected { background-color: rgba(100, 100, 100, 150); }\n"
    "QComboBox { border: 1px solid gray; border-radius: 2px; padding: 0px 4px; background: transparent;"
    " font: bold 12px 'Arial'; color: rgb(81, 138, 155); }\n"
    "QComboBox::drop-down { width: 10px; subcontrol-origin: padding; subcontrol-position: center left;"
    " border: none; padding-left: 2px; }\n"
    "QComboBox::down-arrow { image: url(:/resources/images/sys_down_arrow.png); }\n"
    "QComboBox::down-arrow:on { top: 1px; left: 1px; }\n"
    "QComboBox QAbstractItemView { border: none; font: bold 12px 'Arial'; padding: 10px 0px;"
    " background-color: white; color: rgb(96, 96, 96); selection-color: rgb(81, 138, 155);"
    " selection-background-color: transparent; }\n";

const char* const kTitleStyle = "font: 18px 'Arial'; color: rgb(64, 64, 64);";
const char* const kNameStyle = "font: 12px 'Arial'; color: rgb(96, 96, 96);";
const char* const kValueStyle = "font: 12px 'Arial'; color: rgb(64, 64, 64);";

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const char* style,
                  Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QString::fromLatin1(style));
    label->setAlignment(alignment);
    return label;
}

double toDisplayUnit(double volume, int unit)
{
    return Common::QVUnitService::convertUnits(volume, static_cast<Common::UnitType>(PrintMaterialInfoPanel::INTERNAL_UNIT),
                                               static_cast<Common::UnitType>(unit),
                                               PrintMaterialInfoPanel::VOLUME_DIMENSION);
}

QString volumeText(double volume, int unit)
{
    if (Common::Math::zero(volume, kZeroTolerance))
        return Resource::String::NOT_APPLICABLE_LABEL_TEXT;
    return QLocale::system().toString(toDisplayUnit(volume, unit), 'f', 0);
}

} // namespace

PrintMaterialInfoPanelPrivate::PrintMaterialInfoPanelPrivate()
    : busyMovie(QStringLiteral(":/resources/images/sys_loader-16x16.gif"))
    , unit(PrintMaterialInfoPanel::DEFAULT_UNIT)
{
}

void PrintMaterialInfoPanelPrivate::SetupUi(QWidget* panel)
{
    panel->setObjectName(QStringLiteral("PrintMaterialInfoPanel"));
    panel->setWindowTitle(QStringLiteral("PrintMaterialInfoFlyout"));
    panel->resize(200, 100);
    panel->setMinimumSize(200, 100);
    panel->setStyleSheet(QString::fromLatin1(kPanelStyleSheet));

    auto* outer = new QGridLayout(panel);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(3, 3, 0, 3);

    auto* column = new QVBoxLayout();
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(10);

    auto* heading = new QHBoxLayout();
    heading->setObjectName(QStringLiteral("horizontalLayout"));
    heading->setSpacing(6);
    heading->addItem(new QSpacerItem(53, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    titleLabel = makeLabel(panel, "title_label", QStringLiteral("Volume info"), kTitleStyle, Qt::AlignCenter);
    heading->addWidget(titleLabel);
    busyLabel = makeLabel(panel, "busy_label", QString(), "", Qt::AlignLeft | Qt::AlignVCenter);
    busyLabel->setMinimumSize(18, 18);
    heading->addWidget(busyLabel);
    heading->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(heading);

    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    const Qt::Alignment nameAlign = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment valueAlign = Qt::AlignLeft | Qt::AlignVCenter;
    struct Row {
        const char* name;
        const char* nameText;
        const char* valueName;
        const char* unitName;
        QLabel** value;
        QLabel** unitLabel;
    };
    const Row rows[] = {
        {"model_volume_label", "Model:", "model_volume_value_label", "model_volume_unit_label", &modelValueLabel,
         &modelUnitLabel},
        {"support_volume_label", "Supports:", "support_volume_value_label", "support_volume_unit_label",
         &supportValueLabel, &supportUnitLabel},
        {"combined_volume_label", "Combined:", "combined_volume_value_label", "combined_volume_unit_label",
         &combinedValueLabel, &combinedUnitLabel},
    };
    int r = 0;
    for (const Row& row : rows) {
        grid->addWidget(makeLabel(panel, row.name, QString::fromLatin1(row.nameText), kNameStyle, nameAlign), r, 0);
        *row.value = makeLabel(panel, row.valueName, QString(), kValueStyle, valueAlign);
        grid->addWidget(*row.value, r, 1);
        *row.unitLabel = makeLabel(panel, row.unitName, QString(), kValueStyle, valueAlign);
        grid->addWidget(*row.unitLabel, r, 2);
        ++r;
    }
    column->addLayout(grid);
    outer->addLayout(column, 0, 0);
}

PrintMaterialInfoPanel::PrintMaterialInfoPanel(QWidget* parent)
    : QWidget(parent)
    , d_ptr(new PrintMaterialInfoPanelPrivate)
{
    Q_D(PrintMaterialInfoPanel);
    d->SetupUi(this);
    d->busyLabel->setMovie(&d->busyMovie);
    d->busyMovie.start();
    // Not the virtual Reset: a subclass is not built yet.
    PrintMaterialInfoPanel::Reset();
}

PrintMaterialInfoPanel::~PrintMaterialInfoPanel()
{
    Q_D(PrintMaterialInfoPanel);
    // The label is destroyed after the record; it must not keep the movie.
    d->busyMovie.stop();
    d->busyLabel->setMovie(nullptr);
}

void PrintMaterialInfoPanel::Reset()
{
    Q_D(PrintMaterialInfoPanel);
    d->modelVolume = 0.0;
    d->supportVolume = 0.0;
    d->combinedVolume = 0.0;
    d->unit = DEFAULT_UNIT;
    PrintMaterialInfoPanel::SetUnit(DEFAULT_UNIT);
    PrintMaterialInfoPanel::HideBusy();
}

void PrintMaterialInfoPanel::SetUnit(int unit)
{
    Q_D(PrintMaterialInfoPanel);
    d->unit = unit;
    const Common::QVString description =
        Common::QVUnitService::getUnitDescription(static_cast<Common::UnitType>(unit), VOLUME_DIMENSION);
    const QString unitText = QString::fromStdWString(description);
    d->modelUnitLabel->setText(unitText);
    d->supportUnitLabel->setText(unitText);
    d->combinedUnitLabel->setText(unitText);
    SetModelVolume(d->modelVolume);
    SetSupportVolume(d->supportVolume);
}

int PrintMaterialInfoPanel::Unit() const
{
    Q_D(const PrintMaterialInfoPanel);
    return d->unit;
}

void PrintMaterialInfoPanel::SetModelVolume(double volume)
{
    Q_D(PrintMaterialInfoPanel);
    d->modelVolume = volume;
    d->combinedVolume = d->modelVolume + d->supportVolume;
    d->modelValueLabel->setText(volumeText(d->modelVolume, d->unit));
    d->combinedValueLabel->setText(volumeText(d->combinedVolume, d->unit));
}

double PrintMaterialInfoPanel::ModelVolume() const
{
    Q_D(const PrintMaterialInfoPanel);
    return toDisplayUnit(d->modelVolume, d->unit);
}

void PrintMaterialInfoPanel::SetSupportVolume(double volume)
{
    Q_D(PrintMaterialInfoPanel);
    d->supportVolume = volume;
    d->combinedVolume = d->modelVolume + d->supportVolume;
    d->supportValueLabel->setText(volumeText(d->supportVolume, d->unit));
    d->combinedValueLabel->setText(volumeText(d->combinedVolume, d->unit));
}

double PrintMaterialInfoPanel::SupportVolume() const
{
    Q_D(const PrintMaterialInfoPanel);
    return toDisplayUnit(d->supportVolume, d->unit);
}

void PrintMaterialInfoPanel::ShowBusy()
{
    Q_D(PrintMaterialInfoPanel);
    d->busyLabel->show();
}

void PrintMaterialInfoPanel::HideBusy()
{
    Q_D(PrintMaterialInfoPanel);
    d->busyLabel->hide();
}

void PrintMaterialInfoPanel::showEvent(QShowEvent*)
{
    emit Show();
}

void PrintMaterialInfoPanel::hideEvent(QHideEvent*)
{
    emit Hide();
}

} // namespace UiToolkit
} // namespace Kvl
