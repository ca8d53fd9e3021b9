/*
 * Keeps the theme's colours as text and turns them into Qt style sheets and QColor values. A sheet
 * request runs a template through StylesPrivate::Expand, which fills in the colours and the font
 * settings held at that moment; a colour request parses the same constants with ColorFromString,
 * so sheets and painted items agree. One shared Styles instance owns the Fonts object that
 * Configure adjusts. Sheets are returned as plain strings, so text fetched before a Configure call
 * keeps its old font sizes and has to be fetched again.
 */
#include "Styles.h"

#include "Fonts.h"

#include <QLatin1String>
#include <QStringList>
#include <QVector>

#include <utility>

namespace Kvl {
namespace Resource {

namespace {

// The theme: dark greys from the bars (darkest) to the panels inside them,
// light-grey text, and one blue accent for hover, selection and the 3D widgets.
constexpr char ColorTextWindowBack[] = "rgb(43, 43, 46)";
// Besides the panels, this is the ground of dialogs, drop-down menus and menu-bar items through
// "@panelBack@", and one of the caption backgrounds.
constexpr char ColorTextToolPaletteMainBack[] = "rgb(58, 58, 62)";
constexpr char ColorTextActionPanelGroupBack[] = "rgb(72, 72, 76)";
constexpr char ColorTextToolPaletteButtonSeparator[] = "rgb(96, 96, 100)";
constexpr char ColorTextActionPanelBorder[] = "rgb(160, 160, 160)";
// Not available as a sheet token; it is reached through ColorToolButtonArrow().
constexpr char ColorTextToolButtonArrow[] = "rgb(204, 204, 204)";
// Opaque, unlike the tint below, so it suits controls whose ground is known to be dark.
constexpr char ColorTextHover[] = "rgb(86, 86, 92)";
// A see-through grey that marks a hovered control on dark and light grounds.
constexpr char ColorTextHoverTint[] = "rgba(128, 128, 128, 72)";
constexpr char ColorTextText[] = "rgb(228, 228, 228)";
constexpr char ColorTextTextMuted[] = "rgb(140, 140, 140)";
constexpr char ColorTextTextOnAccent[] = "rgb(255, 255, 255)";
// Same colour as AccentComponents below, which repeats the numbers without "rgb()" so that an
// alpha can be added; change both together.
constexpr char ColorTextAccent[] = "rgb(102, 174, 195)";
constexpr char ColorTextAccentLight[] = "rgb(128, 192, 211)";
// The accent deep enough for white text to read on it (contrast above 4.5).
constexpr char ColorTextAccentDeep[] = "rgb(40, 110, 130)";
// The mesh view's backgrounds: the light theme and the dark one. The title
// bar's captions stand on them as well as on the frame's greys.
constexpr char ColorTextViewBackLight[] = "rgb(255, 255, 255)";
constexpr char ColorTextViewBackDark[] = "rgb(51, 51, 51)";
constexpr char ColorTextCloseHover[] = "rgb(196, 52, 52)";
constexpr char ColorTextClosePressed[] = "rgb(160, 40, 40)";
// The accent's components, shared by the translucent accent colours.
constexpr char AccentComponents[] = "102,174,195";
constexpr char ColorText3DWidgetGray[] = "rgb(170, 170, 170)";
// The percentage is resolved by ReadAlphaComponent: 60% becomes alpha 153.
constexpr char ColorText3DWidgetGrayTransparent[] = "rgba(220, 220, 220, 60%)";
// Also fills "@accentDark@", so a change here reaches pressed buttons, text selections in dialogs
// and the main menu's highlight as well as the 3D widgets.
constexpr char ColorText3DWidgetHighlightBlue[] = "rgb(81, 138, 155)";
// 60 % black, in the "#AARRGGBB" form that QColor reads.
constexpr char ColorTextToolPaletteShadow[] = "#99000000";

// Joins the shared components with a 60% alpha, giving "rgba(102,174,195,60%)", a form that
// ColorFromString accepts.
QString Color3DWidgetBlueText()
{
    return QStringLiteral("rgba(") + QLatin1String(AccentComponents) + QStringLiteral(",60%)");
}

// Style-sheet templates name colours and font settings by "@token@"; the
// tokens are filled when a sheet is asked for, so that sheets follow the
// configured font sizes. Qt's own "%N" placeholders stay for the callers.

constexpr char DialogGeneralSheet[] = R"qss(
#%1 {
    background-color: @panelBack@;
    border: 1px solid @border@;
}
QLabel {
    color: @text@;
    background-color: transparent;
    font-family: @family@;
    font-size: @size12@;
}
QPushButton {
    color: @text@;
    background-color: @groupBack@;
    border: 1px solid @separator@;
    border-radius: 2px;
    padding: 4px 16px;
    min-width: 60px;
    font-family: @family@;
    font-size: @size12@;
}
QPushButton:hover {
    background-color: @hover@;
}
QPushButton:pressed {
    color: @textOnAccent@;
    background-color: @accentDark@;
}
QPushButton:default {
    border: 1px solid @accent@;
}
QPushButton:disabled {
    color: @textMuted@;
}
QLineEdit, QTextEdit, QPlainTextEdit {
    color: @text@;
    background-color: @windowBack@;
    border: 1px solid @separator@;
    selection-background-color: @accentDark@;
    font-family: @family@;
    font-size: @size12@;
}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus {
    border: 1px solid @accent@;
}
QCheckBox, QRadioButton {
    color: @text@;
    background-color: transparent;
    font-family: @family@;
    font-size: @size12@;
}
)qss";

// The QWidget rule matches labels too, as QLabel is a QWidget; the QLabel rule after it has equal
// weight and wins, leaving labels transparent over the tip's ground.
constexpr char DialogToolTipSheet[] = R"qss(
QWidget {
    color: @text@;
    background-color: @groupBack@;
    font-family: @family@;
    font-size: @size12@;
}
QLabel {
    background-color: transparent;
    padding: 0px;
}
)qss";

