#pragma once

#include <app_create/jobs/CreateModelFlyout.h>

namespace Ui {
class LocalCreateModelFlyout;
}

namespace Kvl::AppCreate {

struct LocalReconstructProject;

// The model-creation flyout of local reconstruction: besides name and
// quality, smart crop, smart texture, whether textures are made, and for
// Ultra the geometry of the refinement (surface and resolution).
class KVL_APP_CREATE_EXPORT LocalCreateModelFlyout : public CreateModelFlyout {
    Q_OBJECT

public:
    // The engine's smoothing and subdivision levels.
    static constexpr int kStandardSurface = 10;
    static constexpr int kStandardResolution = 12;
    static constexpr int kSmoothSurface = 8;
    static constexpr int kDetailedSurface = 5;
    static constexpr int kCoarseResolution = 10;
    static constexpr int kFineResolution = 8;

    LocalCreateModelFlyout(MainState* state, QWidget* parent);
    ~LocalCreateModelFlyout() override;

    // The model's order: the chosen name (spaces removed), quality, crop and
    // smart texture, and in its local part the geometry and the textures;
    // the local part's photos and folder stay as the caller set them.
    void GetCreationParameters(Kvl::Services::MeshCreationTask::CreationParameters& parameters) const override;
    // The same choices in the engine's record of a run; its photos and
    // package size stay as the caller set them, its output folder and
    // reference photo folder are emptied.
    void GetProject(LocalReconstructProject& project) const;
    bool IsAdvancedShown() const;

public slots:
    void on_start_button_clicked();
    void on_advanced_button_clicked();

protected:
    void OnQualityChanged(bool ultra) override;

private:
    void ShowAdvanced(bool shown);

    Ui::LocalCreateModelFlyout* m_ui;
};

} // namespace Kvl::AppCreate
