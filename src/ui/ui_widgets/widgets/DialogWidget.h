#pragma once

#include <ui_widgets/widget3d/IWidget3D.h>

#include <QDialog>
#include <QPointer>

namespace Kvl::UiWidget {

// A sphere handle that can be dragged and, on a left double click, opens its
// dialog of named fields at the mouse. The widget owns the attached dialog.
class KVL_UI_WIDGETS_EXPORT DialogWidget : public IWidget3D {
    Q_OBJECT
public:
    static DialogWidget* createWidget3D(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    ~DialogWidget() override;

    bool mouseEnter(const Widget3DMouseEvent& event) override;
    bool mouseLeave(const Widget3DMouseEvent& event) override;
    bool mouseDown(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseMove(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseUp(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseDoubleClick(const Widget3DMouseEvent& event) override;

    // Takes ownership; the previous dialog is deleted.
    virtual void attachDialog(QDialog* dialog);
    virtual QDialog* getDialog() const;
    // Puts the field into the attached form, which is made (replacing any other dialog) when missing.
    virtual void setField(const QString& name, const QString& value);
    // The field as the form holds it now; empty without a form.
    virtual QString getField(const QString& name) const;

signals:
    void widgetFieldChanged(QString name, QString value);
    void widgetDialogOpened();

protected:
    DialogWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;

private:
    QPointer<QDialog> m_dialog;
};

} // namespace Kvl::UiWidget
