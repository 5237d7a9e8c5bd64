#pragma once
#include <cstddef>

namespace dotsmith::testing {

// The test program's own global operator new, watched and made to fail on
// demand while one of these is alive (one at a time). Allocations by the
// libraries the engine calls count too where they ask operator new; memory
// the engine maps itself (pictures of several megabytes) does not.
class AllocationWatch {
public:
    struct Rules {
        // Requests of at least this many bytes are "large".
        size_t largeFrom = 1;
        // The large request of this number (1 for the first) fails; 0: none does.
        size_t failLargeNumber = 0;
        // Any request that would take the bytes asked so far past this fails.
        size_t budget = ~size_t(0);
    };

    explicit AllocationWatch(Rules rules);
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    // The bytes asked for so far, granted or not, and the largest request.
    size_t BytesAsked() const;
    size_t LargestAsked() const;
    size_t LargeRequests() const;
    size_t Failures() const;
};

}  // namespace dotsmith::testing
