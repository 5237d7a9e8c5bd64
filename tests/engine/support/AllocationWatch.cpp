/*
 * Replaces the global new and delete so that, while an AllocationWatch lives, each ordinary
 * allocation is counted and may be refused by its Rules: a byte budget on the running total and a
 * chosen large request to fail. All watches share one state, so constructing one resets the
 * counters and switches counting on, and destroying any switches it off. Memory comes from malloc
 * and each delete frees it.
 */
#include "support/AllocationWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace dotsmith::testing {

namespace {

// rules is a plain field, written by the constructor before the release store of on and read by
// Grant only after an acquire load sees on true.
struct WatchState {
    std::atomic<bool> on{false};
    AllocationWatch::Rules rules;
    std::atomic<size_t> asked{0};
    std::atomic<size_t> largest{0};
    std::atomic<size_t> large{0};
    std::atomic<size_t> failures{0};
};

// A function-local static is built on first use, so it exists even for allocations made before
// main.
WatchState& State() {
    static WatchState state;
    return state;
}

// Whether the request may be granted; counts it either way.
bool Grant(size_t bytes) {
    WatchState& s = State();
    if (!s.on.load(std::memory_order_acquire)) return true;
    // Refused requests count too, so once the total passes the budget every later request is
    // refused until a new watch resets it.
    const size_t asked = s.asked.fetch_add(bytes) + bytes;
    // A failed compare_exchange reloads largest; the loop ends when largest is at least bytes.
    for (size_t largest = s.largest.load(); bytes > largest && !s.largest.compare_exchange_weak(largest, bytes);) {
    }
    bool granted = asked <= s.rules.budget;
    // Only the large request whose 1-based count equals failLargeNumber fails: with 2, the first
    // is granted, the second refused and the third granted.
    if (bytes >= s.rules.largeFrom && s.large.fetch_add(1) + 1 == s.rules.failLargeNumber) granted = false;
    if (!granted) s.failures.fetch_add(1);
    return granted;
}

void* Allocate(size_t bytes) noexcept {
    if (!Grant(bytes)) return nullptr;
    // A zero-byte request still gets its own non-null block.
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void* AllocateOrThrow(size_t bytes) {
    void* memory = Allocate(bytes);
    // Both a refusal and a malloc failure arrive here as null.
    if (!memory) throw std::bad_alloc();
    return memory;
}

}  // namespace

AllocationWatch::AllocationWatch(Rules rules) {
    WatchState& s = State();
    s.rules = rules;
    s.asked = 0;
    s.largest = 0;
    s.large = 0;
    s.failures = 0;
    s.on.store(true, std::memory_order_release);
}

AllocationWatch::~AllocationWatch() { State().on.store(false, std::memory_order_release); }

size_t AllocationWatch::BytesAsked() const { return State().asked; }
size_t AllocationWatch::LargestAsked() const { return State().largest; }
size_t AllocationWatch::LargeRequests() const { return State().large; }
size_t AllocationWatch::Failures() const { return State().failures; }

}  // namespace dotsmith::testing

// The replaced forms: every ordinary new and delete of the program and of
// the libraries it loads comes here (the aligned forms are left alone and
// stay paired with each other).
void* operator new(size_t bytes) { return dotsmith::testing::AllocateOrThrow(bytes); }
void* operator new[](size_t bytes) { return dotsmith::testing::AllocateOrThrow(bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return dotsmith::testing::Allocate(bytes); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return dotsmith::testing::Allocate(bytes); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
