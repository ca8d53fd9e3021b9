#pragma once

#include <mvx_mesh_common_export.h>

#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>
#include <Mavix/Objects/Box.h>
#include <Mavix/Objects/QvmString.h>
#include <Mavix/Objects/SurveyPoint.h>
#include <Mavix/Objects/Vector3.h>
#include <Ostrel/Veridane/Common/UnitType.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The camera-data document of the application layer; reached only through the
// mesh I/O's codec, so the platform does not link the library that defines it.
class CpelxDocument;

namespace Hwx::Objects {
class SharedMatrix;
}

namespace Mavix::Objects {

// The model as the application sees it. All lengths are millimetres in scene
// coordinates. Every operation is thread-safe: the model takes its read or
// write lock itself.
class MVX_MESH_COMMON_EXPORT IQVMNode {
public:
    virtual ~IQVMNode() = default;

    virtual int32_t getModelId() const = 0;
    virtual QvmBasicString<wchar_t> getFilePath() const = 0; // may be empty
    virtual Box<double> getBoundingBox() const = 0;          // world (transform applied), mm
    virtual Hwx::Objects::ADevMatrix worldMatrix() const = 0;
    Hwx::Objects::ADevMatrix getWorldMatrix() const { return worldMatrix(); }
    virtual void setWorldMatrix(Hwx::Objects::SharedMatrix* m) = 0;  // the node takes a reference
    virtual Hwx::Objects::ADevMatrix getTransformMatrix() const = 0; // the model transform (same as worldMatrix)
    virtual Vector3<float> getPosition() const = 0;                  // translation part
    virtual bool hasTexture() const = 0;
    virtual uint64_t getFaceCount() const = 0;
    virtual uint64_t getVertexCount() const = 0;
    uint64_t getTriangleCount() const { return getFaceCount(); }
    virtual Ostrel::Veridane::Common::UnitType getUnit() const = 0;
    virtual void setUnit(Ostrel::Veridane::Common::UnitType unit) = 0; // display unit only, no geometry change
    // Scales the geometry by toScale / fromScale and sets the unit.
    virtual void setUnit(double fromScale, double toScale, Ostrel::Veridane::Common::UnitType unit) = 0;
    virtual std::shared_ptr<CpelxDocument> getCameraDocument() const = 0; // empty when none

    // Placement; each acts at once on the world matrix.
    virtual void translate(const Hwx::float3& offset) = 0;
    virtual void rotate(float angleRadians, const Hwx::Objects::XLine<float>& axis) = 0;
    virtual void scale(float factor) = 0; // uniform, about the bounding-box centre
    virtual void reset() = 0;             // back to the transform, unit and survey points of the last load or save
    virtual bool isReady() const = 0;     // loaded and not being written or edited

    // Survey points.
    virtual std::vector<SurveyPoint> getSurveyPoints() const = 0; // a copy, in label order
    virtual void addSurveyPoint(const SurveyPoint& p) = 0;        // replaces a point with the same label
    virtual bool removeSurveyPoint(const std::wstring& label) = 0;
    virtual bool
    getSurveyPoint(SurveyPoint& placeholder) const = 0; // fills the point whose label the placeholder carries

    // Measurements.
    // Calls back on a worker with the area in `unit`² and its unit text.
    virtual void requestSurfaceArea(std::function<void(double area, const std::wstring& unitText)> callback,
                                    Ostrel::Veridane::Common::UnitType unit) = 0;
    virtual double convertLength(double lengthMm, std::wstring& unitTextOut,
                                 Ostrel::Veridane::Common::UnitType targetUnit) const = 0;
};

} // namespace Mavix::Objects
