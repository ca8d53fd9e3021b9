#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/dialog/TaskDialog.h>

#include <QList>
#include <QString>

namespace Kvl::UiToolkit {

class AboutBoxPrivate;

// A task dialog that shows a read-only document, headed by the product logo
// and either a version line or a title line. Built once; the caller keeps it
// and runs it modally whenever the user asks for it.
class KVL_UI_TOOLKIT_EXPORT AboutBox : public UiBase::TaskDialog {
    Q_OBJECT

public:
    static const char* const LICENSES_RESOURCE;
    static const char* const LOGO_RESOURCE;
    // Larger documents are not shown: the box is no file viewer.
    static constexpr qint64 MAX_DOCUMENT_BYTES = 4 * 1024 * 1024;

    // The about box: logo, "Product Version: " with the version (no line
    // when it is empty) and the third-party notices.
    AboutBox(const QString& version, QWidget* parent);
    // A help page such as the shortcut keys: the title line above the document.
    AboutBox(const QString& title, const QString& textResource, bool showLogo, QWidget* parent);
    AboutBox(const QString& title, const QString& textResource, EDialogButtons buttons,
             const QList<SIconButton>& customButtons, QWidget* parent);
    ~AboutBox() override;

    // Shows the text in place of the document: a page composed at run time.
    // An HTML page is rendered, anything else stays plain.
    void SetDocument(const QString& text);

    // The version the program was built as, the same text its --version prints.
    static QString ProductVersion();

protected:
    // For subclasses with a derived private part; its title, resource and logo
    // choice are kept, the version is set from the argument.
    AboutBox(const QString& version, AboutBoxPrivate& dd, QWidget* parent);

    // Builds the content; runs once, at the end of construction.
    virtual void InitParams();

    AboutBoxPrivate* d_func();

private:
    void LoadDocument();
};

} // namespace Kvl::UiToolkit
