#include "surface/PictureMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>

#include "surface/Bitmap.h"

namespace dotsmith {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kMappedFrom = 2 * kHugePage;

size_t RoundToHugePages(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// A mapping of bytes (a multiple of kHugePage) aligned to kHugePage, so that
// the system can back it with huge pages: map one page more, cut off the ends.
void* MapAligned(size_t bytes) {
    const size_t mapped = bytes + kHugePage;
    void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) ::munmap(raw, aligned - start);
    const uintptr_t end = start + mapped;
    if (end > aligned + bytes) ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    // Only a hint: where huge pages are off, the memory works all the same.
    ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

// The freed blocks are kept in a list written into the blocks themselves:
// freeing happens in destructors, often while a std::bad_alloc unwinds, and
// must not ask for memory of its own.
class BlockKeeper {
public:
    void* Take(size_t bytes) {
        {
            std::lock_guard lock(mutex_);
            live_ += bytes;
            for (KeptBlock** link = &kept_; *link; link = &(*link)->next) {
                KeptBlock* block = *link;
                if (block->bytes != bytes) continue;
                *link = block->next;
                keptBytes_ -= bytes;
                return block;
            }
        }
        try {
            return MapAligned(bytes);
        } catch (const std::bad_alloc&) {
            std::lock_guard lock(mutex_);
            live_ -= bytes;
            throw;
        }
    }

    void Give(void* memory, size_t bytes) noexcept {
        KeptBlock* released = nullptr;
        {
            std::lock_guard lock(mutex_);
            live_ -= bytes;
            kept_ = new (memory) KeptBlock{kept_, bytes};
            keptBytes_ += bytes;
            // The least recently freed go first.
            while (keptBytes_ > live_) {
                KeptBlock* last = TakeLeastRecent();
                keptBytes_ -= last->bytes;
                last->next = released;
                released = last;
            }
        }
        while (released) {
            KeptBlock* block = released;
            released = block->next;
            ::munmap(block, block->bytes);
        }
    }

    PictureMemoryUse InUse() {
        std::lock_guard lock(mutex_);
        return {live_, keptBytes_};
    }

private:
    // The head of a kept block.
    struct KeptBlock {
        KeptBlock* next;  // freed earlier
        size_t bytes;
    };

    KeptBlock* TakeLeastRecent() {
        KeptBlock** link = &kept_;
        while ((*link)->next) link = &(*link)->next;
        KeptBlock* last = *link;
        *link = nullptr;
        return last;
    }

    std::mutex mutex_;
    KeptBlock* kept_ = nullptr;  // most recently freed first
    size_t keptBytes_ = 0;
    size_t live_ = 0;
};

BlockKeeper& Keeper() {
    // Never destroyed: pictures held by static objects are freed after main returns.
    static BlockKeeper* keeper = new BlockKeeper;
    return *keeper;
}

}  // namespace

void* AllocatePictureMemory(size_t bytes) {
    if (bytes < kMappedFrom) return ::operator new(bytes);
    return Keeper().Take(RoundToHugePages(bytes));
}

void FreePictureMemory(void* memory, size_t bytes) noexcept {
    if (!memory) return;
    if (bytes < kMappedFrom) {
        ::operator delete(memory);
    } else {
        Keeper().Give(memory, RoundToHugePages(bytes));
    }
}

PictureMemoryUse PictureMemoryInUse() { return Keeper().InUse(); }

}  // namespace dotsmith
