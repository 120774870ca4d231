// Tests of the worker and the bounded queue: a worker's failure reaches the
// thread that joins it; a full queue holds its producer back; closing the
// queue ends every wait.
#include "base/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/bounded_queue.h"

namespace vantrel {
namespace {

TEST(Worker, WhatTheWorkThrowsReachesTheJoiningThread) {
    Worker worker;
    ASSERT_TRUE(worker.start("test", [] { throw std::runtime_error("lost the disk"); }));
    try {
        worker.join();
        ADD_FAILURE() << "join() did not rethrow";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "lost the disk");
    }
    worker.join();  // once only: nothing more
}

TEST(Worker, ADroppedWorkerIsWaitedForWithoutThrowing) {
    std::atomic<bool> ran{false};
    {
        Worker worker;
        ASSERT_TRUE(worker.start("test", [&] {
            ran = true;
            throw std::bad_alloc();
        }));
    }
    EXPECT_TRUE(ran);
}

TEST(Worker, InjectedFaultsStopTheStartOrThrowInTheWork) {
    inject_worker_fault("injected", WorkerFault::kCannotStart);
    Worker refused;
    EXPECT_FALSE(refused.start("injected", [] {}));
    EXPECT_FALSE(refused.started());
    Worker other;  // other workers are not touched
    EXPECT_TRUE(other.start("another", [] { fail_if_injected("another"); }));
    EXPECT_NO_THROW(other.join());

    inject_worker_fault("injected", WorkerFault::kThrows);
    Worker throwing;
    ASSERT_TRUE(throwing.start("injected", [] { fail_if_injected("injected"); }));
    EXPECT_THROW(throwing.join(), std::bad_alloc);

    inject_worker_fault("injected", WorkerFault::kNone);
    Worker healed;
    ASSERT_TRUE(healed.start("injected", [] { fail_if_injected("injected"); }));
    EXPECT_NO_THROW(healed.join());
}

TEST(BoundedQueue, HoldsTheProducerBackUntilThereIsRoomAndKeepsTheOrder) {
    BoundedQueue<int> queue(3);
    std::atomic<int> pushed{0};
    Worker producer;
    ASSERT_TRUE(producer.start("test", [&] {
        CloseOnExit<int> close(queue);
        for (int i = 0; i < 100; ++i) {
            int item = i;
            ASSERT_TRUE(queue.push(std::move(item)));
            ++pushed;
        }
    }));
    std::vector<int> got;
    while (std::optional<int> item = queue.pop()) {
        // Never more than the capacity ahead of what was taken.
        EXPECT_LE(pushed.load(), static_cast<int>(got.size()) + 1 + 3);
        got.push_back(*item);
    }
    producer.join();
    ASSERT_EQ(got.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(got[i], i);
}

TEST(BoundedQueue, WeighsItemsAndTakesAHeavyOneWhenEmpty) {
    BoundedQueue<std::string> queue(10);
    std::string heavy = "heavy";
    ASSERT_TRUE(queue.push(std::move(heavy), 50));  // alone, however heavy
    Worker producer;
    std::atomic<bool> light_in{false};
    ASSERT_TRUE(producer.start("test", [&] {
        std::string light = "light";
        queue.push(std::move(light), 1);
        light_in = true;
    }));
    EXPECT_EQ(queue.pop(), "heavy");  // makes room
    producer.join();
    EXPECT_TRUE(light_in);
    EXPECT_EQ(queue.pop(), "light");
    EXPECT_EQ(queue.try_pop(), std::nullopt);  // empty: no wait
    std::string again = "again";
    ASSERT_TRUE(queue.push(std::move(again), 50));
    EXPECT_EQ(queue.try_pop(), "again");
}

TEST(BoundedQueue, ClosingEndsEveryWaitAndLeavesARefusedItemToItsOwner) {
    BoundedQueue<std::string> queue(1);
    std::string first = "first";
    ASSERT_TRUE(queue.push(std::move(first)));
    std::atomic<bool> refused{false};
    std::string kept = "kept";
    Worker producer;  // waits for room that never comes
    ASSERT_TRUE(producer.start("test", [&] { refused = !queue.push(std::move(kept)); }));
    queue.close();
    producer.join();
    EXPECT_TRUE(refused);
    EXPECT_EQ(kept, "kept");
    EXPECT_EQ(queue.pop(), "first");  // what was held is still taken
    EXPECT_EQ(queue.pop(), std::nullopt);

    BoundedQueue<int> empty(4);
    Worker consumer;  // waits for an item that never comes
    std::atomic<bool> ended{false};
    ASSERT_TRUE(consumer.start("test", [&] { ended = !empty.pop().has_value(); }));
    empty.close();
    consumer.join();
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace vantrel
