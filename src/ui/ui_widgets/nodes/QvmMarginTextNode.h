#pragma once

#include <kvl_ui_widgets_export.h>

#include <Mavix/Graphics/IScene.h>
#include <Mavix/Graphics/QvmGroupNode.h>
#include <Mavix/Graphics/QvmText2dNode.h>

#include <string>

namespace Kvl::UiWidget {

// A 2D label on a background, anchored at a 3D point and kept at a fixed size
// on the screen, offset from the anchor by a small margin. The text child
// carries the node's billboard, so it follows the anchor on the screen.
class KVL_UI_WIDGETS_EXPORT QvmMarginTextNode : public Mavix::Graphics::QvmGroupNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmMarginTextNode* createGraphicsNode();
    // Null, and no node made, for a null scene.
    static QvmMarginTextNode* createAndAddGraphicsNode(Mavix::Graphics::IScene* scene,
                                                       Mavix::Graphics::SceneItemType type);
    static int NetObjectCount();
    static void IncreaseNetObjectCount();
    static void DecreaseNetObjectCount();

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;
    void init() override;

    // Moves the anchor only; the node keeps its own transform.
    void setPosition(const Hwx::vec3<float>& anchor);
    // The anchor as given; size and factor are not used: the label keeps its font size.
    void setConstantScreenSize(int pixels, float factor, const Hwx::vec3<float>& anchor);
    // Anchored at the node's position.
    void setConstantScreenSize(int pixels, float factor);
    void setColor(const Hwx::vec4<float>& color) override;
    Hwx::vec4<float> getColor() const;

    virtual void setFontSize(float points);
    virtual float getFontSize() const;
    virtual void setText(const std::wstring& text);
    virtual std::wstring getText() const;
    virtual void setFont(const std::wstring& family);
    virtual std::wstring getFont() const;
    virtual void setBackgroundColor(const Hwx::vec4<float>& color);
    virtual Hwx::vec4<float> getBackgroundColor() const;

    Mavix::Graphics::QvmText2dNode* textNode() const;

protected:
    QvmMarginTextNode();
    ~QvmMarginTextNode() override;

private:
    void anchorAt(const Hwx::vec3<float>& anchor);

    Mavix::Graphics::QvmText2dNode* m_text = nullptr; // a child, which holds its reference
};

} // namespace Kvl::UiWidget
