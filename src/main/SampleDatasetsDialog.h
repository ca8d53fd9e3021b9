#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

namespace Kvl::UiToolkit {

// Nine sample projects as thumbnail buttons; a click opens the address the
// configuration file holds for that sample. An address that is not
// configured, or not an https address with a host, does nothing.
class SampleDatasetsDialog : public QWidget {
    Q_OBJECT

public:
    static constexpr int SAMPLE_COUNT = 9;

    explicit SampleDatasetsDialog(QWidget* parent);
    ~SampleDatasetsDialog() override;

    // "nubeosampleproject<number>", number 1 to 9.
    static QString SampleKey(int number);
    QPushButton* ThumbnailButton(int number) const;

    // True when the configured address was handed to the browser.
    static bool OpenSampleProject(const QString& key);

public slots:
    void on_thumbnail_button_1_clicked();
    void on_thumbnail_button_2_clicked();
    void on_thumbnail_button_3_clicked();
    void on_thumbnail_button_4_clicked();
    void on_thumbnail_button_5_clicked();
    void on_thumbnail_button_6_clicked();
    void on_thumbnail_button_7_clicked();
    void on_thumbnail_button_8_clicked();
    void on_thumbnail_button_9_clicked();

private:
    void BuildForm();

    QPushButton* m_buttons[SAMPLE_COUNT] = {};
};

} // namespace Kvl::UiToolkit
