#pragma once

// Exit codes shared by the external programs.
enum EKeystraExit : int {
    eKeystraSuccess = 0,
    eKeystraUsage = 1,      // wrong argument count, unknown option, unusable argument
    eKeystraUnreadable = 2, // the package is missing or unreadable
    eKeystraFailed = 3,     // the scan project could not be written
    eKeystraOutOfMemory = 4
};
