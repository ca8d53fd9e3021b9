#pragma once

#include <Mavix/Graphics/QvmGraphicsNode.h>

#include <QString>

namespace Mavix::Graphics {

// Text in the world: one world unit high x the scale, centred on the
// position in the local XY plane. The text is rasterised with QPainter into
// the geometry's RGBA image in the node's colour, so the render node itself is
// white. Needs a QGuiApplication for its fonts.
class MVX_GRAPHICS_OBJECTS_EXPORT QvmTextNode : public QvmGraphicsNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmTextNode* createGraphicsNode();
    static QvmTextNode* createAndAddGraphicsNode(QvmScene* scene, SceneItemType type);

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;

    void setText(const QString& text);
    QString getText() const;
    void setFont(const QString& family);
    QString getFont() const;

protected:
    QvmTextNode();
    ~QvmTextNode() override;
    void buildGeometry() override;
    void applyColor(const Hwx::vec4<float>& color) override;

private:
    QString m_text;
    QString m_font;
};

} // namespace Mavix::Graphics
