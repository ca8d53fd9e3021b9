#pragma once

#include <kvl_app_edit_export.h>

#include <QWidget>

#include <memory>
#include <optional>

class QButtonGroup;
class QDoubleValidator;

namespace Ui {
class ExtrudeFlyout;
}

namespace Kvl::AppEdit {

class EditableMeshVC;

// The panel of the extrude command: "Select boundary" (the edge brush),
// "Flush to plane" or "Offset from boundary", the distance in the model's
// unit and "Fill extrusion". A distance is read in one locale, the
// validator's, wherever it is read.
class KVL_APP_EDIT_EXPORT ExtrudeFlyout : public QWidget {
    Q_OBJECT

public:
    explicit ExtrudeFlyout(EditableMeshVC* controller, QWidget* parent = nullptr);
    ~ExtrudeFlyout() override;

    // The field gets the text and is enabled exactly when it is not empty.
    void setDistanceText(const QString& text);
    QString distanceText() const;
    void releaseBoundaryButton();
    bool boundaryButtonChecked() const;
    bool fillChosen() const;
    bool offsetChosen() const;
    // The typed distance in the model's unit; none unless the field holds a
    // finite number the validator accepts.
    std::optional<double> typedDistance() const;
    // A distance as the field shows it: two decimals in the validator's locale.
    QString formatDistance(double value) const;

signals:
    void offsetValue_textChanged(QString text);
    void boundary_select_button_clicked(bool checked);

public slots:
    virtual void offsetValue_editingFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::ExtrudeFlyout> m_form;
    EditableMeshVC* m_controller;
    QButtonGroup* m_modes;
    QDoubleValidator* m_validator;
};

} // namespace Kvl::AppEdit
