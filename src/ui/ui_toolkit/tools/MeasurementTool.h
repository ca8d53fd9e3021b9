#pragma once

#include "SelectionTool.h"
#include "kvl_ui_toolkit_export.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Objects/Vector3.h>

#include <QColor>

#include <cstdint>
#include <memory>
#include <vector>

class QKeyEvent;
class QMouseEvent;

namespace Mavix::Graphics {
class IPointSelectionTool;
class QvmGraphicsNode;
class QvmLineSegmentNode;
class QvmMeshNode;
class QvmScene;
} // namespace Mavix::Graphics

namespace Kvl::UiToolkit {

// Measures the straight distance between two points clicked on the model's
// surface. Each hit places a thumbtack marker standing on the surface; the
// second joins the two with a thin line and reports the distance in scene
// millimetres, so that a scale set through the model's placement counts. A
// third click starts anew, Escape clears.
class KVL_UI_TOOLKIT_EXPORT MeasurementTool : public SelectionTool {
    Q_OBJECT

public:
    explicit MeasurementTool(MeshView* view);
    ~MeasurementTool() override;

    // Takes both markers and the link away and reports (0, 0.0).
    virtual void ResetTool();

    void activate() override;
    void deactivate() override;
    bool mousePress(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;
    bool keyRelease(QKeyEvent* event) override;

    // The markers' on-screen size in pixels for a view of that size: a
    // hundredth of the mean of width and height, truncated.
    static int MarkerSize(int width, int height);

signals:
    // The markers placed now (1 or 2, 0 after a reset) and, with two, their
    // distance in scene millimetres; 0.0 otherwise.
    void markersAndDistance(int count, qreal distance);

protected:
    // Starts loading a marker at the surface point, standing along the normal.
    void DrawMarker(const Mavix::Objects::Vector3<float>& point, const Mavix::Objects::Vector3<float>& normal);
    void DrawMarkerLink(double width);
    // The distance of the two markers in scene millimetres.
    double GetDistance();

    const std::vector<Mavix::Graphics::QvmGraphicsNode*>& Markers() const { return m_markers; }
    Mavix::Graphics::QvmLineSegmentNode* Link() const { return m_link; }

private:
    struct MarkerRequest;

    // On the main thread, once the loader is done with a marker.
    void placeMarker(Mavix::Graphics::QvmMeshNode* loaded, bool ok, const MarkerRequest& request);
    void releaseMarkers();

    std::vector<Mavix::Graphics::QvmGraphicsNode*> m_markers; // one reference each
    Mavix::Graphics::QvmLineSegmentNode* m_link = nullptr;    // one reference
    QColor m_markerColor;
    QColor m_linkColor;
    double m_linkWidth = 1.5;
    Mavix::Graphics::IPointSelectionTool* m_pickTool = nullptr; // from the tools controller, given back there
    // A marker still loading is dropped when a reset came in between, the view
    // shows another scene by then, or the tool is gone.
    uint64_t m_generation = 0;
    int m_pendingMarkers = 0;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace Kvl::UiToolkit
