#pragma once

#include <kvl_ui_widgets_export.h>

#include <Mavix/Graphics/IScene.h>
#include <Mavix/Graphics/QvmPolylineNode.h>

namespace Kvl::UiWidget {

// A closed unit square outline in the local XY plane, centred on the origin;
// fillable it is a filled square. Its untransformed geometry is read back from
// its points, so the lengths stay right however it is filled.
class KVL_UI_WIDGETS_EXPORT QvmHollowPlaneNode : public Mavix::Graphics::QvmPolylineNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmHollowPlaneNode* createGraphicsNode();
    // Null, and no node made, for a null scene.
    static QvmHollowPlaneNode* createAndAddGraphicsNode(Mavix::Graphics::IScene* scene,
                                                        Mavix::Graphics::SceneItemType type);
    static int NetObjectCount();
    static void IncreaseNetObjectCount();
    static void DecreaseNetObjectCount();

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;
    void init() override;
    Hwx::vec3<float> getUntransformedPosition() const override;
    Hwx::vec3<float> getUntransformedXDirection() const override;
    Hwx::vec3<float> getUntransformedYDirection() const override;
    Hwx::vec3<float> getUntransformedZDirection() const override;
    float getUntransformedXLength() const override;
    float getUntransformedYLength() const override;
    float getUntransformedZLength() const override;

protected:
    QvmHollowPlaneNode();
    ~QvmHollowPlaneNode() override;
};

} // namespace Kvl::UiWidget
