#pragma once

#include <QString>

// Values shared by the message box and its callers. They travel as plain
// integers, so callers may store or pass them on without the header.
namespace Kvl {
namespace UiToolkit {

// What a task dialog returns. Only Ok and Yes accept the dialog.
enum EDialogResult {
    EDialogResult_None = 0,
    EDialogResult_Ok = 1,
    EDialogResult_Cancel = 2,
    EDialogResult_Yes = 3,
    EDialogResult_No = 4,
    EDialogResult_Custom1 = 5,
    EDialogResult_Custom2 = 6,
    EDialogResult_Custom3 = 7,
    EDialogResult_Custom4 = 8
};

// Which push buttons a task dialog shows; the affirmative one is rightmost.
enum EDialogButtons {
    EDialogButtons_Close = 0,
    EDialogButtons_Ok = 1,
    EDialogButtons_NoYes = 2,
    EDialogButtons_CancelNoYes = 3,
    EDialogButtons_CancelOk = 4,
    EDialogButtons_OneCustom = 5,
    EDialogButtons_TwoCustom = 6,
    EDialogButtons_ThreeCustom = 7,
    EDialogButtons_FourCustom = 8
};

// The picture left of a task dialog's title.
enum EDialogIcon {
    EDialogIcon_Error = 0,
    EDialogIcon_Exclamation = 1,
    EDialogIcon_Information = 2,
    EDialogIcon_NoIcon = 3,
    EDialogIcon_Question = 4,
    EDialogIcon_Critical = 5,
    EDialogIcon_Warning = 6
};

// How a task dialog reads the caller's texts. Plain is the default because
// callers pass file names and server messages; only a caller that wrote the
// markup itself should ask for rich text.
enum ETextFormat { ETextFormat_Plain = 0, ETextFormat_Rich = 1 };

// A caller's override for one shown button; empty fields keep the standard.
struct SIconButton {
    QString iconPath;
    QString text;
};

} // namespace UiToolkit
} // namespace Kvl
