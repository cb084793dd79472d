#include "foundation/threads/list_thread.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kWorkers = 8;
constexpr int kStressItems = 100000;

// Eight workers chained to eight result workers take 100,000 items while the main thread
// cancels and shuts workers down at random points. Every item is handled at most once and
// passed on at most once; an item whose workers saw no cancel or shutdown after it was added
// is handled and passed on exactly once (all but the rejected ones).
TEST(ListThreadStress, ChainedWorkersUnderRandomCancelsAndShutdowns)
{
    auto handled = std::make_unique<std::array<std::atomic<int>, kStressItems + 1>>();
    auto passed = std::make_unique<std::array<std::atomic<int>, kStressItems + 1>>();
    // For each item: its source, and the event count when it was added.
    std::vector<int> sourceOf(kStressItems + 1);
    std::vector<long> addedAt(kStressItems + 1);
    // For each component (sources 0-7, results 8-15): the last event that disturbed it.
    std::array<long, 2 * kWorkers> lastDisturbed {};
    lastDisturbed.fill(-1);
    long events = 0;

    std::array<TkxListThreadIF, kWorkers> results;
    std::array<TkxListThreadIF, kWorkers> sources;
    const auto resultHandler
        = [&](TkxListThread*, void* p, bool&) { (*passed)[reinterpret_cast<std::intptr_t>(p)].fetch_add(1); };
    const auto sourceHandler = [&](TkxListThread*, void* p, bool& ok) {
        const auto id = reinterpret_cast<std::intptr_t>(p);
        (*handled)[id].fetch_add(1);
        ok = id % 7 != 0;
    };
    for (int i = 0; i < kWorkers; ++i) {
        results[i].Name = QStringLiteral("Result%1").arg(i);
        results[i].OnProcessItem = resultHandler;
        sources[i].Name = QStringLiteral("Source%1").arg(i);
        sources[i].OnProcessItem = sourceHandler;
        sources[i].ResultThread = &results[i];
    }

    std::mt19937 random(20261214);
    for (int id = 1; id <= kStressItems; ++id) {
        const int s = static_cast<int>(random() % kWorkers);
        sourceOf[id] = s;
        addedAt[id] = events;
        sources[s].GetThread()->Add(reinterpret_cast<void*>(static_cast<std::intptr_t>(id)), true);

        // The last fifth of the items comes after the last disturbance, so it must all arrive.
        const unsigned roll = random() % 10000;
        if (roll < 4 && id < kStressItems * 4 / 5) {
            const int c = static_cast<int>(random() % (2 * kWorkers));
            TkxListThreadIF& component = c < kWorkers ? sources[c] : results[c - kWorkers];
            lastDisturbed[c] = ++events;
            if (roll < 2) {
                component.CancelAndWait(false);
            } else {
                component.CreateWorker();  // shuts the worker down and makes a new one
            }
        }
    }

    const auto isProtected = [&](int id) {
        return lastDisturbed[sourceOf[id]] <= addedAt[id]
            && lastDisturbed[kWorkers + sourceOf[id]] <= addedAt[id];
    };
    int expectedHandled = 0;
    int expectedPassed = 0;
    for (int id = 1; id <= kStressItems; ++id) {
        if (isProtected(id)) {
            ++expectedHandled;
            expectedPassed += id % 7 != 0;
        }
    }
    ASSERT_GE(expectedHandled, kStressItems / 5);
    const auto settled = [&] {
        int h = 0;
        int p = 0;
        for (int id = 1; id <= kStressItems; ++id) {
            if (isProtected(id)) {
                h += (*handled)[id].load() == 1;
                p += (*passed)[id].load() == 1;
            }
        }
        return h == expectedHandled && p == expectedPassed;
    };
    bool done = settled();
    for (int wait = 0; wait < 1200 && !done; ++wait) {
        WaitForHandle([] { return false; }, 100, false);
        done = settled();
    }
    EXPECT_TRUE(done);
    if (!done) {
        int shown = 0;
        for (int id = 1; id <= kStressItems && shown < 10; ++id) {
            if (isProtected(id) && ((*handled)[id].load() != 1 || (*passed)[id].load() != (id % 7 != 0))) {
                ++shown;
                ADD_FAILURE() << "item " << id << " source " << sourceOf[id] << " handled "
                              << (*handled)[id].load() << " passed " << (*passed)[id].load()
                              << " added at event " << addedAt[id];
            }
        }
    }

    for (auto& s : sources)
        s.FreeThread();
    for (auto& r : results)
        r.FreeThread();

    int twiceHandled = 0;
    int twicePassed = 0;
    int passedRejected = 0;
    for (int id = 1; id <= kStressItems; ++id) {
        twiceHandled += (*handled)[id].load() > 1;
        twicePassed += (*passed)[id].load() > 1;
        passedRejected += id % 7 == 0 && (*passed)[id].load() != 0;
    }
    EXPECT_EQ(twiceHandled, 0);
    EXPECT_EQ(twicePassed, 0);
    EXPECT_EQ(passedRejected, 0);
    EXPECT_GT(events, 0);
}

}  // namespace
