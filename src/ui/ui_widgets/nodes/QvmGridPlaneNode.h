#pragma once

#include <kvl_ui_widgets_export.h>

#include <Mavix/Graphics/IScene.h>
#include <Mavix/Graphics/QvmGroupNode.h>

namespace Kvl::UiWidget {

// A square grid of 2n + 1 line segments each way, s apart, over the centre
// +- n s along both axes, plus two long centre lines. The children are rebuilt
// on every configureGrid; the colour survives the rebuild.
class KVL_UI_WIDGETS_EXPORT QvmGridPlaneNode : public Mavix::Graphics::QvmGroupNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    static QvmGridPlaneNode* createGraphicsNode();
    // Null, and no node made, for a null scene.
    static QvmGridPlaneNode* createAndAddGraphicsNode(Mavix::Graphics::IScene* scene,
                                                      Mavix::Graphics::SceneItemType type);
    static int NetObjectCount();
    static void IncreaseNetObjectCount();
    static void DecreaseNetObjectCount();

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;
    void init() override;
    Hwx::vec3<float> getUntransformedPosition() const override;

    // Stores the values as given (the axes unnormalised) and rebuilds the grid.
    virtual void configureGrid(const Hwx::vec3<float>& centre, const Hwx::vec3<float>& xAxis,
                               const Hwx::vec3<float>& yAxis, float spacing, unsigned int halfCount);

protected:
    QvmGridPlaneNode();
    ~QvmGridPlaneNode() override;
    virtual void generateGrid();

private:
    // The lines along `along` (unit), stepped along `across` (unit), then the long centre line.
    void addLineFamily(const Hwx::vec3<float>& along, const Hwx::vec3<float>& across, float storedAlongLength,
                       bool descending);

    Hwx::vec3<float> m_centre;
    Hwx::vec3<float> m_xAxis{1.0f, 0.0f, 0.0f};
    Hwx::vec3<float> m_yAxis{0.0f, 1.0f, 0.0f};
    unsigned int m_halfCount = 0;
    float m_spacing = 0.0f;
};

} // namespace Kvl::UiWidget
