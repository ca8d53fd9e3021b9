#pragma once

#include <kvl_app_edit_export.h>

#include <Ostrel/Veridane/Common/UnitType.h>

#include <QWidget>

#include <memory>

class QDoubleValidator;
class QLayout;
class QLineEdit;

namespace Ui {
class SetDistanceFlyout;
}

namespace Kvl::AppEdit {

// The panel of "Set scale & units": the unit the model is read in, and a
// scale by percentage, by a typed length along X, Y or Z, or by the real
// length of a distance measured between two points. A field counts only
// when it holds an acceptable number (0.000001 and above, in the system
// locale): other text is refused, never read as 0.
class KVL_APP_EDIT_EXPORT SetDistanceFlyout : public QWidget {
    Q_OBJECT

public:
    explicit SetDistanceFlyout(QWidget* parent = nullptr);
    ~SetDistanceFlyout() override;

    Ostrel::Veridane::Common::UnitType selectedUnit() const;
    // The uniform factor for the model's lengths and measured distance in
    // its old unit, times `ratio` (old units in one new unit). False when the
    // inputs give no finite factor within [kLeastFactor, kGreatestFactor]:
    // a zero extent or distance, or nothing acceptable typed.
    bool scaleFactor(double xOld, double yOld, double zOld, double distanceOld, double ratio, double& factor) const;
    static constexpr double kLeastFactor = 1e-6;
    static constexpr double kGreatestFactor = 1e6;

    virtual void setValueMode(bool value);
    // The three texts as typed; an empty or refused text is -1.
    virtual void syncFromText(const QString& x, const QString& y, const QString& z);
    void updateSetButton();

signals:
    // The flyout's reset, passed on to whoever follows the panel's values.
    void ResetValues();
    void resetValues();
    void setButtonClicked();
    void togglePercentage(bool percentage);
    void syncUnits();
    void syncBounds(bool keep, double x, double y, double z);

public slots:
    void onBoundsModified(double x, double y, double z);
    void onUnitsModified(Ostrel::Veridane::Common::UnitType unit);
    void onReadyWithDistance(int markers, qreal distance);
    void onResetValues();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_setButton_clicked();
    void on_value_button_clicked(bool checked);
    void on_percentage_button_clicked(bool checked);
    void on_unitsComboBox_currentIndexChanged(int index);
    void on_percentage_spinBox_valueChanged(double value);
    void on_distance_lineEdit_textChanged(const QString& text);
    void on_x_lineEdit_editingFinished();
    void on_y_lineEdit_editingFinished();
    void on_z_lineEdit_editingFinished();

private:
    void showPictures();
    bool acceptable(const QLineEdit* field) const;
    // The field's number when acceptable, else -1.
    double numberIn(const QLineEdit* field) const;
    static void showLayout(QLayout* layout, bool show);

    std::unique_ptr<Ui::SetDistanceFlyout> m_form;
    QDoubleValidator* m_validator = nullptr;
    int m_modelUnit = -1;
    bool m_distanceEdited = false;
    bool m_boundsEdited = false;
};

} // namespace Kvl::AppEdit
