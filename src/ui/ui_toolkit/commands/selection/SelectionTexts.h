/*
 * Button texts and tool tips, looked up in Qt's translations at each call. Because they are
 * functions and not constants, a text follows the translator installed at the time of the call;
 * without a matching entry Qt returns the English source text. Context and source text together
 * form the lookup key, so changing either one loses the existing translation.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// Texts of the selection commands, translated in the context of the shared
// texts so that they move there unchanged.
namespace Kvl::UiToolkit::SelectionTexts {

// Context and text are written out as literals in each function because Qt's lupdate collects them
// from the source and can't follow variables.
inline QString WindowButton()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Window");
}
// The br tag makes Qt treat the tip as rich text and puts the shortcut on its own line. The keys
// are plain words here: a changed shortcut needs a changed text, and a new translation with it.
inline QString WindowToolTip()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Window<br>Shortcut: Tab");
}
inline QString LassoButton()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Lasso");
}
inline QString LassoToolTip()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Lasso / Fence<br>Shortcut: Tab");
}
inline QString BrushButton()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Brush");
}
inline QString BrushToolTip()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Brush<br>Shortcut: Ctrl + Mouse Wheel or [ , ]");
}
inline QString AdditiveButton()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Additive");
}
inline QString AdditiveToolTip()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Add to selection<br>Shortcut: Shift");
}
inline QString SubtractiveButton()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Subtractive");
}
inline QString SubtractiveToolTip()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Remove from selection<br>Shortcut: Alt");
}
inline QString InvertButton()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Invert selection");
}
// Same source text as the button, so both share one translation entry.
inline QString InvertToolTip()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Invert selection");
}
inline QString IsolateButton()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Isolate selection");
}
inline QString IsolateToolTip()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Isolate selection<br>Shortcut: I");
}
inline QString IsolateOutsideButton()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Hide selection");
}
inline QString IsolateOutsideToolTip()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Hide selection<br>Shortcut: SHIFT + I");
}
inline QString EndIsolateButton()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Show everything");
}
inline QString EndIsolateToolTip()
{
    return QCoreApplication::translate("Kvl::Resource::String", "Exit isolation mode<br>Shortcut: CTRL + I");
}

} // namespace Kvl::UiToolkit::SelectionTexts
