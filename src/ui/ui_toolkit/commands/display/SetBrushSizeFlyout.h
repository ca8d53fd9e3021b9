#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QWidget>

#include <memory>

namespace Ui {
class SetBrushSizeFlyout;
}

namespace Kvl::UiToolkit {

class SetBrushSizeCommand;

// A slider with a step button on either side over the brush sizes of a
// range: position p of the span (maximum - minimum, rounded) stands for the
// size minimum + p x (maximum - minimum) / span, and a size for the nearest
// position, so a whole size within the range goes to the slider and back
// unchanged. Moving the slider sets the command's brush size; hiding the form
// asks to close the flyout.
class KVL_UI_TOOLKIT_EXPORT SetBrushSizeFlyout : public QWidget {
    Q_OBJECT

public:
    // The command is not owned.
    explicit SetBrushSizeFlyout(SetBrushSizeCommand* command);
    ~SetBrushSizeFlyout() override;

    // The command whose tool the slider sets; not owned.
    void setCommand(SetBrushSizeCommand* command);

    int sliderPosition() const;
    int sliderMinimum() const;
    int sliderMaximum() const;
    // The slider position that stands for the size, and the size a position stands for.
    int positionOf(qreal size) const;
    qreal sizeAt(int position) const;

signals:
    void CloseFlyout();

public slots:
    // The new range and size; a range of no width leaves one position.
    void onSetBrushSize(qreal value, qreal minimum, qreal maximum);
    // Follows a size set elsewhere without applying it.
    void onBrushSizeChanged(qreal size);
    void onSizeSliderValueChanged(int unused);

private slots:
    void on_reduce_button_clicked();
    void on_increase_button_clicked();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<Ui::SetBrushSizeFlyout> m_form;
    SetBrushSizeCommand* m_command;
    qreal m_minimum = 0.0;
    qreal m_maximum = 0.0;
    qreal m_size = 0.0;
    int m_positions;
};

} // namespace Kvl::UiToolkit
