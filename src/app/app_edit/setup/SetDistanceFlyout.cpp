/*
 * Shows the model's lengths, unit and measured distance and turns what the user enters into one
 * uniform scale factor. The panel never reads the model itself: it emits syncBounds and syncUnits,
 * and the listener answers through onBoundsModified and onUnitsModified. Two flags record whether
 * a distance or a length was entered since the last reset, so that numbers the panel filled in are
 * not taken for input. They decide which field scaleFactor uses and, with the unit and the
 * percentage, whether Set is enabled.
 */
#include "SetDistanceFlyout.h"

#include "ui_SetDistanceFlyout.h"

#include <app_edit/commands/ButtonShadow.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>

#include <QDoubleValidator>
#include <QIcon>
#include <QLocale>
#include <QShowEvent>

#include <cmath>

namespace Kvl::AppEdit {

namespace {

using Ostrel::Veridane::Common::UnitType;

constexpr double kHundred = 100.0;
const QSize kLockPictureSize(16, 64);

struct UnitItem {
    const char* text;
    UnitType unit;
};

// The enum value is stored as each entry's item data, so the order here sets only what the list
// shows; the first entry is also the fallback for a unit that is not listed.
const UnitItem kUnits[] = {{"\xC2\xB5m", Ostrel::Veridane::Common::UT_Micrometer},
                           {"mm", Ostrel::Veridane::Common::UT_Millimeter},
                           {"cm", Ostrel::Veridane::Common::UT_Centimeter},
                           {"inches", Ostrel::Veridane::Common::UT_Inch},
                           {"meters", Ostrel::Veridane::Common::UT_Meter}};

QString Shown(double value)
{
    // Two decimals in the system locale, the same locale numberIn reads with. A length of 0.004
    // shows as zero, which numberIn refuses, so that axis drops out of the scale.
    return QLocale::system().toString(value, 'f', 2);
}

// The finite test comes first because a ratio of extreme lengths can overflow to infinity.
bool InRange(double factor)
{
    return std::isfinite(factor) && factor >= SetDistanceFlyout::kLeastFactor
           && factor <= SetDistanceFlyout::kGreatestFactor;
}

} // namespace

SetDistanceFlyout::SetDistanceFlyout(QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::SetDistanceFlyout>())
{
    m_form->setupUi(this);
    setObjectName(QStringLiteral("SetDistanceFlyout"));
    {
        // Filled before the by-name connection sees index changes.
        const QSignalBlocker blocker(m_form->unitsComboBox);
        // setupUi has already connected the on_... slots by name, so an unblocked addItem would
        // reach updateSetButton while the panel is half built.
        for (const UnitItem& item : kUnits)
            m_form->unitsComboBox->addItem(QString::fromUtf8(item.text), int(item.unit));
    }
    // One validator serves all four fields. It sets a lower bound only; the upper limit applies to
    // the finished factor in InRange.
    m_validator = new QDoubleValidator(this);
    m_validator->setBottom(kLeastFactor);
    m_validator->setLocale(QLocale::system());
    for (QLineEdit* field : {m_form->x_lineEdit, m_form->y_lineEdit, m_form->z_lineEdit, m_form->distance_lineEdit})
        field->setValidator(m_validator);
    AddButtonShadow(m_form->setButton);
    showPictures();
    connect(this, &SetDistanceFlyout::resetValues, this, &SetDistanceFlyout::onResetValues);
    // Clicking instead of just checking runs on_percentage_button_clicked, which shows the
    // percentage layout and hides the value layout.
    m_form->percentage_button->click();
}

SetDistanceFlyout::~SetDistanceFlyout() = default;

void SetDistanceFlyout::showPictures()
{
    const Kvl::UiBase::QtUiToolkit& toolkit = Kvl::UiBase::QtUiToolkit::Instance();
    m_form->x_iconbutton->setIcon(toolkit.CreateIcon(QStringLiteral("apf_x_dimension")));
    m_form->y_iconbutton->setIcon(toolkit.CreateIcon(QStringLiteral("apf_y_dimension")));
    m_form->z_iconbutton->setIcon(toolkit.CreateIcon(QStringLiteral("apf_z_dimension")));
    // The bracket spans the three rows: one factor scales all three lengths.
    const QIcon lock = toolkit.CreateIcon(QStringLiteral("apf_uniform_scaling"));
    m_form->lock_icon->setPixmap(lock.pixmap(kLockPictureSize));
}

UnitType SetDistanceFlyout::selectedUnit() const
{
    return UnitType(m_form->unitsComboBox->currentData().toInt());
}

bool SetDistanceFlyout::acceptable(const QLineEdit* field) const
{
    // validate takes its text and position by non-const reference, hence the local copies.
    QString text = field->text();
    int position = 0;
    return !text.isEmpty() && m_validator->validate(text, position) == QValidator::Acceptable;
}

double SetDistanceFlyout::numberIn(const QLineEdit* field) const
{
    // -1 can stand for "no number" because a length or distance must be above zero; callers test
    // for > 0.
    if (!acceptable(field))
        return -1.0;
    bool ok = false;
    const double value = QLocale::system().toDouble(field->text(), &ok);
    return ok && std::isfinite(value) && value > 0.0 ? value : -1.0;
}

// Value mode uses the typed distance first, then the typed lengths; percentage mode uses the spin
// box. `factor` is written only on success, so a refused call leaves the caller's value alone.
bool SetDistanceFlyout::scaleFactor(double xOld, double yOld, double zOld, double distanceOld, double ratio,
                                    double& factor) const
{
    // With value mode on and nothing edited f stays 1, so a change of unit alone still gives a
    // valid factor, namely `ratio`.
    double f = 1.0;
    if (m_form->value_button->isChecked()) {
        const double distance = numberIn(m_form->distance_lineEdit);
        if (m_distanceEdited && m_form->distance_lineEdit->isEnabled()) {
            // A typed distance that is no acceptable number is refused, not taken as 1.
            if (!(distance > 0.0) || !(distanceOld > 0.0))
                return false;
            // A measured 50 typed as 100 gives 2.
            f = distance / distanceOld;
        } else if (m_boundsEdited) {
            // Only the axes typed and with an extent count.
            double sum = 0.0;
            int count = 0;
            const QLineEdit* fields[] = {m_form->x_lineEdit, m_form->y_lineEdit, m_form->z_lineEdit};
            const double extents[] = {xOld, yOld, zOld};
            // The factor is the mean of the ratios of the usable axes. With extents 10, 20 and 30
            // and 15 typed for X, the sync has filled the fields with 15, 30 and 45; each ratio is
            // 1.5 and so is the mean. Rounding to two decimals can make the ratios differ
            // slightly.
            for (int axis = 0; axis < 3; ++axis) {
                const double typed = numberIn(fields[axis]);
                if (typed > 0.0 && extents[axis] > 0.0) {
                    sum += typed / extents[axis];
                    ++count;
                }
            }
            // Without a usable axis the mean would divide zero by zero.
            if (count == 0)
                return false;
            f = sum / count;
        }
    } else {
        f = m_form->percentage_spinBox->value() / kHundred;
    }
    // The range is tested after the ratio is applied, so a modest percentage can still be refused
    // for a large unit step: 100 percent with a ratio of 10 is tested as 10.
    f *= ratio;
    if (!InRange(f))
        return false;
    factor = f;
    return true;
}

void SetDistanceFlyout::showLayout(QLayout* layout, bool show)
{
    // Nested layouts are walked recursively. Spacers have neither widget nor layout and are
    // skipped.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() != nullptr)
            item->widget()->setVisible(show);
        else if (item->layout() != nullptr)
            showLayout(item->layout(), show);
    }
}

