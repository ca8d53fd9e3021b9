#pragma once

#include "PrintTool.h"

#include <Ostrel/Veridane/Common/UnitType.h>

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

class QComboBox;

namespace Ui {
class PrintSettingsFlyout;
}

namespace Kvl::UiToolkit {
class MeshViewController;
}

namespace Kvl::App3dp {

class PrintActionWidget;
class PrintSettingsFlyoutPrivate;

// The content of the print command's flyout: printer make and model from the
// print tool's catalogue, material, unit and the job's thicknesses and infill
// (the material and job rows only for the make "Ostrel"), and the placement
// of the model: manipulators or alignment to a picked surface, auto-fit and
// move to bed. It starts from the printer remembered at the last print and
// falls back to the default make and printer; it writes no settings itself.
class PrintSettingsFlyout : public QWidget {
    Q_OBJECT

public:
    // Busy flags; only the hollow-thickness row has a busy display.
    enum EBusyFlag { eBusyHollowThickness = 2 };

    explicit PrintSettingsFlyout(Kvl::UiToolkit::MeshViewController* controller);
    ~PrintSettingsFlyout() override;

    // Set by the print command before Initialize, cleared when it ends.
    void setPrintTool(PrintTool* tool);
    void setActionWidget(PrintActionWidget* widget);
    PrintTool* printTool() const { return m_tool; }
    PrintActionWidget* actionWidget() const { return m_actionWidget; }

    // Makes, printers, units and the remembered choices; needs the materials,
    // the print tool and the action widget first.
    void Initialize();
    void LoadPrinters(const QString& make);

    virtual void ResetHollowThickness();
    virtual void SetPrinterMakes(const ChoiceList& makes);
    virtual void SetPrinters(const ChoiceList& printers);
    virtual void SetMaterials(const ChoiceList& materials);
    virtual void SetPrinterMake(const QString& make);
    virtual void SetPrinter(const QString& printer);
    virtual void SetMaterial(const QString& material);
    virtual QString GetPrinterMake() const;
    virtual QVariant GetPrinterMakeData() const;
    virtual QString GetPrinter() const;
    virtual QString GetMaterial() const;
    virtual QVariant GetPrinterData() const;
    virtual void SetUnit(Ostrel::Veridane::Common::UnitType unit);
    virtual Ostrel::Veridane::Common::UnitType GetUnit() const;
    virtual void SetHollowThicknessInMM(double millimetres);
    virtual double GetHollowThicknessInMM() const;
    virtual void SetLayerThickness(double micrometres);
    virtual double GetLayerThickness() const;
    virtual void SetGenerateInfill(bool on);
    virtual bool GetGenerateInfill() const;
    virtual void BeginBusy(int flags);
    virtual void EndBusy(int flags);

    // The form's widgets, for the command and the tests.
    QComboBox* makeBox() const;
    QComboBox* printerBox() const;
    QComboBox* materialBox() const;
    QComboBox* unitBox() const;
    bool isJobRowsShown() const;

    // Each wide string of the list as text and data.
    static ChoiceList ToChoiceList(const QStringList& names);

signals:
    void Show();
    void Hide();
    void PrinterMakeChanged();
    void UnitChanged(Ostrel::Veridane::Common::UnitType unitType);
    void PrintSettingsChanged();
    void PrintButtonClicked();
    void ResetClicked();
    // The flyout's reset button; the panel's own values go back to their start.
    void ResetValues();

public slots:
    void OnSettingsChanged();
    void OnPrinterMakeChanged(int index);
    void OnPrinterChanged();
    void OnReset();
    void AutoFit();
    void AlignToBed();
    void on_surface_radio_toggled(bool checked);
    void on_gimbal_radio_toggled(bool checked);
    void OnUnitChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FillComboBox(QComboBox* box, const ChoiceList& list);
    void showJobRows(bool shown);

    std::unique_ptr<PrintSettingsFlyoutPrivate> d;
    std::unique_ptr<Ui::PrintSettingsFlyout> m_form;
    bool m_filling = false;
    Kvl::UiToolkit::MeshViewController* m_controller;
    PrintTool* m_tool = nullptr;
    QPointer<PrintActionWidget> m_actionWidget;
};

} // namespace Kvl::App3dp
