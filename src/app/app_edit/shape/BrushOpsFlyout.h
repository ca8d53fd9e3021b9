#pragma once

#include <kvl_app_edit_export.h>

#include <QWidget>

#include <memory>

namespace Ui {
class BrushOpsFlyout;
}

namespace Mavix::Graphics {
class IBrushOperationTool;
}

namespace Kvl::AppEdit {

// The panel of the surface tools: the "Sculpt" page (size, strength, tip,
// pull or push) and the "Smooth" page (size, strength), and "Discard" and
// "Commit" for the pending strokes, enabled once a stroke has ended. Every
// control speaks to the sculpt tool the command hands it; without one the
// controls change nothing.
class KVL_APP_EDIT_EXPORT BrushOpsFlyout : public QWidget {
    Q_OBJECT

public:
    explicit BrushOpsFlyout(QWidget* parent = nullptr);
    ~BrushOpsFlyout() override;

    void setTool(Mavix::Graphics::IBrushOperationTool* tool);
    Mavix::Graphics::IBrushOperationTool* tool() const { return m_tool; }
    void enableStrokeButtons(bool enable);
    // The brush size a slider value gives, and the strength of a page's slider.
    static float BrushSizeOf(int value);
    static float StrengthOf(int value, int maximum, bool sculptPage);
    // The value of a page's strength slider that gives the tool's strength
    // back (the nearest; StrengthOf inverted); 0 when none does.
    static int SliderValueOf(float strength, int maximum, bool sculptPage);

public slots:
    void on_cancel_button_clicked();
    void on_apply_button_clicked();
    void OnStampChanged(int index);
    void on_tabWidget_currentChanged(int index);
    void on_strengthslider_smooth_valueChanged(int value);
    void on_strengthslider_sculpt_valueChanged(int value);
    void on_brushsize_slider_smooth_valueChanged(int value);
    void on_brushsize_slider_sculpt_valueChanged(int value);
    void OnDirectionComboboxCurrentIndexChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void sendStrength();
    void sendSettings();
    std::unique_ptr<Ui::BrushOpsFlyout> m_form;
    Mavix::Graphics::IBrushOperationTool* m_tool = nullptr;
    bool m_shown = false;
};

} // namespace Kvl::AppEdit
