#pragma once

// Internal to the scene-description library: reading numbers from element
// text that arrives in pieces.

#include <algorithm>
#include <cstddef>
#include <string>

namespace PelxTable {

// The number (a run of run characters) a piece of text ended in. Its value
// is already read; should the next piece go on with the run, the value is
// taken back and the longer run read again, so the values are those of the
// uninterrupted text wherever the reader cut it (at a comment, at an
// entity, at a buffer end).
struct OpenRun {
    // Runs are read again while at most this long; a longer run keeps the
    // value of its first characters and the rest of it is skipped, so that a
    // run fed one character at a time costs linear time. No number of the
    // format comes near it.
    static constexpr std::size_t kLongestReread = 256;

    std::wstring text;
    bool skipping = false; // the run outgrew kLongestReread
};

// Reads characters for element text: readRuns(text) reads every run of
// text, takeBack() removes the value the open run was read as.
template<class IsRunCharacter, class ReadRuns, class TakeBack>
void readTextPiece(const std::wstring& characters, OpenRun& open, IsRunCharacter isRun, ReadRuns readRuns,
                   TakeBack takeBack)
{
    const std::size_t length = characters.size();
    std::size_t start = 0;
    if (!open.text.empty()) {
        while (start < length && isRun(characters[start])) {
            ++start;
        }
        if (start > 0 && !open.skipping) {
            const std::size_t room = OpenRun::kLongestReread - open.text.size();
            open.skipping = start > room;
            takeBack();
            open.text.append(characters, 0, open.skipping ? room : start);
            readRuns(open.text);
        }
        if (start == length) {
            return; // the run goes on still
        }
        open.text.clear();
        open.skipping = false;
    }
    std::size_t end = length;
    while (end > start && isRun(characters[end - 1])) {
        --end;
    }
    readRuns(characters.substr(start));
    if (end < length) {
        open.text.assign(characters, end, std::min(length - end, OpenRun::kLongestReread));
        open.skipping = length - end > OpenRun::kLongestReread;
    }
}

} // namespace PelxTable
