/*
 * Checks how hashing work is admitted, queued and refused, first on a HashingPool built in the
 * test and then through the sign-up route of a running server. The pool tests occupy the only slot
 * from a second thread, so the fate of a later Run depends on the queue length and the allowed
 * wait alone. Latches and the pool's Waiting() count put the threads in order, so nothing relies
 * on sleeping.
 */
#include "server/identity/HashingPool.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <latch>
#include <thread>

namespace ZoltTest {

using Zolt::Server::HashingPool;
using namespace std::chrono_literals;

namespace {

/// Holds the pool's only slot until released.
struct Holder {
    std::latch Started{1}, Release{1};
    std::thread Thread;
    // Returns only once the job runs inside the pool, so the slot is surely taken from the
    // caller's next statement on.
    explicit Holder(HashingPool& pool) {
        Thread = std::thread([&] {
            pool.Run([&] {
                Started.count_down();
                Release.wait();
            });
        });
        Started.wait();
    }
    // The job waits on Release, so counting down must come before join or the thread would never
    // end.
    ~Holder() {
        Release.count_down();
        Thread.join();
    }
};

} // namespace

TEST(HashingPool, AFullQueueIsRefusedAtOnceAndAWaiterGetsTheFreedSlot) {
    // One slot and one waiting place; 60 s keeps the waiter from being refused for lateness.
    HashingPool pool(1, 1, 60s);
    std::atomic<bool> waiterRan{false};
    std::thread waiter;
    {
        Holder holder(pool);
        waiter = std::thread([&] { EXPECT_TRUE(pool.Run([&] { waiterRan = true; })); });
        // Without this wait the next Run could take the queue place itself and block while the
        // holder still has the slot.
        while (pool.Waiting() < 1)
            std::this_thread::yield();
        bool ran = false;
        EXPECT_FALSE(pool.Run([&] { ran = true; })) << "the queue of one is full";
        EXPECT_FALSE(ran);
        EXPECT_FALSE(waiterRan);
    }
    // Leaving the block destroyed the holder, which freed the slot for the waiter.
    waiter.join();
    EXPECT_TRUE(waiterRan);
    EXPECT_TRUE(pool.Run([] {})) << "every slot is given back";
}

TEST(HashingPool, AWaitPastTheDeadlineIsRefused) {
    // The queue has room for eight, so the refusal comes from the zero wait and not from a full
    // queue.
    HashingPool pool(1, 8, 0ms);
    Holder holder(pool);
    EXPECT_FALSE(pool.Run([] {}));
    EXPECT_EQ(pool.Waiting(), 0u);
}

TEST(HashingPool, ASignUpBeyondTheSlotsAnswersBusyWithRetryAfter) {
    // One slot, no queue, the shipped cost: of sign-ups sent together some must find the slot taken.
    ServerProcess server({"--password-hash-cost", "interactive", "--hash-slots", "1", "--hash-queue", "0"});
    constexpr int Count = 6;
    struct Answer {
        int Status = 0;
        std::string RetryAfter, Body;
    };
    std::vector<Answer> answers(Count);
    std::latch go(Count);
    std::vector<std::thread> threads;
    for (int i = 0; i < Count; ++i)
        threads.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", server.IdentityPort());
            client.set_read_timeout(30);
            std::string body =
                nlohmann::json{{"name", "crowd" + std::to_string(i)}, {"password", "secret-1"}}.dump();
            go.arrive_and_wait();
            auto res = client.Post("/accounts", body, "application/json");
            // With no response Status stays 0, which fails the 503 check below.
            if (res)
                answers[static_cast<std::size_t>(i)] = {res->status, res->get_header_value("Retry-After"),
                                                        res->body};
        });
    for (auto& t : threads)
        t.join();
    int created = 0, busy = 0;
    for (const Answer& answer : answers) {
        if (answer.Status == 201) {
            ++created;
            EXPECT_TRUE(nlohmann::json::parse(answer.Body).contains("access_token"));
            continue;
        }
        ++busy;
        EXPECT_EQ(answer.Status, 503);
        EXPECT_EQ(answer.RetryAfter, "1");
        auto body = nlohmann::json::parse(answer.Body, nullptr, false);
        EXPECT_EQ(body["error"]["code"], "busy") << answer.Body;
    }
    EXPECT_GE(created, 1);
    EXPECT_GE(busy, 1);
}

} // namespace ZoltTest
