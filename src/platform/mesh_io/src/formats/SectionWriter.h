#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Mavix::IO::Formats {

// One run of a file's items, cut into pieces of `perPiece` items; make lays
// the bytes of items [begin, end) at the start of `buffer` and answers how
// many they are. The buffer comes with an earlier piece's size and bytes, so
// that it seldom grows: make enlarges it when it needs more, never shrinks
// it. Called on several threads at once, each with a buffer of its own.
struct FileSection {
    size_t count;
    size_t perPiece;
    std::function<size_t(std::string& buffer, size_t begin, size_t end)> make;
};

// Writes `head` and then the sections' pieces in order, atomically as
// writeFileAtomically does. The pieces are made on worker threads a few
// ahead of the one being written, so that making the bytes and writing them
// overlap, and the disk is asked to take each written piece at once rather
// than all of it at the final sync. The whole file is never held in memory.
// False with the reason in `error`; an exception thrown by make (such as
// std::bad_alloc) leaves no file and is thrown on to the caller.
bool writeSectionsAtomically(const std::wstring& path, const std::string& head,
                             const std::vector<FileSection>& sections, std::string& error);

} // namespace Mavix::IO::Formats
