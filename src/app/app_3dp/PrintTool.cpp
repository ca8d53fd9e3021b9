/*
 * Holds the chosen printer, the job settings and the model's placement, and turns them into an STL
 * file or a folder of print jobs. Sizes are in millimetres, and the build volume has its origin at
 * the centre of the plate: x and y run half the size either way, z runs up from 0. Placement
 * methods change the scene's model through its world matrix, while the export methods work on a
 * snapshot with that placement worked into its points. writePrintJob splits the snapshot into
 * parts, hollows each one and writes it with its description. Failures come back as a
 * PrintOutcome, whose default result means success.
 */
#include "PrintTool.h"

#include "ModelParts.h"
#include "ShellHollower.h"

#include <Hwx/Objects/SharedMatrix.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Mavix/Objects/Matrix4.h>
#include <common_res/String.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <new>

namespace Kvl::App3dp {

namespace String = Kvl::Resource::String;
using Hwx::Objects::ADevMatrix;
using Mavix::Objects::Box;
using Mavix::Objects::Vector3;

namespace {

// Rounding of the placement arithmetic: a model that touches a face is inside.
constexpr double kBoundsToleranceMm = 1e-3;

QString UnitText(Ostrel::Veridane::Common::UnitType unit)
{
    switch (unit) {
    case Ostrel::Veridane::Common::UT_Centimeter: return String::UNIT_CENTIMETER_SHORT_TEXT;
    case Ostrel::Veridane::Common::UT_Inch: return String::UNIT_INCH_SHORT_TEXT;
    // Other values read as millimetres, the same unit that unit() gives when there is no printer.
    default: return String::UNIT_MILLIMETER_SHORT_TEXT;
    }
}

QString Length(double millimetres, double perUnit)
{
    // One decimal in the target unit: 254 mm at 25.4 mm per inch gives "10.0". perUnit must not be
    // zero.
    return QString::number(millimetres / perUnit, 'f', 1);
}

PrintOutcome WriteBinaryStl(const Mavix::IO::ModelData& data, const QString& path)
{
    PrintOutcome outcome;
    outcome.target = path;
    Mavix::IO::Formats::WriteOptions options;
    options.binary = true;
    options.noTextures = true;
    std::string error;
    // The writer goes through a temporary file: a failure leaves an older file intact.
    if (!Mavix::IO::Formats::writeMesh(data, path.toStdWString(), options, error)) {
        outcome.result = EPrintResult::eStlFailed;
        outcome.detail = QString::fromStdString(error);
    }
    return outcome;
}

PrintOutcome WriteJobFile(const QJsonObject& job, const QString& path)
{
    PrintOutcome outcome;
    QFile description(path);
    const QByteArray text = QJsonDocument(job).toJson();
    // The order matters: open, write in full, then flush. QFile buffers, so without the flush a
    // full disk might show only on closing, when nobody looks at the result.
    if (!description.open(QIODevice::WriteOnly) || description.write(text) != text.size() || !description.flush()) {
        outcome.result = EPrintResult::eJobFailed;
        outcome.detail = description.errorString();
    }
    // The target is left empty here; the fail step in writePrintJob fills in the path the user
    // chose.
    return outcome;
}

} // namespace

PrintTool::PrintTool(Mavix::Graphics::QvmScene* scene, const PrinterCatalogue& catalogue)
    : m_catalogue(catalogue), m_scene(scene)
{
    if (!m_catalogue.printers().isEmpty())
        m_printer = &m_catalogue.printers().front();
    if (Mavix::Objects::IQVMNode* model = modelNode())
        m_startPlacement = model->worldMatrix();
    else
        m_startPlacement = ADevMatrix::Identity();
}

PrintTool::~PrintTool() = default;

QStringList PrintTool::printerMakes() const
{
    return m_catalogue.makes();
}

bool PrintTool::printersOf(const QString& make, QStringList& names) const
{
    names = m_catalogue.printersOf(make);
    return !names.isEmpty();
}

bool PrintTool::selectPrinter(const QString& make, const QString& name)
{
    const Printer* found = m_catalogue.find(make, name);
    // A failed search leaves the earlier printer selected, so the tool never falls back to none.
    if (found == nullptr)
        return false;
    m_printer = found;
    return true;
}

void PrintTool::currentPrinter(QString& make, QString& name) const
{
    make = m_printer != nullptr ? m_printer->make : QString();
    name = m_printer != nullptr ? m_printer->name : QString();
}

const Printer* PrintTool::printer() const
{
    return m_printer;
}

ChoiceList PrintTool::materialList() const
{
    ChoiceList list;
    if (m_printer == nullptr)
        return list;
    for (const QString& material : m_printer->materials)
        list.append({material, QVariant(material)});
    return list;
}

void PrintTool::setUnit(int unit)
{
    const auto type = static_cast<Ostrel::Veridane::Common::UnitType>(unit);
    // The number is cast unchecked, so one without a positive length per unit is dropped here and
    // never reaches the settings.
    if (PrinterCatalogue::MillimetresPerUnit(type) > 0.0)
        m_settings.unit = type;
}

void PrintTool::setGenerateInfill(bool on)
{
    m_settings.generateInfill = on;
}

void PrintTool::setHollowThickness(double millimetres)
{
    // Zero is accepted and counts as no wall: jobDescription then leaves the strut values out.
    // Negative or non-finite input keeps the old value.
    if (std::isfinite(millimetres) && millimetres >= 0.0)
        m_settings.hollowThicknessMm = millimetres;
}

void PrintTool::setLayerThickness(double micrometres)
{
    // Unlike the wall, a layer must be thicker than zero. The unit is micrometres here,
    // millimetres for the wall.
    if (std::isfinite(micrometres) && micrometres > 0.0)
        m_settings.layerThicknessUm = micrometres;
}

void PrintTool::setMaterial(const QByteArray& name)
{
    m_settings.material = name;
}

Mavix::Objects::IQVMNode* PrintTool::modelNode() const
{
    return m_scene ? m_scene->getMainModel() : nullptr;
}

Box<double> PrintTool::modelBounds() const
{
    Mavix::Objects::IQVMNode* model = modelNode();
    return model != nullptr ? model->getBoundingBox() : Box<double>();
}

void PrintTool::setPlacement(const ADevMatrix& matrix)
{
    // Replaces the whole world matrix; to add to the present placement use applyTransform.
    if (Mavix::Objects::IQVMNode* model = modelNode())
        model->setWorldMatrix(new Hwx::Objects::SharedMatrix(matrix));
}

void PrintTool::applyTransform(const ADevMatrix& matrix)
{
    if (Mavix::Objects::IQVMNode* model = modelNode())
        setPlacement(ADevMatrix::Multiply(model->worldMatrix(), matrix));
}

void PrintTool::autoFit()
{
    const Box<double> box = modelBounds();
    Mavix::Objects::IQVMNode* model = modelNode();
    if (model == nullptr || box.isEmpty() || m_printer == nullptr)
        return;
    const double ratio =
        std::min({m_printer->sizeX / std::max(box.xLength(), 1e-9), m_printer->sizeY / std::max(box.yLength(), 1e-9),
                  m_printer->sizeZ / std::max(box.zLength(), 1e-9)});
    // A hair under the exact ratio, so that the float matrix lands inside.
    if (ratio < 1.0)
        model->scale(float(ratio * 0.999));
    // Scaling shifts the bounds, so the model is placed again from fresh ones.
    moveToBed();
}

void PrintTool::moveToBed()
{
    const Box<double> box = modelBounds();
    if (modelNode() == nullptr || box.isEmpty())
        return;
    const Vector3<double> centre = box.center();
    // Centres the box in x and y and puts its lowest point at z = 0. A box with x from 10 to 30
    // and z from 5 to 25 moves by -20 and -5, to -10..10 and 0..20.
    applyTransform(ADevMatrix::Translation(Hwx::vec3<float>(float(-centre.x), float(-centre.y), float(-box.min.z))));
}

void PrintTool::reset()
{
    // Back to the defaults of the settings only; printer and placement are untouched.
    m_settings = PrintJobSettings();
}

void PrintTool::resetPlacement()
{
    setPlacement(m_startPlacement);
}

Vector3<double> PrintTool::modelCentre() const
{
    return modelBounds().center();
}

void PrintTool::modelSize(double& x, double& y, double& z) const
{
    const Box<double> box = modelBounds();
    x = box.xLength();
    y = box.yLength();
    z = box.zLength();
}

void PrintTool::buildVolumeSize(double& x, double& y, double& z) const
{
    x = m_printer != nullptr ? m_printer->sizeX : 0.0;
    y = m_printer != nullptr ? m_printer->sizeY : 0.0;
    z = m_printer != nullptr ? m_printer->sizeZ : 0.0;
}

void PrintTool::buildVolumeCentre(double& x, double& y, double& z) const
{
    x = 0.0;
    y = 0.0;
    // Only the height has an offset, as the origin lies on the plate: a volume 200 high has its
    // centre at z = 100.
    z = m_printer != nullptr ? m_printer->sizeZ * 0.5 : 0.0;
}

Ostrel::Veridane::Common::UnitType PrintTool::unit() const
{
    // The printer's own unit, not the one in m_settings. The export, the size texts and the job
    // description go by this method.
    return m_printer != nullptr ? m_printer->unit : Ostrel::Veridane::Common::UT_Millimeter;
}

uint8_t PrintTool::boundsFlags() const
{
    const Box<double> box = modelBounds();
    // A missing printer gives the same flag as a missing model, since there is no volume to
    // compare with.
    if (modelNode() == nullptr || box.isEmpty() || m_printer == nullptr)
        return eBoundsNoModel;
    const double hx = m_printer->sizeX * 0.5, hy = m_printer->sizeY * 0.5, top = m_printer->sizeZ;
    const double t = kBoundsToleranceMm;
    uint8_t flags = 0;
    // Size and position are tested apart, so flags can combine. With 200 in x, a box from 50 to
    // 150 sets only eBoundsPlusX; one from -125 to 125 sets eBoundsTooLarge and both x sides.
    if (box.xLength() > m_printer->sizeX + t || box.yLength() > m_printer->sizeY + t
        || box.zLength() > m_printer->sizeZ + t)
        flags |= eBoundsTooLarge;
    if (box.max.x > hx + t)
        flags |= eBoundsPlusX;
    if (box.min.x < -hx - t)
        flags |= eBoundsMinusX;
    if (box.max.y > hy + t)
        flags |= eBoundsPlusY;
    if (box.min.y < -hy - t)
        flags |= eBoundsMinusY;
    if (box.max.z > top + t)
        flags |= eBoundsTop;
    if (box.min.z < -t)
        flags |= eBoundsBottom;
    return flags;
}

void PrintTool::alignToSurface(const Vector3<double>& point, const Vector3<double>& direction)
{
    Mavix::Objects::IQVMNode* model = modelNode();
    // A zero or non-finite direction cannot be normalised and would spoil the world matrix, so
    // nothing is moved.
    if (model == nullptr || !std::isfinite(direction.lengthSquared()) || direction.lengthSquared() <= 0.0)
        return;
    const Vector3<double> from = direction.normalized();
    // The picked direction is turned to point straight down, which brings the surface it belongs
    // to onto the plate. A direction along x, for example, needs a quarter turn.
    const Vector3<double> down(0.0, 0.0, -1.0);
    Vector3<double> axis;
    const double angle = from.getSignedAngleTo(down, axis);
    // A direction that already points down needs no turn, and a zero axis gives no line to turn
    // about.
    if (std::abs(angle) > 1e-9 && axis.lengthSquared() > 0.0) {
        // The line runs through the picked point, not the origin, so the model turns about the
        // spot the user chose.
        const Hwx::Objects::XLine<float> line{Hwx::vec3<float>(float(point.x), float(point.y), float(point.z)),
                                              Hwx::vec3<float>(float(axis.x), float(axis.y), float(axis.z))};
        applyTransform(ADevMatrix(Mavix::Objects::Matrix4<float>::Rotation(line, float(angle))));
    }
    // Needed even without a turn: the lowest point may be off the plate, and a turn moves it as
    // well.
    moveToBed();
}

std::shared_ptr<Mavix::IO::ModelData> PrintTool::placedModel(Box<double>& boundsMm, QString* why) const
{
    // The cast also gives null for a node of another type, so only a QvmModel with faces can be
    // exported.
    auto* model = dynamic_cast<Mavix::Graphics::QvmModel*>(modelNode());
    if (model == nullptr || model->getFaceCount() == 0) {
        if (why != nullptr)
            *why = String::PRINT_FAILED_NO_MODEL_TEXT;
        return nullptr;
    }
    std::shared_ptr<Mavix::IO::ModelData> data;
    try {
        data = model->snapshot();
    } catch (const std::bad_alloc&) {
        data.reset();
    }
    if (!data) {
        if (why != nullptr)
            *why = String::WARNING_3D_OUT_OF_MEMORY;
        return nullptr;
    }
    const double perUnit = PrinterCatalogue::MillimetresPerUnit(unit());
    // Taken out before the loop, because data->transform is reset further down.
    const Mavix::Objects::Matrix4<double> placement = data->transform;
    boundsMm = Box<double>();
    bool first = true;
    for (auto vertex : data->mesh.vertices()) {
        const auto& p = data->mesh.point(vertex);
        const Vector3<double> world = placement.TransformPoint(Vector3<double>(p[0], p[1], p[2]));
        // Starts from the first vertex, so the box holds nothing but the model's points; a
        // starting box at the origin could stretch it.
        if (first) {
            boundsMm = Box<double>(world, world);
            first = false;
        }
        boundsMm.min = Vector3<double>(std::min(boundsMm.min.x, world.x), std::min(boundsMm.min.y, world.y),
                                       std::min(boundsMm.min.z, world.z));
        boundsMm.max = Vector3<double>(std::max(boundsMm.max.x, world.x), std::max(boundsMm.max.y, world.y),
                                       std::max(boundsMm.max.z, world.z));
        // The points go into the printer's unit while the bounds stay in millimetres: for an inch
        // printer 50.8 is stored as 2.0, yet counts as 50.8 in boundsMm.
        data->mesh.set_point(vertex, Mavix::IO::QvmTriMesh::Point(float(world.x / perUnit), float(world.y / perUnit),
                                                                  float(world.z / perUnit)));
    }
    // The points now carry the placement themselves; leaving the matrix in would let it be applied
    // a second time.
    data->transform = Mavix::Objects::Matrix4<double>();
    data->unit = unit();
    // Normals no longer match the moved points; the writer computes facet normals.
    data->hasNormals = false;
    data->hasColors = false;
    data->hasUVs = false;
    data->textures.clear();
    Mavix::IO::MatchAttributeStorage(*data);
    return data;
}

PrintOutcome PrintTool::checkFits(const Box<double>& boundsMm) const
{
    PrintOutcome outcome;
    if (m_printer == nullptr) {
        outcome.result = EPrintResult::eNoModel;
        return outcome;
    }
    const double hx = m_printer->sizeX * 0.5, hy = m_printer->sizeY * 0.5, t = kBoundsToleranceMm;
    // Position counts as well as size, and touching is allowed: with 200 in x, max.x may reach
    // 100.001.
    const bool inside = boundsMm.min.x >= -hx - t && boundsMm.max.x <= hx + t && boundsMm.min.y >= -hy - t
                        && boundsMm.max.y <= hy + t && boundsMm.min.z >= -t && boundsMm.max.z <= m_printer->sizeZ + t;
    if (inside)
        return outcome;
    // From here on the numbers are for the message only, so they are converted to the printer's
    // unit.
    const double perUnit = PrinterCatalogue::MillimetresPerUnit(unit());
    outcome.result = EPrintResult::eTooLarge;
    outcome.detail = String::PRINT_FAILED_TOO_LARGE_TEXT.arg(
        Length(boundsMm.xLength(), perUnit), Length(boundsMm.yLength(), perUnit), Length(boundsMm.zLength(), perUnit),
        UnitText(unit()), m_printer->name, Length(m_printer->sizeX, perUnit), Length(m_printer->sizeY, perUnit),
        Length(m_printer->sizeZ, perUnit));
    return outcome;
}

PrintOutcome PrintTool::checkFits() const
{
    // Works from the node's bounding box, so this check needs no copy of the mesh.
    if (modelNode() == nullptr || modelBounds().isEmpty()) {
        PrintOutcome outcome;
        outcome.result = EPrintResult::eNoModel;
        return outcome;
    }
    return checkFits(modelBounds());
}

PrintOutcome PrintTool::writeStl(const QString& path) const
{
    PrintOutcome outcome;
    outcome.target = path;
    Box<double> bounds;
    QString why;
    std::shared_ptr<Mavix::IO::ModelData> data = placedModel(bounds, &why);
    if (!data) {
        outcome.result = modelNode() == nullptr ? EPrintResult::eNoModel : EPrintResult::eOutOfMemory;
        outcome.detail = why;
        return outcome;
    }
    return WriteBinaryStl(*data, path);
}

PrintOutcome PrintTool::writePrintJob(const QString& path, QStringList& jobFolders, QString& createdFolder) const
{
    PrintOutcome outcome;
    outcome.target = path;
    // Both outputs are emptied first, so an early return can't leave the caller with folders of a
    // previous job.
    jobFolders.clear();
    createdFolder.clear();
    Box<double> bounds;
    QString why;
    std::shared_ptr<Mavix::IO::ModelData> data = placedModel(bounds, &why);
    if (!data) {
        outcome.result = modelNode() == nullptr ? EPrintResult::eNoModel : EPrintResult::eOutOfMemory;
        outcome.detail = why;
        return outcome;
    }
    const QFileInfo target(path);
    QString stem = target.fileName();
    // The double extension is cut as a whole, because completeBaseName drops only the last suffix
    // and would turn "vase.tar.gz" into "vase.tar".
    if (stem.endsWith(String::FILE_EXTENSION_WITH_DOT_TAR_GZ))
        stem.chop(String::FILE_EXTENSION_WITH_DOT_TAR_GZ.size());
    else
        stem = target.completeBaseName();
    // A file name that is nothing but the extension leaves no stem, and the job's files still need
    // a name.
    if (stem.isEmpty())
        stem = String::DEFAULT_3D_FILE_NAME;
    // A folder of this job's own, never one that existed before.
    QTemporaryDir staging(target.absoluteDir().filePath(QStringLiteral(".%1-print-job-XXXXXX").arg(stem)));
    if (!staging.isValid()) {
        outcome.result = EPrintResult::eJobFailed;
        outcome.detail = staging.errorString();
        return outcome;
    }
    // The folder must outlive this function, as the caller still needs the job files. After a
    // success the caller has to remove it, through createdFolder.
    staging.setAutoRemove(false);
    createdFolder = staging.path();
    auto fail = [&](PrintOutcome failed) {
        failed.target = path;
        // The STL is an inner step here, not the file the user chose, so its failure is reported
        // as one of the job.
        if (failed.result == EPrintResult::eStlFailed)
            failed.result = EPrintResult::eJobFailed;
        // Must run before createdFolder is cleared, which holds the only path used for the
        // removal.
        QDir(createdFolder).removeRecursively();
        createdFolder.clear();
        jobFolders.clear();
        return failed;
    };
    // Each part is printed on its own, standing on the plate where it was placed.
    std::vector<Mavix::IO::QvmTriMesh> parts = ModelParts::Split(data->mesh);
    // The parts are used from here on; emptying the whole mesh avoids holding both through the
    // hollowing.
    data->mesh.clear();
    const QString root = QDir(createdFolder).filePath(stem);
    HollowSettings hollow;
    hollow.wallMm = m_settings.hollowThicknessMm;
    hollow.infill = m_settings.generateInfill;
    // The wall is given in millimetres but the points are in the printer's unit, so the hollower
    // needs the factor between them.
    hollow.unitMm = PrinterCatalogue::MillimetresPerUnit(unit());
    for (size_t n = 0; n < parts.size(); ++n) {
        const bool several = parts.size() > 1;
        // A single part goes to vase/vase.stl; with several, the second goes to vase/2/vase-2.stl.
        // Folders and names count from 1.
        const QString name = several ? QStringLiteral("%1-%2").arg(stem).arg(n + 1) : stem;
        const QString folder = several ? QDir(root).filePath(QString::number(n + 1)) : root;
        if (!QDir().mkpath(folder)) {
            PrintOutcome failed;
            failed.result = EPrintResult::eJobFailed;
            failed.detail = QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(folder));
            return fail(failed);
        }
        Mavix::IO::ModelData part;
        part.mesh = std::move(parts[n]);
        part.unit = unit();
        ModelParts::DropToPlate(part.mesh);
        // Counted before hollowing, as the only way to tell below whether it added an inner
        // surface: 12 faces growing to 24 is written as hollow, an unchanged 12 is not.
        const size_t solidFaces = part.mesh.n_faces();
        if (!ShellHollower::Hollow(part.mesh, hollow, &why)) {
            PrintOutcome failed;
            failed.result = EPrintResult::eJobFailed;
            failed.detail = why;
            return fail(failed);
        }
        Mavix::IO::MatchAttributeStorage(part);
        const PrintOutcome stl = WriteBinaryStl(part, QDir(folder).filePath(name + QStringLiteral(".stl")));
        if (!stl.succeeded())
            return fail(stl);
        // Built afresh for each part: the shared settings first, then what belongs to this part
        // alone.
        QJsonObject job = jobDescription();
        job.insert(QStringLiteral("model"), name + QStringLiteral(".stl"));
        job.insert(QStringLiteral("part"), int(n + 1));
        job.insert(QStringLiteral("parts"), int(parts.size()));
        job.insert(QStringLiteral("hollow"), part.mesh.n_faces() > solidFaces);
        const PrintOutcome written = WriteJobFile(job, QDir(folder).filePath(QStringLiteral("job.json")));
        if (!written.succeeded())
            return fail(written);
        // A folder is listed only once both its STL and its description are written.
        jobFolders.append(folder);
    }
    return outcome;
}

