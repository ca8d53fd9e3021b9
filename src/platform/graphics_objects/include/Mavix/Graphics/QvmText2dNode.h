#pragma once

#include <Mavix/Graphics/QvmGraphicsNode.h>

#include <QString>

namespace Mavix::Graphics {

// Text on the screen: its top-left corner at the position's pixel x and y,
// at the position's depth, on a rectangle of the background colour (render
// node 0; none while the background is fully transparent). Render node 1 is the
// text image in the node's colour.
class MVX_GRAPHICS_OBJECTS_EXPORT QvmText2dNode : public QvmGraphicsNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmText2dNode* createGraphicsNode();
    static QvmText2dNode* createAndAddGraphicsNode(QvmScene* scene, SceneItemType type);

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;

    void setText(const QString& text);
    QString getText() const;
    void setFont(const QString& family);
    QString getFont() const;
    void setFontSize(int points); // 1 ... 512; others are ignored
    int getFontSize() const;
    void setBackgroundColor(const Hwx::vec4<float>& color);
    Hwx::vec4<float> getBackgroundColor() const;

protected:
    QvmText2dNode();
    ~QvmText2dNode() override;
    void buildGeometry() override;
    void applyColor(const Hwx::vec4<float>& color) override;
    void onFrameChanged() override;

private:
    QString m_text;
    QString m_font;
    int m_fontSize = 10;
    Hwx::vec4<float> m_background{0, 0, 0, 0};
};

} // namespace Mavix::Graphics
