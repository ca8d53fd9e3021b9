/*
 * Shows nine sample thumbnails in a grid of three by three and opens the configured address of the
 * one clicked. A number from 1 to 9 ties the parts together: the button's object name, its
 * picture, its slot and its configuration key carry it, while the title table and m_buttons are
 * indexed by that number less one. The constructor builds the form first and then lets Qt connect
 * the clicks by name. From a slot, control passes through SampleKey and OpenSampleProject to the
 * web address functions, which check the address before it is opened.
 */
#include "SampleDatasetsDialog.h"

#include "MainResources.h"
#include "WebAddress.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Kvl::UiToolkit {

namespace {

// Width and height of both the button and its icon, so the picture has the whole button to fill.
constexpr QSize kThumbnailSize(70, 100);

// Marked for the translation tools; translated when the buttons are made.
const char* const kSampleTitles[SampleDatasetsDialog::SAMPLE_COUNT] = {
    QT_TRANSLATE_NOOP("SampleDatasetsDialog", "Eagle Statue"),
    QT_TRANSLATE_NOOP("SampleDatasetsDialog", "Lion Statue"),
    QT_TRANSLATE_NOOP("SampleDatasetsDialog", "Fern Fossil"),
    QT_TRANSLATE_NOOP("SampleDatasetsDialog", "Fossilized Tree Trunk"),
    QT_TRANSLATE_NOOP("SampleDatasetsDialog", "Smiling Figure"),
    QT_TRANSLATE_NOOP("SampleDatasetsDialog", "Coral"),
    QT_TRANSLATE_NOOP("SampleDatasetsDialog", "Dragon Panel"),
    QT_TRANSLATE_NOOP("SampleDatasetsDialog", "Hillside Church"),
    QT_TRANSLATE_NOOP("SampleDatasetsDialog", "Laughing Figure"),
};

const char kDialogStyle[] = "QWidget#SampleDatasetsDialog { background-color: white; border: 1px solid rgb(180, 180, "
                            "180); }"
                            "QPushButton { background-color: #66AEC3; border: none; height: 30px; font: 14px Arial;"
                            " color: rgb(64, 64, 64); }"
                            "QPushButton:hover { background-color: #518A9B; }"
                            "QPushButton:pressed { color: white; background-color: #66AEC3; }";
// Set on each button itself, where it takes precedence over the dialog's sheet: a thumbnail rests
// on white instead of #66AEC3.
const char kThumbnailStyle[] = "QPushButton { background-color: white; }\nQPushButton:hover{\tbackground-color: "
                               "rgb(81, 138, 155);}";

} // namespace

SampleDatasetsDialog::SampleDatasetsDialog(QWidget* parent) : QWidget(parent)
{
    // Before BuildForm, which takes the icons from ":/" resource paths.
    RegisterMainResources();
    BuildForm();
    // Needs the finished form: Qt looks for children by object name and ties thumbnail_button_3,
    // for example, to on_thumbnail_button_3_clicked. A button made or renamed after this call
    // stays unconnected.
    QMetaObject::connectSlotsByName(this);
}

SampleDatasetsDialog::~SampleDatasetsDialog() = default;

QString SampleDatasetsDialog::SampleKey(int number)
{
    return QStringLiteral("nubeosampleproject%1").arg(number);
}

QPushButton* SampleDatasetsDialog::ThumbnailButton(int number) const
{
    // Numbers count from 1 and the array from 0: 1 gives m_buttons[0], 9 gives m_buttons[8], and 0
    // or 10 gives null. The dialog keeps ownership of the button.
    return number >= 1 && number <= SAMPLE_COUNT ? m_buttons[number - 1] : nullptr;
}

void SampleDatasetsDialog::BuildForm()
{
    // The QWidget#SampleDatasetsDialog rule of the style sheet selects by this name, so the two
    // must change together.
    setObjectName(QStringLiteral("SampleDatasetsDialog"));
    setWindowTitle(QCoreApplication::translate("SampleDatasetsDialog", "SampleDatasetsDialog"));
    setWindowModality(Qt::NonModal);
    resize(236, 306);
    setStyleSheet(QLatin1String(kDialogStyle));

    // Nested as the form has them; a nested layout's default margins are none.
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(3, 0, 3, 3);
    auto* column = new QVBoxLayout();
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(column, 0, 0);
    auto* inner = new QVBoxLayout();
    inner->setObjectName(QStringLiteral("verticalLayout_2"));
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    column->addLayout(inner);
    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    inner->addLayout(grid);
    for (int index = 0; index < SAMPLE_COUNT; ++index) {
        auto* button = new QPushButton(this);
        // Part of the contract with connectSlotsByName: another spelling here would leave the
        // click without a slot.
        button->setObjectName(QStringLiteral("thumbnail_button_%1").arg(index + 1));
        button->setFixedSize(kThumbnailSize);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QLatin1String(kThumbnailStyle));
        button->setText(QString());
        button->setIcon(QIcon(QStringLiteral(":/resources/images/thumbnail_sample_%1.png").arg(index + 1)));
        button->setIconSize(kThumbnailSize);
        // The context string must equal the one in the title table's QT_TRANSLATE_NOOP marks, or
        // the lookup misses the catalogue entry.
        button->setToolTip(QCoreApplication::translate("SampleDatasetsDialog", kSampleTitles[index]));
        // Every sample is offered; one without an address does nothing when clicked.
        grid->addWidget(button, index / 3, (index % 3) * 2);
        // Thumbnails take columns 0, 2 and 4, leaving 1 and 3 for the gaps: index 5 lands in row
        // 1, column 4. The pointer kept here does not own the button, which is a child of the
        // dialog.
        m_buttons[index] = button;
    }
    // One spacer in the middle row is enough to hold a column open for all three rows. Three
    // thumbnails of 70, two gaps of 10 and side margins of 3 add up to the dialog's width of 236.
    grid->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 1);
    grid->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 3);
}

bool SampleDatasetsDialog::OpenSampleProject(const QString& key)
{
    const QString address = ConfiguredWebAddress(key);
    // An address that was missing or refused comes back empty and ends here with false; the click
    // slots ignore the result.
    return !address.isEmpty() && OpenWebAddress(address);
}

// The slots differ only in their number, and their names are what connects them; raising
// SAMPLE_COUNT therefore also takes a new slot for each added button.
void SampleDatasetsDialog::on_thumbnail_button_1_clicked()
{
    OpenSampleProject(SampleKey(1));
}
void SampleDatasetsDialog::on_thumbnail_button_2_clicked()
{
    OpenSampleProject(SampleKey(2));
}
void SampleDatasetsDialog::on_thumbnail_button_3_clicked()
{
    OpenSampleProject(SampleKey(3));
}
void SampleDatasetsDialog::on_thumbnail_button_4_clicked()
{
    OpenSampleProject(SampleKey(4));
}
void SampleDatasetsDialog::on_thumbnail_button_5_clicked()
{
    OpenSampleProject(SampleKey(5));
}
void SampleDatasetsDialog::on_thumbnail_button_6_clicked()
{
    OpenSampleProject(SampleKey(6));
}
void SampleDatasetsDialog::on_thumbnail_button_7_clicked()
{
    OpenSampleProject(SampleKey(7));
}
void SampleDatasetsDialog::on_thumbnail_button_8_clicked()
{
    OpenSampleProject(SampleKey(8));
}
void SampleDatasetsDialog::on_thumbnail_button_9_clicked()
{
    OpenSampleProject(SampleKey(9));
}

} // namespace Kvl::UiToolkit
