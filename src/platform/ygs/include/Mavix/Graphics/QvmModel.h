#pragma once

#include <mvx_ygs_export.h>

#include <Hwx/Graphics/QVMRenderNode.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/IO/ModelData.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Mavix/Objects/QvmBorderInfo.h>

#include <functional>
#include <memory>

namespace Mavix::Graphics {

class ModelHolder;
class QvmModelPrivate;

// A mesh model in a scene: the render node and the model interface in one
// object, so that one is reached from the other by dynamic_cast. Geometry and
// textures live in a shared holder guarded by one shared_mutex; the world
// matrix, unit and survey points are the node's own.
class MVX_YGS_EXPORT QvmModel : public Hwx::Graphics::QVMRenderNode, public Objects::IQVMNode {
public:
    // A new model with a fresh id and a count of 0, placed by data->transform,
    // with data's unit and survey points. Null data makes an empty mesh.
    static Hwx::Objects::AutoPtr<QvmModel> create(std::shared_ptr<IO::ModelData> data);

    // Turns the scene-description text of a model's cameras into its
    // document; set once by the layer that knows the format. Until then, and
    // for a model without cameras, getCameraDocument is empty.
    using CameraDocumentReader = std::function<std::shared_ptr<CpelxDocument>(const QByteArray& text)>;
    static void setCameraDocumentReader(CameraDocumentReader reader);
    static bool hasCameraDocumentReader();

    // IQVMNode
    int32_t getModelId() const override;
    Objects::QvmBasicString<wchar_t> getFilePath() const override;
    Objects::Box<double> getBoundingBox() const override;
    Hwx::Objects::ADevMatrix worldMatrix() const override;
    void setWorldMatrix(Hwx::Objects::SharedMatrix* m) override;
    Hwx::Objects::ADevMatrix getTransformMatrix() const override;
    Objects::Vector3<float> getPosition() const override;
    bool hasTexture() const override;
    bool hasVertexColors() const; // what a textured display mode shows without a texture
    uint64_t getFaceCount() const override;
    uint64_t getVertexCount() const override;
    Ostrel::Veridane::Common::UnitType getUnit() const override;
    void setUnit(Ostrel::Veridane::Common::UnitType unit) override;
    void setUnit(double fromScale, double toScale, Ostrel::Veridane::Common::UnitType unit) override;
    std::shared_ptr<CpelxDocument> getCameraDocument() const override;
    void translate(const Hwx::float3& offset) override;
    void rotate(float angleRadians, const Hwx::Objects::XLine<float>& axis) override;
    void scale(float factor) override;
    void reset() override;
    bool isReady() const override;
    std::vector<Objects::SurveyPoint> getSurveyPoints() const override;
    void addSurveyPoint(const Objects::SurveyPoint& p) override;
    bool removeSurveyPoint(const std::wstring& label) override;
    bool getSurveyPoint(Objects::SurveyPoint& placeholder) const override;
    void requestSurfaceArea(std::function<void(double area, const std::wstring& unitText)> callback,
                            Ostrel::Veridane::Common::UnitType unit) override;
    double convertLength(double lengthMm, std::wstring& unitTextOut,
                         Ostrel::Veridane::Common::UnitType targetUnit) const override;

    // QVMRenderNode
    Hwx::Objects::ADevMatrix modelMatrix() const override;
    Hwx::vec3<float> pivot() const override;
    Hwx::Objects::SBox3 modelBounds() const override;
    // The same without waiting for a writer of the mesh: false then, with the
    // bounds computed last. The renderer only tries the mesh's lock.
    bool tryModelBounds(Hwx::Objects::SBox3& bounds) const;
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> shallowCopy() const override;

    // The boundary loops, filled by the border-information tool; never null.
    Objects::QvmBorderInfo* borderInfo();
    const Objects::QvmBorderInfo* borderInfo() const;

    // The shared geometry and its lock.
    std::shared_ptr<ModelHolder> holder() const;
    // A deep copy of the model's data taken under the read lock, with the
    // current world matrix in `transform`, the current unit and survey points.
    std::shared_ptr<IO::ModelData> snapshot() const;
    // Calls read with the model's data as it stands, under the read lock, and
    // the world matrix and unit a snapshot would carry instead of the data's
    // own: for a reader that changes nothing and keeps nothing after the call,
    // which then needs no copy of millions of faces.
    using InPlaceReader = std::function<void(const IO::ModelData& data, const Objects::Matrix4<double>& transform,
                                             Ostrel::Veridane::Common::UnitType unit)>;
    void readInPlace(const InPlaceReader& read) const;
    // Swaps new geometry in under the write lock; placement stays. Broadcasts
    // sceneToBeModified before and modelModified after to the model's scenes,
    // and marks them dirty.
    void replaceData(std::shared_ptr<IO::ModelData> data);

    // Marks the current transform, unit and survey points as the state reset() returns to
    // (after a load and after a save), and sets the file path.
    void markSaved(const std::wstring& path);
    // Writes and edits mark the model busy: isReady() is false meanwhile.
    void setBusy(bool busy);

protected:
    ~QvmModel() override;

private:
    QvmModel(int32_t id, std::shared_ptr<ModelHolder> holder);
    void announceModified();

    std::unique_ptr<QvmModelPrivate> d;
};

} // namespace Mavix::Graphics