// The window buttons sit on dark title bars and on light panels (flyouts)
// alike: at rest they show only their picture, and hovering tints whatever
// lies behind them.
constexpr char ToolButtonSystemSheet[] = R"qss(
QToolButton {
    border: 1px solid transparent;
    background-color: transparent;
    background-image: url(%1);
    background-position: center;
    background-repeat: no-repeat;
}
QToolButton:hover {
    border: 1px solid @hoverTint@;
    background-color: @hoverTint@;
    background-image: url(%2);
}
QToolButton:pressed {
    background-color: @accentDark@;
}
)qss";

// The pressed rule changes only the colour, so the picture set by the hover rule stays while the
// pointer is on the button. It has to follow the hover rule: both match then, and of two equally
// specific rules the later one wins.
constexpr char ToolButtonSystemCloseSheet[] = R"qss(
QToolButton {
    border: none;
    background-color: transparent;
    background-image: url(%1);
    background-position: center;
    background-repeat: no-repeat;
}
QToolButton:hover {
    background-color: @closeHover@;
    background-image: url(%2);
}
QToolButton:pressed {
    background-color: @closePressed@;
}
)qss";

// Checked shares the pressed look and comes after hover, so a checked button keeps its accent
// ground while the pointer is over it. The empty menu indicator hides the arrow Qt would draw on a
// button with a menu.
constexpr char ToolButtonOnToolPaletteSheet[] = R"qss(
QToolButton {
    color: @text@;
    background-color: transparent;
    border: none;
    border-radius: 2px;
    padding: 2px;
    font-family: @family@;
    font-size: @size12@;
}
QToolButton:hover {
    background-color: @hover@;
}
QToolButton:pressed, QToolButton:checked {
    color: @textOnAccent@;
    background-color: @accentDark@;
}
QToolButton:disabled {
    color: @textMuted@;
}
QToolButton::menu-indicator {
    image: none;
}
)qss";

// Drop-down menus and sub-menus of both menu bars; "@menuSelected@" is the
// bar's own highlight.
constexpr char DropDownMenuSheet[] = R"qss(
QMenu {
    color: @text@;
    background-color: @panelBack@;
    border: 1px solid @separator@;
    padding: 4px 0px;
    font-family: @family@;
    font-size: @size12@;
}
QMenu::item {
    background-color: transparent;
    padding: 5px 24px 5px 20px;
}
QMenu::item:selected {
    color: @textOnAccent@;
    background-color: @menuSelected@;
}
QMenu::item:disabled {
    color: @textMuted@;
}
QMenu::separator {
    height: 1px;
    background-color: @separator@;
    margin: 4px 8px;
}
)qss";

