#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>
#ifndef _WIN32
#include <sys/mman.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

// glibc's heap raises its thresholds to the size of a freed mapped block, but gives its top back
// once twice that lies free there, which the two copies of the values a chart holds make every
// time, so that each drawing wrote on fresh pages. Set once: blocks are mapped only from the
// largest size glibc allows, and twice that stays at the top.
inline void keepHeapTop()
{
#ifdef __GLIBC__
    constexpr int largestHeapBlock = 32 * 1024 * 1024;
    [[maybe_unused]] static const bool kept = mallopt(M_MMAP_THRESHOLD, largestHeapBlock) &&
                                              mallopt(M_TRIM_THRESHOLD, 2 * largestHeapBlock);
#endif
}

// Allocates large blocks as mappings of their own, which go back to the system when freed, and
// smaller ones as usual. The listing's columns use it, so that a new listing takes the room its
// former one left instead of growing the heap beside it; the heap itself keeps reusing its own
// blocks (the charts' copies of the values) without fresh pages.
template <typename T> class MappedAllocator
{
public:
    using value_type = T;

    MappedAllocator() = default;
    template <typename U> MappedAllocator(const MappedAllocator<U> &) noexcept {}

    T *allocate(std::size_t count)
    {
#ifndef _WIN32
        if (mapped(count)) {
            keepHeapTop();
            void *block = ::mmap(nullptr, count * sizeof(T), PROT_READ | PROT_WRITE,
                                 MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block == MAP_FAILED)
                throw std::bad_alloc();
            return static_cast<T *>(block);
        }
#endif
        return std::allocator<T>().allocate(count);
    }

    void deallocate(T *block, std::size_t count) noexcept
    {
#ifndef _WIN32
        if (mapped(count)) {
            ::munmap(block, count * sizeof(T));
            return;
        }
#endif
        std::allocator<T>().deallocate(block, count);
    }

    friend bool operator==(const MappedAllocator &, const MappedAllocator &)
    {
        return true;
    }
    friend bool operator!=(const MappedAllocator &, const MappedAllocator &)
    {
        return false;
    }

private:
    static bool mapped(std::size_t count)
    {
        return count * sizeof(T) >= 256 * 1024;
    }
};

template <typename T> using MappedVector = std::vector<T, MappedAllocator<T>>;
