#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QWidget>

#include <cstdint>
#include <memory>

namespace Ui {
class MeshAnalysisSettings;
}

namespace Kvl::UiToolkit {

class MeshAnalysisCommand;
class MeshView;

// Which defect kinds the next analysis looks for: particles, holes and
// self-intersections. A change goes at once into the command's defect tool.
class KVL_UI_TOOLKIT_EXPORT MeshAnalysisSettings : public QWidget {
    Q_OBJECT

public:
    explicit MeshAnalysisSettings(MeshView* view);
    ~MeshAnalysisSettings() override;

    // Sets the boxes from the tool's skip mask; null forgets the command.
    void setCommand(MeshAnalysisCommand* command);
    // The skip bits of the boxes: 0x14 (never looked for here), plus 0x20, 0x02
    // and 0x08 for unchecked particles, holes and self-intersections.
    uint32_t detectionFlags() const;

public slots:
    void OnBusyModeEntered();
    void OnBusyModeExited();
    void OnSceneReset();

private slots:
    void on_detect_particles_stateChanged(int);
    void on_detect_holes_stateChanged(int);
    void on_detect_intersections_stateChanged(int);

private:
    void applyDetectionSettings();

    std::unique_ptr<Ui::MeshAnalysisSettings> m_form;
    MeshAnalysisCommand* m_command = nullptr;
    MeshView* m_view;
    bool m_loading = false;
};

} // namespace Kvl::UiToolkit
