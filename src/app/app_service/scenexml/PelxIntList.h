#pragma once

#include <kvl_app_service_export.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

struct CxmlText16;
class CxmlTranscoder;

namespace PelxTable {

// The storage of an integer-list attribute. Faces are the most numerous
// elements of a scene and each holds lists of three indices, so up to three
// values live inside the object and longer lists in one heap block (of
// exactly the size read from a file). 16 bytes, where a vector takes 24 and
// a heap block for every list.
class KVL_APP_SERVICE_EXPORT IntList {
public:
    IntList() = default;
    IntList(const IntList& other);
    IntList& operator=(const IntList& other);
    ~IntList();

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const int* data() const { return onHeap() ? heap() : words; }
    int* data() { return onHeap() ? heap() : words; }
    int operator[](std::size_t index) const { return data()[index]; }
    int& operator[](std::size_t index) { return data()[index]; }

    void push_back(int value) { append(&value, 1); }
    void append(const int* values, std::size_t valueCount);
    void append(const std::list<int>& values);
    void clear();
    std::vector<int> toVector() const;

    bool operator==(const IntList& other) const;

private:
    static constexpr std::uint32_t kInlineCount = 3;

    // The values are on the heap exactly while there are more than fit inline.
    bool onHeap() const { return count > kInlineCount; }
    int* heap() const;
    std::uint32_t heapCapacity() const;
    void setHeap(int* values, std::uint32_t capacity);

    std::uint32_t count = 0;
    // Inline: the values. On the heap: the capacity, then the block's address
    // (copied in and out, so the object needs no 8-byte alignment).
    int words[kInlineCount] = {0, 0, 0};
};

static_assert(sizeof(IntList) == 16, "an integer list is meant to stay small");

// Append the values of a list attribute's text as
// CxmlTranscoder::readIntegerList reads them (lists are appended to, never
// cleared first, as the builders need). False when the list was cut short;
// the caller reports it.
[[nodiscard]] KVL_APP_SERVICE_EXPORT bool readIntegerList(IntList& list, const std::wstring& text,
                                                          CxmlTranscoder& transcoder);
[[nodiscard]] KVL_APP_SERVICE_EXPORT bool readIntegerList(IntList& list, const CxmlText16& text,
                                                          CxmlTranscoder& transcoder);

} // namespace PelxTable
