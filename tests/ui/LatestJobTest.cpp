#include <gtest/gtest.h>

#include <vector>

#include "common/LatestJob.h"
#include "core/Random.h"

namespace dotsmith::ui {
namespace {

// Numbers a job drew on the worker thread, and the shared source's seed after it.
struct JobRun {
    std::vector<int> drawn;
    uint32_t sharedAfter = 0;
};

JobRun RunFromSeed(uint32_t seed, int draws) {
    SetRandomSeed(seed);
    LatestJob job;
    JobRun run;
    job.Request([&run, draws]() -> LatestJob::Deliver {
        for (int i = 0; i < draws; ++i) run.drawn.push_back(Random(1000));
        return {};
    });
    EXPECT_TRUE(job.WaitUntilIdle());
    run.sharedAfter = RandomSeed();
    return run;
}

// A job draws from a source of its own, split off the shared one when it is
// requested: a run from the same seed repeats, and what the job draws leaves
// the shared source, which the tools use, alone.
TEST(LatestJob, JobsDrawFromTheirOwnRandomSourceSplitOffTheSharedOne) {
    const JobRun first = RunFromSeed(7, 50);
    const JobRun again = RunFromSeed(7, 50);
    EXPECT_EQ(first.drawn, again.drawn);
    EXPECT_EQ(first.sharedAfter, again.sharedAfter);
    EXPECT_EQ(RunFromSeed(7, 5000).sharedAfter, first.sharedAfter);
    EXPECT_NE(RunFromSeed(8, 50).drawn, first.drawn);

    SetRandomSeed(7);
    std::vector<int> shared;
    for (int i = 0; i < 50; ++i) shared.push_back(Random(1000));
    EXPECT_NE(shared, first.drawn);  // not the tools' own sequence either
}

}  // namespace
}  // namespace dotsmith::ui
