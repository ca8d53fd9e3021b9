#pragma once

#include <QMetaType>

namespace Kvl::UiToolkit {

// Where a stage of a long job stands; nodes and edges of the drawn graph carry
// the same value. Passed and stored as an int so that any value survives a
// round trip; the graph draws only the five below.
enum EProgressState {
    eProgressNotEntered = 0, // not started yet, or reset
    eProgressCompleted = 1,
    eProgressActive = 2,
    eProgressHeld = 3,    // no rule of its own; drawn with its own pen
    eProgressSkipped = 4, // passed over when advancing
};

inline bool IsDrawnProgressState(int state)
{
    return state >= eProgressNotEntered && state <= eProgressSkipped;
}

} // namespace Kvl::UiToolkit

Q_DECLARE_METATYPE(Kvl::UiToolkit::EProgressState)
