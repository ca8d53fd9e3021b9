#pragma once

#include <mvx_graphics_objects_export.h>

#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/Graphics/Billboard.h>
#include <Hwx/Objects/AAttachable.h>
#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/ARefCounted.h>
#include <Hwx/Objects/HeapOperators.h>
#include <Hwx/Objects/Intern.h>
#include <Hwx/Objects/SharedMatrix.h>
#include <Hwx/Objects/XLine.h>
#include <Hwx/vec3.h>
#include <Hwx/vec4.h>
#include <Mavix/Graphics/EnumsAndTypes.h>
#include <Mavix/Graphics/ISceneNode.h>

#include <memory>
#include <vector>

namespace Mavix::Graphics {

class QvmScene;
class QvmGraphicsNodePrivate;

// The counted base of every scene-graph node. A node fills the geometry of its
// own render nodes; the graphics system draws and picks those.
//
// Counting: the factories return a node with one reference, owned by the
// caller. A scene holds references to the render nodes only, never to the node
// itself, and the render nodes point back without a reference; so the last
// ReleaseRef always deletes the node, and the destructor takes its render
// nodes out of the scene they are in.
//
// Frame: local axes X, Y, Z (unit), position P and a uniform scale s give the
// row-vector matrix [s*X, s*Y, s*Z, P]; every transformBy matrix follows in the
// order applied. A child of a group is then placed by its group's world matrix.
// The getters report the frame as transformed: getPosition is where the
// untransformed position lands, getZDirection where the untransformed Z points.
//
// Not thread-safe: use a node from one thread at a time.
class MVX_GRAPHICS_OBJECTS_EXPORT QvmGraphicsNode : public ISceneNode,
                                                    public Hwx::Objects::ARefCounted,
                                                    public Hwx::Objects::AAttachable,
                                                    public Hwx::Objects::HeapOperators {
public:
    // Also the attachment key under which every render node of a node points
    // back to it.
    static const Hwx::Objects::Intern& InterfaceID();
    virtual const char* ClassName() const;
    // This node as the class the key names, or null when it is no such class.
    virtual void* GetInterface(const Hwx::Objects::Intern& key);
    // Called once after construction by the factories: builds the geometry.
    virtual void init();
    // The node whose render node this is; null for a render node of no node.
    static QvmGraphicsNode* getGraphicsNodeFromZODNode(Hwx::Graphics::ARenderNode* node);

    // ISceneNode: the node's own render nodes, then those of its drawn children.
    std::vector<Hwx::Graphics::ARenderNode*> renderNodes() const override;
    // ISceneNode: a node the scene took in directly (QvmScene::addGraphicsNode)
    // is in that scene as if added by addToScene, and leaves the one it was in.
    void addedToScene(QvmScene* scene, SceneItemType type) override;

    // Scene. A node is in at most one scene; adding it elsewhere moves it.
    // False for a null scene, an unknown type or a render node the scene refused.
    bool addToScene(QvmScene* scene, SceneItemType type);
    void removeFromScene();
    QvmScene* getScene() const; // null when not in a scene, or when the scene dropped the node
    SceneItemType getSceneType() const;

    // Frame.
    void setPosition(const Hwx::vec3<float>& position);
    Hwx::vec3<float> getPosition() const;
    // Turns the frame by the smallest rotation that takes Z to the direction,
    // about the position; X and Y follow. A zero or non-finite direction is ignored.
    void setZDirection(const Hwx::vec3<float>& direction);
    Hwx::vec3<float> getZDirection() const; // unit length
    Hwx::vec3<float> getXDirection() const;
    Hwx::vec3<float> getYDirection() const;
    // X as given (normalised), Z = X x Y, Y made square to both. Parallel,
    // zero or non-finite directions are ignored.
    void setXYDirections(const Hwx::vec3<float>& x, const Hwx::vec3<float>& y);
    // The untransformed extent along the axis x the scale x the transform's
    // stretch along that axis.
    float getXLength() const;
    float getYLength() const;
    float getZLength() const;
    // Sets the scale so that getZLength() equals the length; ignored while the
    // node has no extent along Z or for a non-finite length.
    void scaleUniformlyUsingZLength(float length);
    void setScale(float scale); // non-finite or non-positive scales are ignored
    float getScale() const;
    // Turns about the line, right-handed; a zero direction is ignored.
    void rotateBy(float radians, const Hwx::Objects::XLine<float>& axis);
    void translateBy(const Hwx::vec3<float>& offset);
    // Appends m after the node's own matrix and earlier transforms. Its scale
    // counts in the lengths; the node's own scale is kept either way, the flag
    // is accepted for callers that pass theirs through. A matrix with a
    // non-finite element is ignored.
    void transformBy(const Hwx::Objects::ADevMatrix& m, bool keepScale = true);
    // The matrix the render nodes are drawn with. Another node's matrix may be
    // given to share it: the frame is written into it on the next change and
    // moves every node that shares it. Null gives the node a matrix of its own.
    void setWorldMatrix(Hwx::Objects::SharedMatrix* m);
    Hwx::Objects::SharedMatrix* getWorldMatrix() const;
    Hwx::Objects::ADevMatrix getLocalMatrix() const; // frame and transforms, without the group's

    // Look.
    void setVisible(bool visible);
    bool isVisible() const;
    void setPickable(bool pickable);
    bool isPickable() const;
    // Linear RGBA, straight alpha. When any component is above 1.0 the colour
    // is read as 0-255 RGB (and alpha, when above 1.0); non-finite colours are ignored.
    virtual void setColor(const Hwx::vec4<float>& color);
    Hwx::vec4<float> getColor() const;
    void participateInLighting(bool lit);
    bool isLit() const;
    void setDoubleSided(bool doubleSided);
    bool isDoubleSided() const;
    void setRenderPriority(int priority); // Hwx::Graphics::ARenderNode::Priority
    int getRenderPriority() const;
    void setBillboard(const Hwx::Graphics::Billboard& billboard);
    const Hwx::Graphics::Billboard* getBillboard() const; // null without a billboard
    void removeBillboard();
    // A constant-size billboard of `pixels` x factor anchored at the point.
    void setConstantScreenSize(int pixels, float factor, const Hwx::vec3<float>& anchor);
    // The same anchored at the node's world position, following it when it moves.
    void setConstantScreenSize(int pixels, float factor);
    // Rebuilds the geometry after a change of parameters.
    void update();

    // Untransformed geometry: where the geometry sits and extends in the
    // node's local coordinates. The lengths default to the extent of the own
    // geometry's bounds along each axis.
    virtual Hwx::vec3<float> getUntransformedPosition() const;
    virtual Hwx::vec3<float> getUntransformedXDirection() const;
    virtual Hwx::vec3<float> getUntransformedYDirection() const;
    virtual Hwx::vec3<float> getUntransformedZDirection() const;
    virtual float getUntransformedXLength() const;
    virtual float getUntransformedYLength() const;
    virtual float getUntransformedZLength() const;

    QvmGraphicsNode(const QvmGraphicsNode&) = delete;
    QvmGraphicsNode& operator=(const QvmGraphicsNode&) = delete;

protected:
    // With `renderNodeCount` render nodes of its own (a group has one without geometry).
    explicit QvmGraphicsNode(int renderNodeCount = 1);
    // The last ReleaseRef: leaves the scene and lets go of the children.
    ~QvmGraphicsNode() override;

    // Fills the own render nodes' geometry from the node's parameters.
    virtual void buildGeometry();
    // The colour as set, after the group's; text nodes draw it into their image.
    virtual void applyColor(const Hwx::vec4<float>& color);
    // After the world matrix changed; screen-space nodes place their pixels here.
    virtual void onFrameChanged();

    Hwx::Graphics::ARenderNode* ownRenderNode(int index) const;
    int ownRenderNodeCount() const;
    void setOwnGeometry(int index, std::shared_ptr<const Hwx::Graphics::ARenderNode::Geometry> geometry);

    // Children follow this node's world matrix and receive its colour and
    // visibility. A drawn child's render nodes are part of renderNodes() and
    // join this node's scene; a child that is not drawn is placed only (a
    // pick proxy). Each child is held with a reference.
    // `key`, when given, records this node on the child as an attachment.
    void adoptChild(QvmGraphicsNode* child, bool drawn, bool pickableWithParent,
                    const Hwx::Objects::Intern* key = nullptr);
    void releaseChildren();
    std::vector<QvmGraphicsNode*> children() const;
    QvmGraphicsNode* parentNode() const;

private:
    void refreshWorld();
    void refreshDisplay();
    void leaveScene();
    void noteScene(QvmScene* scene, SceneItemType type);

    friend class QvmGraphicsNodePrivate;
    std::unique_ptr<QvmGraphicsNodePrivate> d;
};

} // namespace Mavix::Graphics
