#pragma once

#include <kvl_ui_widgets_export.h>

#include <Mavix/Graphics/IScene.h>
#include <Mavix/Graphics/QvmGroupNode.h>

namespace Kvl::UiWidget {

// The six faces of a unit cube centred on the origin, each a square outline
// (QvmHollowPlaneNode) that can be filled. Callers size and place the box
// through the node's transform.
class KVL_UI_WIDGETS_EXPORT QvmBoxNode : public Mavix::Graphics::QvmGroupNode {
public:
    // The faces in the order init adds them: the index among the children.
    enum Plane : int { PlusX = 0, MinusX = 1, PlusY = 2, MinusY = 3, PlusZ = 4, MinusZ = 5 };

    static const Hwx::Objects::Intern& InterfaceID();
    static QvmBoxNode* createGraphicsNode();
    // Null, and no node made, for a null scene.
    static QvmBoxNode* createAndAddGraphicsNode(Mavix::Graphics::IScene* scene, Mavix::Graphics::SceneItemType type);
    static int NetObjectCount();
    static void IncreaseNetObjectCount();
    static void DecreaseNetObjectCount();

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;
    void init() override;

    // Fills (or unfills) one face and gives it the colour; a plane outside
    // 0..5 or a face that is no hollow plane changes nothing.
    void setFillWithColor(Plane plane, bool on, const Hwx::vec4<float>& color);

protected:
    QvmBoxNode();
    ~QvmBoxNode() override;
};

} // namespace Kvl::UiWidget
