#pragma once

#include <kvl_ui_widgets_export.h>

#include <QDialog>
#include <QMap>
#include <QString>

class QFormLayout;
class QLineEdit;

namespace Kvl::UiWidget {

// A form of labelled line edits, one row per label, read and written by label.
class KVL_UI_WIDGETS_EXPORT WidgetDialog : public QDialog {
public:
    WidgetDialog();
    ~WidgetDialog() override;

    // Modeless show, or hide.
    virtual void showVisualDialog(bool show);
    // Modal until closed, or hide.
    virtual void showInteractiveDialog(bool show);
    // The label's row shows the value; the first value of a label adds its row.
    virtual void setLabeledField(const QString& label, const QString& value);
    // What the label's line edit holds now, the user's edits included; empty for a label never set.
    virtual QString getLabeledField(const QString& label) const;

private:
    QFormLayout* m_form = nullptr;      // the dialog's layout, made on first use
    QMap<QString, QLineEdit*> m_fields; // children of the dialog
};

} // namespace Kvl::UiWidget
