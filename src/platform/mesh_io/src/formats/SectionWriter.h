#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Mavix::IO::Formats {

// One run of a file's items, cut into pieces of `perPiece` items; make
// appends the bytes of items [begin, end) to `out` (empty, but keeping the
// capacity of an earlier piece). Called on several threads at once.
struct FileSection {
    size_t count;
    size_t perPiece;
    std::function<void(std::string& out, size_t begin, size_t end)> make;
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
