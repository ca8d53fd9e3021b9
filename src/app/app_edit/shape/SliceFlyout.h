#pragma once

#include <kvl_app_edit_export.h>

#include <QWidget>

#include <memory>

class QAction;

namespace Ui {
class SliceFlyout;
}

namespace Kvl::AppEdit {

// The panel of the slice command: what is cut ("Selection", the faces
// selected when the panel opened, or "Whole model"), "Fill" or "No fill"
// for the cut, the flip button (the command's flip action) and "Transform
// plane", which chooses the axis-aligned manipulator over the free one. Each
// show reports the check box, the fill and the scope choice again, so the
// command follows the panel.
class KVL_APP_EDIT_EXPORT SliceFlyout : public QWidget {
    Q_OBJECT

public:
    explicit SliceFlyout(QAction* flipAction, QWidget* parent = nullptr);
    ~SliceFlyout() override;

    bool fillChosen() const;
    bool axisAligned() const;
    bool selectionChosen() const;
    // "Selection" offered (and chosen) when there is one, else "Whole model" alone.
    void offerSelection(bool available);

signals:
    // The flyout's reset, passed on to whoever follows the panel's values.
    void ResetValues();
    void axisaligned_transform_button_clicked(bool checked);
    void fill_button_clicked(bool checked);
    void nofill_button_clicked(bool checked);
    void selection_button_clicked(bool checked);
    void whole_model_button_clicked(bool checked);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::SliceFlyout> m_form;
};

} // namespace Kvl::AppEdit
