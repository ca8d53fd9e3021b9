/*
 * Stores a list of ints either in three inline words or in one heap block, and fills such lists
 * from attribute text. The count alone decides which form is in force, so the steps that change it
 * must keep the words in agreement with it. Copying, assignment and both readers all go through
 * the pointer form of append, the one place that allocates.
 */
#include "PelxIntList.h"

#include "CxmlStartTag.h"
#include "CxmlTranscoder.h"

#include <algorithm>
#include <cstring>

namespace PelxTable {

static_assert(sizeof(int*) == 2 * sizeof(int), "the heap address takes the place of two inline values");

IntList::IntList(const IntList& other)
{
    append(other.data(), other.size());
}

IntList& IntList::operator=(const IntList& other)
{
    // Without this test, clear would empty the source before append could read it.
    if (this != &other) {
        clear();
        append(other.data(), other.size());
    }
    return *this;
}

IntList::~IntList()
{
    clear();
}

int* IntList::heap() const
{
    int* values = nullptr;
    std::memcpy(&values, &words[1], sizeof values);
    return values;
}

std::uint32_t IntList::heapCapacity() const
{
    return static_cast<std::uint32_t>(words[0]);
}

void IntList::setHeap(int* values, std::uint32_t capacity)
{
    // Overwrites the inline values, so append copies them into the new block first.
    words[0] = static_cast<int>(capacity);
    std::memcpy(&words[1], &values, sizeof values);
}

void IntList::append(const int* values, std::size_t valueCount)
{
    if (valueCount == 0) {
        return;
    }
    const std::size_t needed = count + valueCount;
    if (needed <= kInlineCount) {
        std::copy(values, values + valueCount, words + count);
        count = static_cast<std::uint32_t>(needed);
        return;
    }
    const std::uint32_t capacity = onHeap() ? heapCapacity() : 0;
    if (needed > capacity) {
        // A list read whole gets exactly its size; one that keeps growing
        // doubles, so adding value by value stays linear.
        const std::size_t grown =
            count == 0 ? needed : std::max<std::size_t>(needed, 2 * std::max(capacity, kInlineCount));
        int* block = new int[grown];
        std::copy(data(), data() + count, block);
        if (onHeap()) {
            delete[] heap();
        }
        setHeap(block, static_cast<std::uint32_t>(grown));
    }
    // Not data(): count still holds the old size, which may be 3 or less and would select the
    // inline words.
    int* target = heap();
    std::copy(values, values + valueCount, target + count);
    count = static_cast<std::uint32_t>(needed);
}

void IntList::append(const std::list<int>& values)
{
    const std::vector<int> flat(values.begin(), values.end());
    append(flat.data(), flat.size());
}

void IntList::clear()
{
    // Must precede the reset of count, which onHeap reads.
    if (onHeap()) {
        delete[] heap();
    }
    count = 0;
    std::fill(words, words + kInlineCount, 0);
}

std::vector<int> IntList::toVector() const
{
    return std::vector<int>(data(), data() + count);
}

bool IntList::operator==(const IntList& other) const
{
    // Comparing counts first keeps std::equal within the other list; spare capacity plays no part.
    return count == other.count && std::equal(data(), data() + count, other.data());
}

bool readIntegerList(IntList& list, const std::wstring& text, CxmlTranscoder& transcoder)
{
    std::list<int> values;
    const bool complete = transcoder.readIntegerList(text, values);
    // Whatever was read is appended even when the result is false.
    list.append(values);
    return complete;
}

bool readIntegerList(IntList& list, const CxmlText16& text, CxmlTranscoder& transcoder)
{
    // Reused, so that reading a face's lists allocates nothing on the way; a
    // long list's storage is not kept for the rest of the thread's life.
    constexpr std::size_t kKeptCapacity = 4096;
    thread_local std::vector<int> values;
    values.clear();
    const bool complete = transcoder.readIntegerList(text.data, text.size, values);
    list.append(values.data(), values.size());
    if (values.capacity() > kKeptCapacity) {
        // clear would keep the capacity; swapping with an empty temporary releases it.
        std::vector<int>().swap(values);
    }
    return complete;
}

} // namespace PelxTable
