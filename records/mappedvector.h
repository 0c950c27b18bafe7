#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#ifndef _WIN32
#include <sys/mman.h>
#endif

// A growing array of plain numbers that keeps large blocks as mappings of their own, which go
// back to the system when freed and grow in place of their pages (no copy, no page touched
// twice), and smaller ones on the heap. The listing's columns use it, so that a new listing takes
// the room its former one left instead of growing the heap beside it; the heap itself keeps
// reusing its own blocks (the charts' copies of the values) without fresh pages.
template <typename T> class MappedVector
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    using value_type = T;
    using iterator = T *;
    using const_iterator = const T *;

    MappedVector() = default;
    explicit MappedVector(std::size_t elements) { resize(elements); }
    MappedVector(const MappedVector &other) { assign(other.begin(), other.end()); }
    MappedVector(MappedVector &&other) noexcept { swap(other); }
    MappedVector &operator=(MappedVector other) noexcept
    {
        swap(other);
        return *this;
    }
    ~MappedVector() { release(block, capacity); }

    void swap(MappedVector &other) noexcept
    {
        std::swap(block, other.block);
        std::swap(count, other.count);
        std::swap(capacity, other.capacity);
    }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T &operator[](std::size_t at) { return block[at]; }
    const T &operator[](std::size_t at) const { return block[at]; }
    T *begin() { return block; }
    T *end() { return block + count; }
    const T *begin() const { return block; }
    const T *end() const { return block + count; }

    void push_back(T value)
    {
        if (count == capacity)
            grow();
        block[count++] = value;
    }
    // New elements are zero.
    void resize(std::size_t wanted)
    {
        if (wanted > capacity)
            reserve(wanted);
        if (wanted > count)
            std::fill(block + count, block + wanted, T());
        count = wanted;
    }
    void assign(std::size_t wanted, T value)
    {
        if (wanted > capacity)
            reserve(wanted);
        std::fill(block, block + wanted, value);
        count = wanted;
    }
    template <typename Iterator> void assign(Iterator first, Iterator last)
    {
        const auto wanted = std::size_t(std::distance(first, last));
        if (wanted > capacity)
            reserve(wanted);
        std::copy(first, last, block);
        count = wanted;
    }

private:
    // Kept out of push_back, so that its common case is a few instructions where it is used.
    Q_NEVER_INLINE void grow() { reserve(std::max<std::size_t>(2 * capacity, 64)); }

    static constexpr std::size_t mappedBytes = 256 * 1024;
    static bool mapped(std::size_t elements) { return elements * sizeof(T) >= mappedBytes; }

    // Room for wanted elements, keeping the present ones; throws std::bad_alloc, keeping them,
    // when there is none.
    void reserve(std::size_t wanted)
    {
        if (wanted > std::size_t(-1) / sizeof(T) / 2)
            throw std::bad_alloc();
        T *grown = nullptr;
#ifndef _WIN32
        if (mapped(wanted)) {
            void *room =
                mapped(capacity)
                    ? ::mremap(block, capacity * sizeof(T), wanted * sizeof(T), MREMAP_MAYMOVE)
                    : ::mmap(nullptr, wanted * sizeof(T), PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (room == MAP_FAILED)
                throw std::bad_alloc();
            grown = static_cast<T *>(room);
            if (!mapped(capacity)) {
                if (count > 0)
                    std::memcpy(grown, block, count * sizeof(T));
                std::free(block);
            }
        } else
#endif
        {
            grown = static_cast<T *>(std::realloc(block, wanted * sizeof(T)));
            if (!grown)
                throw std::bad_alloc();
        }
        block = grown;
        capacity = wanted;
    }

    static void release(T *room, [[maybe_unused]] std::size_t elements)
    {
#ifndef _WIN32
        if (mapped(elements)) {
            ::munmap(room, elements * sizeof(T));
            return;
        }
#endif
        std::free(room);
    }

    T *block = nullptr;
    std::size_t count = 0;
    std::size_t capacity = 0;
};
