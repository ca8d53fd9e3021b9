#pragma once

#include <Mavix/Graphics/QvmGraphicsNode.h>

namespace Mavix::Graphics {

// A screen-space grid for the orthographic view, centred at the position's
// pixel x and y, at its depth. The view shows `extents` mm across its width in
// pixels, so lines are drawn every `dimensions` mm x width / extents pixels;
// every tenth line, counted from the centre, is darker.
class MVX_GRAPHICS_OBJECTS_EXPORT QvmGridNode : public QvmGraphicsNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmGridNode* createGraphicsNode();
    static QvmGridNode* createAndAddGraphicsNode(QvmScene* scene, SceneItemType type);

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;

    void setExtents(double visibleWidthMm); // positive and finite, else ignored
    void setDimensions(double cellMm);      // positive and finite, else ignored
    void showGrid(bool show);
    void setViewSize(int widthPixels, int heightPixels); // 1280 x 1024 until set
    double getExtents() const;
    double getDimensions() const;
    bool isGridShown() const;

protected:
    QvmGridNode();
    ~QvmGridNode() override;
    void buildGeometry() override;
    void applyColor(const Hwx::vec4<float>& color) override;
    void onFrameChanged() override;

private:
    double m_extents = 100.0;
    double m_dimensions = 1.0;
    bool m_shown = true;
    int m_viewWidth = 1280;
    int m_viewHeight = 1024;
};

} // namespace Mavix::Graphics