// Menu-bar items lie over the pages, light or dark: each brings its own
// ground so that its caption reads on both.
constexpr char MenuMainSheet[] = R"qss(
QToolButton {
    color: @text@;
    background-color: @panelBack@;
    border: none;
    padding: 2px 10px;
    font-family: @family@;
    font-size: @size12@;
}
QToolButton:hover, QToolButton:checked {
    background-color: @hover@;
}
QToolButton:pressed {
    color: @textOnAccent@;
    background-color: @accentDark@;
}
QToolButton:disabled {
    color: @textMuted@;
}
QToolButton::menu-indicator {
    image: none;
}
)qss";

// Hovering lightens the ground and pressing returns it to the resting colour; with the two rules
// swapped, a press under the pointer would show no change.
constexpr char MenuBlueThemeSheet[] = R"qss(
QToolButton {
    color: @textOnAccent@;
    background-color: @accentDeep@;
    border: none;
    border-radius: 2px;
    padding: 2px 12px;
    font-family: @family@;
    font-size: @size12@;
}
QToolButton:hover {
    background-color: @accentDark@;
}
QToolButton:pressed {
    background-color: @accentDeep@;
}
QToolButton:disabled {
    color: @textMuted@;
    background-color: @groupBack@;
}
QToolButton::menu-indicator {
    image: none;
}
)qss";

// Draws a vertical line out of a tool button: everything is transparent except the left border,
// and the 6px margins keep the line short of the bar's top and bottom edges.
constexpr char SeparatorSheet[] = R"qss(
QToolButton {
    color: transparent;
    background-color: transparent;
    border: none;
    border-left: 1px solid @separator@;
    margin: 6px 0px;
    padding: 0px;
}
)qss";

// The title lies over the pages, the editor's white as well as the dark
// greys: it brings its own dark ground.
constexpr char AppTitleSheet[] = R"qss(
QLabel {
    color: @text@;
    background-color: @windowBack@;
    border-radius: 3px;
    padding: 0px 10px;
    font-family: @family@;
    font-size: @size14@;
}
)qss";

// Both ends are included, the range QColor takes for integer components.
bool IsColorComponent(int value)
{
    return value >= 0 && value <= 255;
}

// A decimal integer, blanks around it allowed, within 0..255.
bool ReadColorComponent(const QString& part, int& value)
{
    bool ok = false;
    // Text that is not a whole number, such as "0.5" or a blank, leaves ok false and value 0, so
    // value counts only when the function returns true.
    value = part.trimmed().toInt(&ok, 10);
    return ok && IsColorComponent(value);
}

// As a colour component, or, when it holds "%", a percentage of 255 in
// integer arithmetic (60% gives 153).
bool ReadAlphaComponent(const QString& part, int& value)
{
    // Without a percent sign the alpha is on the 0..255 scale, not the 0..1 scale of CSS: "72"
    // means 72 of 255, and "0.5" is rejected.
    if (!part.contains(QLatin1Char('%'))) {
        return ReadColorComponent(part, value);
    }
    bool ok = false;
    // Works on a copy because remove() edits the string in place and part is const.
    const int percent = QString(part).remove(QLatin1Char('%')).trimmed().toInt(&ok, 10);
    if (!ok || percent < 0 || percent > 100) {
        return false;
    }
    // Multiplying before dividing keeps the precision: 60 * 255 / 100 is 153, while 60 / 100 would
    // already be 0. The remainder is dropped, so 50% gives 127.
    value = percent * 255 / 100;
    return true;
}

} // namespace

// The state behind Styles: the font settings, and the template filling that depends on them.
class StylesPrivate {
public:
    QString Expand(const char* sheet) const;
    // Builds one sheet from a button template and a menu template, with menuSelectedColor as the
    // highlight of the selected menu entry.
    QString Expand(const char* sheet, const char* menuSheet, const char* menuSelectedColor) const;

    // Changed through Styles::Configure and read on each Expand call.
    Fonts fonts;
};

