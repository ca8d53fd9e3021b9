/*
 * Shows the boost check box and, when the user switches it on, compares the machine's measured
 * figures with the minimum. BoostReport turns the shortfalls into one text, which the click
 * handler shows before it emits toggleLimit.
 */
#include "PhotoLimitFlyout.h"

#include "ui_PhotoLimitFlyout.h"

#include <app_create/pages/CreateMessages.h>
#include <app_create/reconstruction/MachineRequirements.h>

#include <cmath>

namespace Kvl::AppCreate {

PhotoLimitFlyout::PhotoLimitFlyout(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), m_ui(new Ui::PhotoLimitFlyout)
{
    // Also connects the click slot by its name, on_photo_limit_checkBox_clicked; renaming the slot
    // or the widget alone breaks that link silently.
    m_ui->setupUi(this);
}

PhotoLimitFlyout::~PhotoLimitFlyout()
{
    delete m_ui;
}

bool PhotoLimitFlyout::IsBoosted() const
{
    return m_ui->photo_limit_checkBox->isChecked();
}

QString PhotoLimitFlyout::BoostReport(const MachineFigures& figures)
{
    QString items;
    QString details;
    // Numbers only the failed items: with enough video memory and too little system memory, the
    // RAM line is number 1.
    int count = 0;
    // The limits are nine tenths of the 4 and 64 GB named in the text, so a machine reporting a
    // little under its nominal size passes. A figure equal to the limit passes too.
    if (figures.videoMemoryBytes < kVideoMemoryBytes) {
        items += QString::number(++count) + QStringLiteral(". ") + tr("Graphics card with 4GB or more video RAM\n");
        details += QStringLiteral(" \n") + tr("Current graphics card: ") + figures.openGlRenderer
                   + QStringLiteral(" \n") + tr("Vendor: ") + figures.openGlVendor + QStringLiteral("\n")
                   + tr("Memory available: ") + QString::number(figures.videoMemoryBytes >> 20)
                   + QStringLiteral("MB \n");
    }
    if (figures.systemMemoryBytes < kSystemMemoryBytes) {
        items += QString::number(++count) + QStringLiteral(". ") + tr("64GB or more system RAM\n");
        // Rounded up to whole GiB for display: 31.5 GiB reads as 32GB.
        const double gigabytes = std::ceil(static_cast<double>(figures.systemMemoryBytes) / double(1ull << 30));
        details += QStringLiteral(" \n") + tr("Current System Memory available: ")
                   + QString::number(static_cast<quint64>(gigabytes)) + QStringLiteral("GB \n");
    }
    return count == 0 ? QString() : tr("Minimum specifications:\n") + items + details;
}

void PhotoLimitFlyout::on_photo_limit_checkBox_clicked(bool on)
{
    if (on) {
        const QString report = BoostReport(GetMachineFigures()->Measure());
        if (!report.isEmpty()) {
            CreateMessage message;
            message.kind = EMessageKind::eWarning;
            message.title = tr("System requirements not met!\n");
            message.text = report;
            message.buttons = Kvl::UiToolkit::EDialogButtons_Ok;
            ShowCreateMessage(this, message);
        }
    }
    emit toggleLimit(on);
}

} // namespace Kvl::AppCreate