void SetDistanceFlyout::setValueMode(bool value)
{
    showLayout(m_form->percentageLayout, !value);
    showLayout(m_form->valueLayout, value);
    // The signal goes out on every call, even when the mode is unchanged, so listeners must cope
    // with repeats; showEvent sends one each time the panel is shown.
    emit togglePercentage(!value);
}

void SetDistanceFlyout::syncFromText(const QString& x, const QString& y, const QString& z)
{
    const QString texts[] = {x, y, z};
    // -1 marks an axis without a new length. If no text passes, all three stay -1 and the listener
    // answers with the unscaled lengths, which overwrite the fields.
    double values[3] = {-1.0, -1.0, -1.0};
    for (int axis = 0; axis < 3; ++axis) {
        if (texts[axis].isEmpty())
            continue;
        bool ok = false;
        const double value = QLocale::system().toDouble(texts[axis], &ok);
        if (ok && std::isfinite(value) && value >= kLeastFactor) {
            values[axis] = value;
            // Set before syncBounds is emitted, because updateSetButton below needs it; the answer
            // to the signal rewrites the texts but not this flag.
            m_boundsEdited = true;
        }
    }
    emit syncBounds(false, values[0], values[1], values[2]);
    updateSetButton();
}

void SetDistanceFlyout::updateSetButton()
{
    // Compares with the unit last reported by onUnitsModified, not with the list's previous
    // choice, so choosing the model's unit again takes this reason away.
    const bool unitChanged = int(selectedUnit()) != m_modelUnit;
    // 100 percent means no scaling and doesn't enable Set; the percentage counts only while its
    // button is checked.
    const bool percentage = m_form->percentage_spinBox->isEnabled() && m_form->percentage_button->isChecked()
                            && m_form->percentage_spinBox->value() != kHundred;
    const bool distance =
        m_distanceEdited && m_form->distance_lineEdit->isEnabled() && acceptable(m_form->distance_lineEdit);
    bool bounds = false;
    for (const QLineEdit* field : {m_form->x_lineEdit, m_form->y_lineEdit, m_form->z_lineEdit})
        bounds = bounds || (field->isEnabled() && acceptable(field));
    m_form->setButton->setEnabled(unitChanged || percentage || distance || (m_boundsEdited && bounds));
}