QString StylesPrivate::Expand(const char* sheet) const
{
    // The table is rebuilt on each call because its last three entries come from fonts and may
    // change between calls. The closing "@" belongs to the token: it keeps "@accent@" from
    // matching inside "@accentDeep@", so the order of entries does not matter. A token without an
    // entry here stays in the sheet as it is.
    const std::pair<const char*, QString> tokens[] = {
        {"@windowBack@", QLatin1String(ColorTextWindowBack)},
        {"@panelBack@", QLatin1String(ColorTextToolPaletteMainBack)},
        {"@groupBack@", QLatin1String(ColorTextActionPanelGroupBack)},
        {"@separator@", QLatin1String(ColorTextToolPaletteButtonSeparator)},
        {"@border@", QLatin1String(ColorTextActionPanelBorder)},
        {"@hover@", QLatin1String(ColorTextHover)},
        {"@hoverTint@", QLatin1String(ColorTextHoverTint)},
        {"@text@", QLatin1String(ColorTextText)},
        {"@textMuted@", QLatin1String(ColorTextTextMuted)},
        {"@textOnAccent@", QLatin1String(ColorTextTextOnAccent)},
        {"@accent@", QLatin1String(ColorTextAccent)},
        {"@accentLight@", QLatin1String(ColorTextAccentLight)},
        {"@accentDeep@", QLatin1String(ColorTextAccentDeep)},
        {"@accentDark@", QLatin1String(ColorText3DWidgetHighlightBlue)},
        {"@closeHover@", QLatin1String(ColorTextCloseHover)},
        {"@closePressed@", QLatin1String(ColorTextClosePressed)},
        {"@family@", fonts.MainFontFamilyInStyle()},
        {"@size12@", fonts.FontPixelSize12Text(true, QString())},
        {"@size14@", fonts.FontPixelSize14Text(true, QString())},
    };
    // Trimming drops the line breaks that the raw string literals have at both ends.
    QString result = QString::fromLatin1(sheet).trimmed();
    for (const auto& [token, value] : tokens) {
        result.replace(QLatin1String(token), value);
    }
    return result;
}

QString StylesPrivate::Expand(const char* sheet, const char* menuSheet, const char* menuSelectedColor) const
{
    // "@menuSelected@" has no entry in the token table, so it survives this call and is filled on
    // the next line with the colour of the bar in question.
    QString menu = Expand(menuSheet);
    menu.replace(QLatin1String("@menuSelected@"), QLatin1String(menuSelectedColor));
    // Joining both parts lets a button and the menu it opens be styled by one sheet; the line
    // break replaces the one lost in trimming.
    return Expand(sheet) + QLatin1Char('\n') + menu;
}

Styles& Styles::Instance()
{
    // Created on the first call and shared by all callers; C++ guarantees that this initialisation
    // happens once, even with several threads.
    static Styles instance;
    return instance;
}

Styles::Styles() : d(std::make_unique<StylesPrivate>()) {}

// Defined here, where StylesPrivate is a complete type, since the owning pointer needs that to
// delete it.
Styles::~Styles() = default;

// Passes the offset to the fonts and returns their verdict. Widgets already styled are not
// touched; they follow only when given a newly requested sheet.
bool Styles::Configure(const StyleSettings& settings)
{
    return d->fonts.SetFontSizeOffset(settings.fontSizeOffset);
}

// Refers to the live object, so a reference kept by the caller also shows later Configure calls.
const Fonts& Styles::Font() const
{
    return d->fonts;
}

// "%1" remains in the result for the caller to fill with the dialog's object name; through it the
// border and ground apply to that widget and not to each child.
QString Styles::DialogGeneral() const
{
    return d->Expand(DialogGeneralSheet);
}

QString Styles::DialogToolTip() const
{
    return d->Expand(DialogToolTipSheet);
}

// The caller fills "%1" with the picture shown at rest and "%2" with the one shown on hover;
// ToolButtonSystemClose() uses the same two places.
QString Styles::ToolButtonSystem() const
{
    return d->Expand(ToolButtonSystemSheet);
}

QString Styles::ToolButtonSystemClose() const
{
    return d->Expand(ToolButtonSystemCloseSheet);
}

QString Styles::ToolButtonOnToolPalette() const
{
    return d->Expand(ToolButtonOnToolPaletteSheet);
}

// The menu highlight is the same blue as the pressed state of the bar's buttons.
QString Styles::MenuMain() const
{
    return d->Expand(MenuMainSheet, DropDownMenuSheet, ColorText3DWidgetHighlightBlue);
}

QString Styles::Separator() const
{
    return d->Expand(SeparatorSheet);
}

QString Styles::AppTitle() const
{
    return d->Expand(AppTitleSheet);
}

