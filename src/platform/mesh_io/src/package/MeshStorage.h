#pragma once

#include <Mavix/IO/ModelData.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace Mavix::IO::Package {

// Sizes a mesh's element and property arrays for a bulk load. The arrays are
// reserved first and marked for huge pages before anything touches them: a
// mesh of millions of elements is otherwise built mostly in page faults.
class MeshStorage {
public:
    static void resize(QvmTriMesh& mesh, uint64_t vertices, uint64_t edges, uint64_t faces);
    // Empties the mesh and its properties' values; the properties it has stay.
    // OpenMesh's clean() keeps the values, and the elements added next take
    // them over: after a failed bulk build these are its scratch (corners in
    // the status bits), so a live face or edge would come flagged deleted and
    // the next garbage collection would drop live elements.
    static void empty(QvmTriMesh& mesh);
    // Whether OpenMesh's garbage collection can compact the mesh: no live
    // element refers to a deleted one. It aborts the process on a mesh where
    // one does, so a caller with a mesh of unknown history asks first.
    static bool canCompact(const QvmTriMesh& mesh);
    // A hint for a large, fresh buffer; harmless where the OS has no such pages.
    static void adviseHugePages(const void* data, size_t bytes);
    // Maps a large, fresh buffer's pages on several threads at once, so the
    // serial pass that fills it first does not take every page fault alone.
    static void prefault(const void* data, size_t bytes);
    // Both of the above.
    static void prepare(const void* data, size_t bytes);
    // Hands the pages of freed heap blocks back to the system. The allocator
    // keeps them for blocks to come, but a mesh's large arrays get mappings of
    // their own, and the blocks freed on other threads serve only those threads.
    static void returnFreedPages();

    // Gives a scratch array's pages back to the system at once. Freed blocks
    // below the allocator's mapping threshold stay with the process for reuse,
    // so a load's scratch would otherwise stay resident beside the mesh it built.
    struct ScratchRelease {
        size_t bytes = 0;
        void operator()(void* data) const;
    };
    template<class T>
    using ScratchArray = std::unique_ptr<T[], ScratchRelease>;

    // An array of plain numbers (or OpenMesh vectors of them, whose default
    // constructor sets nothing) left unset: every element is written before
    // it is read, by a parallel pass that takes its page faults on all its
    // threads. Null when count is 0; throws std::bad_alloc when out of memory.
    template<class T>
    static ScratchArray<T> freshArray(size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        if (count > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        const size_t bytes = count * sizeof(T);
        return ScratchArray<T>(static_cast<T*>(allocateScratch(bytes)), ScratchRelease{bytes});
    }

    // A vector's allocator whose large blocks are mappings of their own, so
    // they leave the process when freed, whichever thread frees them: a
    // thread's arena would keep them resident beside the mesh they fed.
    template<class T>
    struct ScratchAllocator {
        using value_type = T;
        static constexpr size_t kMinMappedBytes = size_t(1) << 20;

        ScratchAllocator() = default;
        template<class U>
        ScratchAllocator(const ScratchAllocator<U>&) noexcept
        {}

        T* allocate(size_t count)
        {
            if (count > SIZE_MAX / sizeof(T))
                throw std::bad_alloc();
            const size_t bytes = count * sizeof(T);
            return static_cast<T*>(bytes >= kMinMappedBytes ? allocateScratch(bytes) : ::operator new(bytes));
        }
        void deallocate(T* data, size_t count) noexcept
        {
            const size_t bytes = count * sizeof(T);
            if (bytes >= kMinMappedBytes)
                ScratchRelease{bytes}(data);
            else
                ::operator delete(data);
        }
        template<class U>
        bool operator==(const ScratchAllocator<U>&) const noexcept
        {
            return true;
        }
        template<class U>
        bool operator!=(const ScratchAllocator<U>&) const noexcept
        {
            return false;
        }
    };

    template<class T>
    static void resizeVector(std::vector<T>& values, size_t count)
    {
        values.reserve(count);
        prepare(values.data(), count * sizeof(T));
        values.resize(count);
    }

private:
    static void* allocateScratch(size_t bytes);
};

} // namespace Mavix::IO::Package
