#pragma once

#include "kvl_ui_base_export.h"

#include <QScopedPointer>
#include <QWidget>

namespace Kvl {
namespace UiToolkit {

class PrintMaterialInfoPanelPrivate;

// Read-only panel telling how much material a print needs: the volume of the
// model, of its supports and of both, in a display unit of the caller's choice.
// Volumes are kept in cubic millimetres, so a change of unit re-shows them.
class KVL_UI_BASE_EXPORT PrintMaterialInfoPanel : public QWidget {
    Q_OBJECT

public:
    // Unit-type codes of the unit service.
    static constexpr int DEFAULT_UNIT = 6;
    static constexpr int INTERNAL_UNIT = 19;
    static constexpr int VOLUME_DIMENSION = 3;

    explicit PrintMaterialInfoPanel(QWidget* parent = nullptr);
    ~PrintMaterialInfoPanel() override;

signals:
    void Show();
    void Hide();

public slots:
    virtual void Reset();
    virtual void SetUnit(int unit);
    virtual int Unit() const;
    // The volumes are given in the internal unit.
    virtual void SetModelVolume(double volume);
    // Converted to the display unit.
    virtual double ModelVolume() const;
    virtual void SetSupportVolume(double volume);
    virtual double SupportVolume() const;
    virtual void ShowBusy();
    virtual void HideBusy();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Q_DECLARE_PRIVATE(PrintMaterialInfoPanel)
    Q_DISABLE_COPY(PrintMaterialInfoPanel)
    QScopedPointer<PrintMaterialInfoPanelPrivate> d_ptr;
};

} // namespace UiToolkit
} // namespace Kvl
