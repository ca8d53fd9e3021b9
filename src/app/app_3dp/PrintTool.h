#pragma once

#include "PrintOutcome.h"
#include "PrinterCatalogue.h"

#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/Box.h>
#include <Mavix/Objects/Vector3.h>
#include <Ostrel/Veridane/Common/UnitType.h>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>

namespace Mavix::IO {
struct ModelData;
}
namespace Mavix::Objects {
class IQVMNode;
}

namespace Kvl::App3dp {

// Shown text and item data, as the settings panel's lists take them.
using ChoiceList = QList<QPair<QString, QVariant>>;

// Bits of the bounds flags: the faces of the build volume the model crosses.
enum EBoundsFlag : uint8_t {
    eBoundsTooLarge = 0x01, // larger than the build volume along some axis
    eBoundsTop = 0x02,      // +Z
    eBoundsBottom = 0x04,   // -Z: below the build plate
    eBoundsMinusX = 0x08,
    eBoundsPlusX = 0x10,
    eBoundsMinusY = 0x20,
    eBoundsPlusY = 0x40,
    eBoundsNoModel = 0x80
};

// The job settings handed over at print time.
struct PrintJobSettings {
    Ostrel::Veridane::Common::UnitType unit = Ostrel::Veridane::Common::UT_Millimeter;
    bool generateInfill = false;
    double hollowThicknessMm = 0.0;
    double layerThicknessUm = 50.0;
    QByteArray material;
};

// The printers, the placement of the print scene's main model in the build
// volume of the chosen printer, and the files of a print. The build volume
// stands on the plate z = 0, centred on the z axis, in millimetres as the
// model is. Placement works on the model's own world matrix: the print
// scene holds a shallow copy, so the editor's model never moves.
class PrintTool {
public:
    explicit PrintTool(Mavix::Graphics::QvmScene* scene,
                       const PrinterCatalogue& catalogue = PrinterCatalogue::Shipped());
    ~PrintTool();

    PrintTool(const PrintTool&) = delete;
    PrintTool& operator=(const PrintTool&) = delete;

    const PrinterCatalogue& catalogue() const { return m_catalogue; }
    QStringList printerMakes() const;
    // False when the catalogue has no such make.
    bool printersOf(const QString& make, QStringList& names) const;
    // False, keeping the current printer, for a printer the catalogue lacks.
    bool selectPrinter(const QString& make, const QString& name);
    void currentPrinter(QString& make, QString& name) const;
    // Null while no printer is selected (an empty catalogue).
    const Printer* printer() const;
    // The current printer's materials, the name as text and data.
    ChoiceList materialList() const;

    void setUnit(int unit);
    void setGenerateInfill(bool on);
    void setHollowThickness(double millimetres);
    void setLayerThickness(double micrometres);
    void setMaterial(const QByteArray& name);
    const PrintJobSettings& jobSettings() const { return m_settings; }

    // Scales the model down until it fits the build volume (never up), then
    // moves it to the bed.
    void autoFit();
    // Centres the model on the plate, its lowest point on it.
    void moveToBed();
    // Settings back to their start; the placement stays.
    void reset();
    // The model's placement back to what it was when the tool was made.
    void resetPlacement();

    Mavix::Objects::Vector3<double> modelCentre() const;
    void modelSize(double& x, double& y, double& z) const;
    void buildVolumeSize(double& x, double& y, double& z) const;
    void buildVolumeCentre(double& x, double& y, double& z) const;
    // The current printer's unit.
    Ostrel::Veridane::Common::UnitType unit() const;
    // EBoundsFlag bits; 0 when the model lies inside the build volume.
    uint8_t boundsFlags() const;
    // The model moves by the matrix, applied after its placement.
    void applyTransform(const Hwx::Objects::ADevMatrix& matrix);
    Mavix::Objects::IQVMNode* modelNode() const;
    // Turns the model so that the direction points down the z axis, then moves it to the bed.
    void alignToSurface(const Mavix::Objects::Vector3<double>& point, const Mavix::Objects::Vector3<double>& direction);

    // The model as placed, in the printer's unit, with its exact bounds in
    // millimetres; null with the reason when there is no model or no memory.
    std::shared_ptr<Mavix::IO::ModelData> placedModel(Mavix::Objects::Box<double>& boundsMm, QString* why) const;
    // Exact bounds against the build volume; eTooLarge with the message when it does not fit.
    PrintOutcome checkFits(const Mavix::Objects::Box<double>& boundsMm) const;
    // The same for the model as it stands.
    PrintOutcome checkFits() const;

    // Writes the print job for the chosen path into a folder of its own that
    // this call creates beside it: one folder per part of the model, each
    // part dropped onto the plate and, when the settings ask, hollowed with
    // the wall thickness (and struts across the cavity for infill). The
    // folders written are listed in jobFolders, the folder this job created
    // (and that may be deleted once it is archived) in createdFolder.
    PrintOutcome writePrintJob(const QString& path, QStringList& jobFolders, QString& createdFolder) const;
    // Writes the model as a binary STL file in the printer's unit.
    PrintOutcome writeStl(const QString& path) const;

private:
    Mavix::Objects::Box<double> modelBounds() const;
    // The printer and the job settings, as every part's job file records them.
    QJsonObject jobDescription() const;
    void setPlacement(const Hwx::Objects::ADevMatrix& matrix);

    const PrinterCatalogue& m_catalogue;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> m_scene;
    const Printer* m_printer = nullptr;
    PrintJobSettings m_settings;
    Hwx::Objects::ADevMatrix m_startPlacement;
};

} // namespace Kvl::App3dp
