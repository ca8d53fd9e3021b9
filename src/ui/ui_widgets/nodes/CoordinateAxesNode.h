#pragma once

#include <kvl_ui_widgets_export.h>

#include <Mavix/Graphics/IScene.h>
#include <Mavix/Graphics/QvmGroupNode.h>
#include <Mavix/Graphics/QvmTextNode.h>

namespace Kvl::UiWidget {

// Three unit arrows along X, Y and Z in their axis colours, each with its
// letter just beyond the tip.
class KVL_UI_WIDGETS_EXPORT CoordinateAxesNode : public Mavix::Graphics::QvmGroupNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static CoordinateAxesNode* createGraphicsNode();
    // Null, and no node made, for a null scene.
    static CoordinateAxesNode* createAndAddGraphicsNode(Mavix::Graphics::IScene* scene,
                                                        Mavix::Graphics::SceneItemType type);
    static int NetObjectCount();
    static void IncreaseNetObjectCount();
    static void DecreaseNetObjectCount();

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;
    void init() override;

    // Shows or hides the three letters; the arrows stay.
    void setAxesTextVisible(bool visible);

protected:
    CoordinateAxesNode();
    ~CoordinateAxesNode() override;

private:
    // Children of the axis groups, which hold their references.
    Mavix::Graphics::QvmTextNode* m_xLabel = nullptr;
    Mavix::Graphics::QvmTextNode* m_yLabel = nullptr;
    Mavix::Graphics::QvmTextNode* m_zLabel = nullptr;
};

} // namespace Kvl::UiWidget
