#pragma once

#include "kvl_ui_toolkit_export.h"

#include <QString>

namespace Kvl::UiToolkit {

// The feedback form's address check, on the text without its surrounding
// white space: a leading ASCII letter, no space, exactly one "@", a "." after
// it that is not the last character, and no digit after the last ".".
// A plausibility test for a typing mistake, not a full address grammar.
KVL_UI_TOOLKIT_EXPORT bool IsAcceptableEmailAddress(const QString& text);

} // namespace Kvl::UiToolkit
