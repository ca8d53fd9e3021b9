#pragma once

#include <kvl_app_edit_export.h>

#include <QWidget>

#include <memory>

class QLineEdit;

namespace Ui {
class ExportOBJQuadFlyout;
}

namespace Kvl::Services {
class OBJQuadExportParameters;
}

namespace Kvl::AppEdit {

// The target face count of a quad-mesh export, within the range of the quad
// engine the configuration names. Only a count inside that range can be
// exported: anything else shows red and switches off Apply.
class KVL_APP_EDIT_EXPORT ExportOBJQuadFlyout : public QWidget {
    Q_OBJECT

public:
    explicit ExportOBJQuadFlyout(QWidget* parent = nullptr);
    ~ExportOBJQuadFlyout() override;

    // False, leaving the parameters alone, when the count is out of range.
    bool fillParameters(Kvl::Services::OBJQuadExportParameters& parameters) const;
    bool hasAcceptableCount() const;
    QLineEdit* faceCountEdit() const;
    QString rangeText() const;
    int minimumCount() const;
    int maximumCount() const;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OnCountChanged();

private:
    std::unique_ptr<Ui::ExportOBJQuadFlyout> m_form;
};

} // namespace Kvl::AppEdit