QJsonObject PrintTool::jobDescription() const
{
    QJsonObject job;
    job.insert(QStringLiteral("make"), m_printer != nullptr ? m_printer->make : QString());
    job.insert(QStringLiteral("printer"), m_printer != nullptr ? m_printer->name : QString());
    job.insert(QStringLiteral("material"), QString::fromUtf8(m_settings.material));
    job.insert(QStringLiteral("unit"), int(unit()));
    job.insert(QStringLiteral("layerThicknessUm"), m_settings.layerThicknessUm);
    job.insert(QStringLiteral("hollowThicknessMm"), m_settings.hollowThicknessMm);
    job.insert(QStringLiteral("generateInfill"), m_settings.generateInfill);
    // Struts exist only inside a hollow part, so both conditions must hold. Their sizes come from
    // the wall thickness through ShellHollower and are not settings of their own.
    if (m_settings.generateInfill && m_settings.hollowThicknessMm > 0.0) {
        job.insert(QStringLiteral("strutWidthMm"), ShellHollower::StrutWidthMm(m_settings.hollowThicknessMm));
        job.insert(QStringLiteral("strutPitchMm"), ShellHollower::StrutPitchMm(m_settings.hollowThicknessMm));
    }
    return job;
}

} // namespace Kvl::App3dp
