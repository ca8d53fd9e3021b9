#pragma once

// Exit codes of every engine program; the callers tell failures apart by them.
enum EEngineExit : int {
    eEngineSuccess = 0,
    eEngineUsage = 1,      // unknown option, missing or unusable argument, role not built
    eEngineUnreadable = 2, // an input is missing or unreadable
    eEngineFailed = 3,     // the step's algorithm failed (or its output could not be written)
    eEngineOutOfMemory = 4
};
