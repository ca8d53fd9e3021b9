#pragma once

#include "kvl_common_res_export.h"

#include <QColor>
#include <QString>
#include <QVector>

#include <memory>

namespace Kvl {
namespace Resource {

class Fonts;
class StylesPrivate;

// What the services read from the configuration at start and hand to the
// style object.
struct StyleSettings {
    // Pixels added to every nominal font size (Fonts::SetFontSizeOffset).
    double fontSizeOffset = 0.0;
};

// The process's one style object: the style sheets, colours and fonts of the
// interface's dark-grey theme with its blue accent. Use it on the GUI thread.
class KVL_COMMON_RES_EXPORT Styles {
public:
    // Created on first use; never null.
    static Styles& Instance();

    // Applies the configured values; the services call it at start. Returns
    // false, leaving the style unchanged, when a value is refused.
    bool Configure(const StyleSettings& settings);

    const Fonts& Font() const;

    // Style sheets. The fonts' sizes are those of the moment of the call.
    // General dialog; its one "%1" is the dialog's object name.
    QString DialogGeneral() const;
    // Tooltip controls and their labels.
    QString DialogToolTip() const;
    // Window buttons of title bars and flyouts, see-through at rest. Two
    // placeholders stay open, filled by two successive QString::arg: the
    // normal image's path, then the hover image's path.
    QString ToolButtonSystem() const;
    QString ToolButtonSystemClose() const;
    // Every tool button of a tool palette.
    QString ToolButtonOnToolPalette() const;
    // Menu-bar item buttons, their drop-down menus and sub-menus.
    QString MenuMain() const;
    // A separator item of a menu bar.
    QString Separator() const;
    // The application title label of the title bar.
    QString AppTitle() const;
    // The cloud sign-in menu bar.
    QString MenuBlueTheme() const;

    // Colours.
    QColor ColorToolPaletteMainBack() const;
    QColor ColorActionPanelGroupBack() const;
    QColor ColorToolPaletteButtonSeparator() const;
    QColor ColorActionPanelBorder() const;
    QColor ColorToolButtonArrow() const;
    QColor Color3DWidgetGray() const;
    QColor Color3DWidgetGrayTransparent() const;
    QColor Color3DWidgetBlue() const;
    QColor Color3DWidgetHighlightBlue() const;
    // The mesh view's backgrounds of the light and the dark theme.
    // The ground of the title and the window buttons, which read on it
    // whatever lies beneath them.
    QColor ColorCaptionBack() const;
    QColor ColorViewBackgroundLight() const;
    QColor ColorViewBackgroundDark() const;
    // Every ground the theme paints where the title bar's captions stand:
    // the frame's and panels' greys and the mesh view's backgrounds.
    QVector<QColor> CaptionBackgrounds() const;
    // A colour text that QColor's constructor accepts.
    QString ColorToolPaletteShadow() const;

    // Parses "rgb(r, g, b)" and "rgba(r, g, b, a)" (leading and trailing blanks
    // allowed; an alpha with "%" is a percentage). Components must be decimal
    // integers within 0..255 after the percentage is applied. Any other text
    // gives opaque black.
    static QColor ColorFromString(const QString& text);

    Styles(const Styles&) = delete;
    Styles& operator=(const Styles&) = delete;

private:
    Styles();
    ~Styles();

    std::unique_ptr<StylesPrivate> d;
};

} // namespace Resource
} // namespace Kvl