void SetDistanceFlyout::onBoundsModified(double x, double y, double z)
{
    m_form->x_lineEdit->setText(Shown(x));
    m_form->y_lineEdit->setText(Shown(y));
    m_form->z_lineEdit->setText(Shown(z));
}

void SetDistanceFlyout::onUnitsModified(UnitType unit)
{
    // findData matches the stored enum value. A unit outside the list shows the first entry and
    // leaves m_modelUnit as it was.
    const int index = m_form->unitsComboBox->findData(int(unit));
    if (index >= 0)
        m_modelUnit = int(unit);
    m_form->unitsComboBox->setCurrentIndex(index >= 0 ? index : 0);
    // setCurrentIndex signals only when the index changes, so the button is refreshed here for the
    // case where just m_modelUnit did.
    updateSetButton();
}

void SetDistanceFlyout::onReadyWithDistance(int markers, qreal distance)
{
    // Distance and lengths exclude each other: two markers open the distance field and close the
    // axis fields, any other number does the reverse.
    const bool two = markers == 2;
    {
        // Text set by code must not reach the textChanged slot, which would count it as typed.
        const QSignalBlocker blocker(m_form->distance_lineEdit);
        m_form->distance_lineEdit->clear();
        m_form->distance_lineEdit->setEnabled(two);
        if (two)
            m_form->distance_lineEdit->setText(Shown(distance));
    }
    for (QLineEdit* field : {m_form->x_lineEdit, m_form->y_lineEdit, m_form->z_lineEdit}) {
        field->clear();
        field->setEnabled(!two);
    }
    // The axis fields were just cleared, so the current lengths are asked for again. With two
    // markers they stay empty and disabled.
    if (!two)
        emit syncBounds(true, -1.0, -1.0, -1.0);
    // A new measurement discards earlier input; Set then waits for a typed distance unless the
    // unit or percentage already enables it.
    m_distanceEdited = false;
    m_boundsEdited = false;
    updateSetButton();
}

void SetDistanceFlyout::onResetValues()
{
    // The flags go first, because setValue below can call updateSetButton through its slot.
    m_distanceEdited = false;
    m_boundsEdited = false;
    for (QLineEdit* field : {m_form->x_lineEdit, m_form->y_lineEdit, m_form->z_lineEdit}) {
        field->clear();
        field->setEnabled(true);
    }
    {
        const QSignalBlocker blocker(m_form->distance_lineEdit);
        m_form->distance_lineEdit->clear();
        m_form->distance_lineEdit->setEnabled(false);
    }
    m_form->percentage_spinBox->setValue(kHundred);
    m_form->percentage_spinBox->setEnabled(true);
    emit syncBounds(true, -1.0, -1.0, -1.0);
    emit syncUnits();
}

void SetDistanceFlyout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The mode is announced before the reset, so a listener that starts measuring in value mode
    // does so before the fields are refilled.
    setValueMode(m_form->value_button->isChecked());
    onResetValues();
    // The reset refreshes Set only through answers and changed values; without a model to answer,
    // this call is what brings it up to date.
    updateSetButton();
}

// The panel closes once Set has run (the command does that), not here:
// closing pops the panel's context while Set's own is still pushed.
void SetDistanceFlyout::on_setButton_clicked()
{
    emit setButtonClicked();
}

void SetDistanceFlyout::on_value_button_clicked(bool checked)
{
    // Reacts to the button that ends up checked, so a click that unchecks it doesn't switch the
    // layout.
    if (checked)
        setValueMode(true);
}

void SetDistanceFlyout::on_percentage_button_clicked(bool checked)
{
    if (checked)
        setValueMode(false);
}

void SetDistanceFlyout::on_unitsComboBox_currentIndexChanged(int)
{
    updateSetButton();
}

void SetDistanceFlyout::on_percentage_spinBox_valueChanged(double)
{
    updateSetButton();
}

void SetDistanceFlyout::on_distance_lineEdit_textChanged(const QString&)
{
    // Emptying the field also counts as an edit: scaleFactor then refuses in value mode instead of
    // falling back to the lengths.
    m_distanceEdited = true;
    updateSetButton();
}

void SetDistanceFlyout::on_x_lineEdit_editingFinished()
{
    // Only the edited axis is passed on. The other two fields still hold old lengths, and sending
    // them as well would multiply their ratios into the scale.
    syncFromText(m_form->x_lineEdit->text(), QString(), QString());
}

void SetDistanceFlyout::on_y_lineEdit_editingFinished()
{
    syncFromText(QString(), m_form->y_lineEdit->text(), QString());
}

void SetDistanceFlyout::on_z_lineEdit_editingFinished()
{
    syncFromText(QString(), QString(), m_form->z_lineEdit->text());
}

} // namespace Kvl::AppEdit
