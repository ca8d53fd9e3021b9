#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QWidget>

#include <memory>

namespace Ui {
class MeasureFlyout;
}

namespace Kvl::UiBase {
class BaseView;
}

namespace Kvl::UiToolkit {

class MeasureDistanceCommand;

// The measured distance in a unit the user picks; the model's own unit is
// picked when the flyout opens.
class KVL_UI_TOOLKIT_EXPORT MeasureFlyout : public QWidget {
    Q_OBJECT

public:
    MeasureFlyout(MeasureDistanceCommand* command, Kvl::UiBase::BaseView* view);
    ~MeasureFlyout() override;

    qreal distance() const { return m_distance; } // millimetres
    QString shownText() const;

public slots:
    // The distance in the model's coordinates (millimetres); the count is not used.
    void onReadyWithDistance(int markers, qreal distance);
    void onMeasurementUnitsChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showDistance();

    std::unique_ptr<Ui::MeasureFlyout> m_form;
    MeasureDistanceCommand* m_command;
    Kvl::UiBase::BaseView* m_view;
    qreal m_distance = 0;
};

} // namespace Kvl::UiToolkit
