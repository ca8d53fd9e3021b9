#pragma once

#include "kvl_ui_base_export.h"

#include <QScopedPointer>
#include <QWidget>

class QWebView;

namespace Kvl {
namespace UiBase {

class InfoPanelPrivate;

// A bold title over a web view showing help or information content: a web
// address, a local HTML file, a page among the program's resources, or HTML
// text. The view shows only what it is given: plug-ins and scripts are off,
// local content reaches neither remote nor file addresses, and links inside
// the content are not followed.
class KVL_UI_BASE_EXPORT InfoPanel : public QWidget {
    Q_OBJECT

public:
    // Tallest content view; taller content scrolls.
    static constexpr int MAX_CONTENT_HEIGHT = 300;

    explicit InfoPanel(QWidget* parent = nullptr);
    ~InfoPanel() override;

    // contents: "http://..." or "https://..." is loaded as an address,
    // "qrc://..." as a resource page, text ending in "htm" or "html" as a local
    // file, and anything else is HTML text.
    void SetContents(const QString& title, const QString& contents);
    // Fixes the width of the panel and of its content view.
    void SetWidth(int width);
    // Fixes the content view's height, at most MAX_CONTENT_HEIGHT; 0 (or a
    // negative value) takes the height of the loaded content, which is never
    // below the view's current height, or MAX_CONTENT_HEIGHT when nothing has
    // been laid out yet.
    void SetContentHeight(int height);

    QWebView& WebView();

protected:
    InfoPanel(InfoPanelPrivate& d, QWidget* parent);

    void Initialize();

    QScopedPointer<InfoPanelPrivate> d_ptr;

private:
    Q_DECLARE_PRIVATE(InfoPanel)
    Q_DISABLE_COPY(InfoPanel)

    int AutoContentHeight() const;
};

} // namespace UiBase
} // namespace Kvl
