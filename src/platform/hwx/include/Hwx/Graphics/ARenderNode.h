#pragma once

#include <hwx_objects_export.h>

#include <Hwx/Graphics/ASceneContainer.h>
#include <Hwx/Graphics/Billboard.h>
#include <Hwx/Objects/AAttachable.h>
#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/ARefCounted.h>
#include <Hwx/Objects/HeapOperators.h>
#include <Hwx/Objects/SBox3.h>
#include <Hwx/vec2.h>
#include <Hwx/vec3.h>
#include <Hwx/vec4.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Hwx::Objects {
class SharedMatrix;
}

namespace Hwx::Graphics {

class ARenderNodePrivate;

// A drawable, counted node: geometry in local coordinates, a (possibly shared)
// world matrix, display state and the scenes it is in. Every change bumps
// version(), which tells the renderer to upload again. Thread-safe.
class HWX_OBJECTS_EXPORT ARenderNode : public Objects::ARefCounted,
                                       public Objects::AAttachable,
                                       public Objects::HeapOperators {
public:
    enum Priority : int32_t { PriorityModel = 0, PriorityDefault = 8, PriorityOverlay = 16 };

    // Local coordinates, or pixels plus depth when screenSpace is set.
    struct Geometry {
        enum Primitive { Triangles, Lines, LineStrip, LineLoop, Points } primitive = Triangles;
        std::vector<vec3<float>> positions;
        std::vector<vec3<float>> normals;
        std::vector<vec4<float>> colors;
        std::vector<vec2<float>> uvs;
        std::vector<uint32_t> indices;
        bool screenSpace = false;
        std::shared_ptr<const std::vector<uint8_t>> rgba; // text nodes: the rasterised image
        int textureWidth = 0;
        int textureHeight = 0;
    };

    ARenderNode();

    void setGeometry(std::shared_ptr<const Geometry> g);
    std::shared_ptr<const Geometry> geometry() const;

    // The identity while no matrix is set. The reference stays valid until the
    // next setWorldMatrix.
    const Objects::ADevMatrix& worldMatrix() const;
    Objects::SharedMatrix* sharedWorldMatrix() const;
    void setWorldMatrix(Objects::SharedMatrix* m); // takes a reference; null = identity

    vec4<float> color() const;
    void setColor(const vec4<float>& c);
    bool isVisible() const;
    void setVisible(bool visible);
    bool isPickable() const;
    void setPickable(bool pickable);
    bool isLit() const;
    void setLit(bool lit);
    float lineWidth() const;
    void setLineWidth(float width);
    int32_t priority() const;
    void setPriority(int32_t priority);

    const Billboard* billboard() const; // null when the node is no billboard
    void setBillboard(const Billboard& b);
    void removeBillboard();
    // Makes the node a constant-size billboard of `pixels` x factor; a null
    // anchor anchors it at the node's position (the world matrix's translation).
    void setConstantScreenSize(int pixels, float factor, const vec3<float>* anchor);
    int screenSizePixels() const; // the pixels of setConstantScreenSize; 0 before

    ARenderNode* pickProxy() const; // picked in place of this node; held with a reference
    void setPickProxy(ARenderNode* proxy);

    Objects::SBox3 localBounds() const; // of the geometry's positions; empty without geometry
    Objects::SBox3 bounds() const;      // local bounds transformed by the world matrix

    uint64_t version() const;

    // Where the node is. Only containers call the two notes.
    const std::vector<ASceneContainer*>& scenes() const;
    void noteAddedTo(ASceneContainer* scene);
    void noteRemovedFrom(ASceneContainer* scene);

protected:
    // For a subclass whose private part extends ARenderNodePrivate; takes it over.
    explicit ARenderNode(ARenderNodePrivate& dd);
    // Detaches the node from every scene it is still in.
    ~ARenderNode() override;
    void bumpVersion();

    ARenderNodePrivate* d_func() const { return d_ptr; }
    ARenderNodePrivate* const d_ptr;
};

} // namespace Hwx::Graphics
