#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Ostrel/Veridane/Common/UnitType.h>

#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace Ui {
class MeshInfoPanel;
}

namespace Kvl::UiToolkit {

class MeshView;

// The figures of the view's main model: vertex and face counts at once; the
// surface area, the volume and the size (bounding box lengths) in the model's
// unit from a worker, written on the main thread while the panel and the same
// model are still there. The volume is only meaningful for a closed mesh and
// says so otherwise.
class KVL_UI_TOOLKIT_EXPORT MeshInfoPanel : public QWidget {
    Q_OBJECT

public:
    MeshInfoPanel(MeshView* view, QWidget* parent = nullptr);
    ~MeshInfoPanel() override;

    virtual void ShowPanelTitle(bool show);
    virtual bool IsPanelTitleShown() const;
    virtual QLabel& VertexCountEdit() const;
    virtual QLabel& TriangleCountEdit() const;
    virtual QLabel& VolumeEdit() const;
    virtual void ShowSurfaceArea(bool show);
    virtual bool IsSurfaceAreaShown() const;
    virtual QLabel& SurfaceAreaEdit() const;
    virtual QLabel& BoundsEdit() const;
    virtual QVBoxLayout& MainLayout() const;
    virtual void ShowVertices(bool show);

    // Decimals of a volume in a unit: none for millimetres and micrometres.
    static int VolumeDecimals(Ostrel::Veridane::Common::UnitType unit);

public slots:
    // Areas and lengths in `unit`; the volume always in the model's own unit.
    virtual void Update(Ostrel::Veridane::Common::UnitType unit);
    virtual void Update();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<Ui::MeshInfoPanel> m_form;
    MeshView* m_view;
    bool m_surfaceAreaShown = false;
};

} // namespace Kvl::UiToolkit
