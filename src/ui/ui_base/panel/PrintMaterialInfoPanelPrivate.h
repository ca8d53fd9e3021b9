/*
 * Holds the panel's volumes, display unit and busy animation, with pointers to the labels that
 * show them.
 */
#pragma once

#include <QMovie>

class QLabel;
class QWidget;

namespace Kvl {
namespace UiToolkit {

class PrintMaterialInfoPanelPrivate {
public:
    PrintMaterialInfoPanelPrivate();
    virtual ~PrintMaterialInfoPanelPrivate() = default;

    void SetupUi(QWidget* panel);

    QMovie busyMovie;
    // Affects display only; the volumes below stay in the internal unit whatever its value.
    int unit;
    double modelVolume = 0.0;
    double supportVolume = 0.0;
    // Derived: both volume setters rewrite it as model plus support.
    double combinedVolume = 0.0;

    // The form, owned by the panel through Qt parenthood.
    QLabel* titleLabel = nullptr;
    QLabel* busyLabel = nullptr;
    QLabel* modelValueLabel = nullptr;
    QLabel* supportValueLabel = nullptr;
    QLabel* combinedValueLabel = nullptr;
    QLabel* modelUnitLabel = nullptr;
    QLabel* supportUnitLabel = nullptr;
    QLabel* combinedUnitLabel = nullptr;
};

} // namespace UiToolkit
} // namespace Kvl
