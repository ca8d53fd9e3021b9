#pragma once

#include <kvl_ui_widgets_export.h>

#include <Mavix/Graphics/IScene.h>
#include <Mavix/Graphics/QvmGroupNode.h>

namespace Kvl::UiWidget {

// A unit arrow along the local Z axis: a shaft from the origin to (0, 0, 1)
// and a cone head with a filled base at the tip, in the widgets' blue.
class KVL_UI_WIDGETS_EXPORT QvmArrowNode : public Mavix::Graphics::QvmGroupNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmArrowNode* createGraphicsNode();
    // Null, and no node made, for a null scene.
    static QvmArrowNode* createAndAddGraphicsNode(Mavix::Graphics::IScene* scene, Mavix::Graphics::SceneItemType type);
    static int NetObjectCount();
    static void IncreaseNetObjectCount();
    static void DecreaseNetObjectCount();

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;
    void init() override;

protected:
    QvmArrowNode();
    ~QvmArrowNode() override;
};

} // namespace Kvl::UiWidget