// Shares the drop-down template with MenuMain() but highlights entries in the lighter accent.
QString Styles::MenuBlueTheme() const
{
    return d->Expand(MenuBlueThemeSheet, DropDownMenuSheet, ColorTextAccent);
}

QColor Styles::ColorToolPaletteMainBack() const
{
    return ColorFromString(QLatin1String(ColorTextToolPaletteMainBack));
}

QColor Styles::ColorActionPanelGroupBack() const
{
    return ColorFromString(QLatin1String(ColorTextActionPanelGroupBack));
}

QColor Styles::ColorToolPaletteButtonSeparator() const
{
    return ColorFromString(QLatin1String(ColorTextToolPaletteButtonSeparator));
}

QColor Styles::ColorActionPanelBorder() const
{
    return ColorFromString(QLatin1String(ColorTextActionPanelBorder));
}

QColor Styles::ColorToolButtonArrow() const
{
    return ColorFromString(QLatin1String(ColorTextToolButtonArrow));
}

QColor Styles::Color3DWidgetGray() const
{
    return ColorFromString(QLatin1String(ColorText3DWidgetGray));
}

QColor Styles::Color3DWidgetGrayTransparent() const
{
    return ColorFromString(QLatin1String(ColorText3DWidgetGrayTransparent));
}

QColor Styles::Color3DWidgetBlue() const
{
    return ColorFromString(Color3DWidgetBlueText());
}

QColor Styles::Color3DWidgetHighlightBlue() const
{
    return ColorFromString(QLatin1String(ColorText3DWidgetHighlightBlue));
}

QColor Styles::ColorViewBackgroundLight() const
{
    return ColorFromString(QLatin1String(ColorTextViewBackLight));
}

QColor Styles::ColorViewBackgroundDark() const
{
    return ColorFromString(QLatin1String(ColorTextViewBackDark));
}

// The same grey that AppTitle() puts behind the title through "@windowBack@".
QColor Styles::ColorCaptionBack() const
{
    return ColorFromString(QLatin1String(ColorTextWindowBack));
}

// The grounds a title-bar caption may stand on: three frame greys, then the light and dark view
// backgrounds. A new ground for captions has to be added here to be taken into account by callers.
QVector<QColor> Styles::CaptionBackgrounds() const
{
    return {ColorCaptionBack(), ColorToolPaletteMainBack(), ColorActionPanelGroupBack(), ColorViewBackgroundLight(),
            ColorViewBackgroundDark()};
}

// Returned as text in "#AARRGGBB" form for QColor's own parser; ColorFromString would turn it into
// opaque black.
QString Styles::ColorToolPaletteShadow() const
{
    return QLatin1String(ColorTextToolPaletteShadow);
}

// Reads "rgb(r, g, b)" and "rgba(r, g, b, a)", in lower case only. Anything else gives opaque
// black, which a caller cannot tell from a valid "rgb(0, 0, 0)".
QColor Styles::ColorFromString(const QString& text)
{
    const QColor black(Qt::black);
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1String("rgb"))) {
        return black;
    }
    const int open = trimmed.indexOf(QLatin1Char('('));
    const int close = trimmed.lastIndexOf(QLatin1Char(')'));
    // Covers a missing bracket, where indexOf gives -1, and a closing bracket that comes before
    // the opening one.
    if (open < 0 || close < open) {
        return black;
    }
    // For "rgb(43, 43, 46)" open is 3 and close is 14, so the ten characters "43, 43, 46" are
    // split; the blanks left in the parts are trimmed by the component readers.
    const QStringList parts = trimmed.mid(open + 1, close - open - 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // "rgba" also passes the "rgb" test above, so the fourth letter decides here whether three or
    // four parts are required.
    const bool hasAlpha = trimmed.startsWith(QLatin1String("rgba"));
    if (parts.size() != (hasAlpha ? 4 : 3)) {
        return black;
    }
    int red = 0;
    int green = 0;
    int blue = 0;
    // Opaque unless an alpha part is given.
    int alpha = 255;
    // The count check above makes these indexes valid, and hasAlpha is tested before parts[3]
    // because a three-part colour has no such element.
    if (!ReadColorComponent(parts[0], red) || !ReadColorComponent(parts[1], green)
        || !ReadColorComponent(parts[2], blue) || (hasAlpha && !ReadAlphaComponent(parts[3], alpha))) {
        return black;
    }
    return QColor(red, green, blue, alpha);
}

} // namespace Resource
} // namespace Kvl
