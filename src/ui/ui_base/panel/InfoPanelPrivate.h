#pragma once

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class QWebView;
class QWidget;

namespace Kvl {
namespace UiBase {

class InfoPanelPrivate {
public:
    virtual ~InfoPanelPrivate() = default;

    void SetupUi(QWidget* panel);

    // The form, owned by the panel through Qt parenthood.
    QGridLayout* gridLayout = nullptr;
    QLabel* titleLabel = nullptr;
    QSpacerItem* titleSpacer = nullptr;
    QWebView* webView = nullptr;
    QFrame* moreFrame = nullptr;
    QVBoxLayout* moreLayout = nullptr;
    QPushButton* moreButton = nullptr;
    // Lets a height of 0 take the content's own height.
    bool autoHeight = true;
};

} // namespace UiBase
} // namespace Kvl
