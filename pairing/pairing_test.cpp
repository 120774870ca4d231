// Tests of the pairing exchange: what waits in the store and for how long,
// values that are not pairing values, and a store that cannot be used.
#include "pairing/pairing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/user_store_fixture.h"

namespace vantrel {
namespace {

using Pairing = testing::UserStoreTest;
using testing::at;
using testing::ScopedEnv;
using testing::stamp;

// The tests run the exchange under a FixedClock against a store set up beforehand, then check what
// it hands back and what it leaves behind. A path comes back only when the stored time lies within
// the window on either side of the clock's; otherwise the result is empty, yet the new launch's
// value is still written. An unusable store gives nullopt instead, with the cause in the error and
// the log.
TEST_F(Pairing, WhatWaitsInTheStore) {
    const TimePoint noon = at("2024-12-01 12:00:00");
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // nothing: no store yet
        TimePoint now;
        std::string waits;
        std::vector<std::string> log;
    };
    // The window takes the absolute difference and rejects only what exceeds 30: 11:59:30 is
    // exactly 30 s before noon and pairs, 11:59:29 is 31 s and does not, and 12:00:20, ahead of
    // the clock, pairs at 20 s.
    const Case cases[] = {
        {"no store", std::nullopt, noon, "", {"w, FileNotFoundError"}},
        {"a cleared pair", "2024-12-01 11:59:50,", noon, "", {}},
        {"fresh", "2024-12-01 11:59:50,/w/a.txt", noon, "/w/a.txt", {}},
        {"30 s exactly", "2024-12-01 11:59:30,/w/a.txt", noon, "/w/a.txt", {}},
        {"30.5 s", "2024-12-01 11:59:30,/w/a.txt", at("2024-12-01 12:00:00", 500), "", {}},
        {"stale", "2024-12-01 11:59:29,/w/a.txt", noon, "", {}},
        {"clock set back", "2024-12-01 12:00:20,/w/a.txt", noon, "/w/a.txt", {}},
        {"clock set back too far", "2024-12-01 12:00:31,/w/a.txt", noon, "", {}},
        {"commas in the path", "2024-12-01 11:59:50,/w/a,b,,c.txt", noon, "/w/a,b,,c.txt", {}},
    };
    for (const Case& c : cases) {
        forget_store();
        if (c.stored) store(*c.stored);
        // Drops what setting up the store may have logged, so the check below sees only the
        // exchange's own lines.
        new_messages();
        FixedClock clock(c.now);
        EXPECT_EQ(exchange_waiting_path("/w/new.txt", clock), c.waits) << c.name;
        EXPECT_EQ(new_messages(), c.log) << c.name;
        EXPECT_EQ(stored(), stamp(c.now) + ",/w/new.txt") << c.name;
    }
}

TEST_F(Pairing, StoredTimesDropTheFraction) {
    // Stored at 12:00:00.9 as 12:00:00: a launch at 12:00:30.5, only 29.6 s
    // later, is already out of the window.
    const std::pair<int, const char*> cases[] = {{30000, "/w/a.txt"}, {30500, ""}};
    // The 900 ms are lost on storing, so a clock at 30000 ms measures 30 s and pairs, while 30500
    // ms measures 30.5 s.
    for (auto [millis, waits] : cases) {
        forget_store();
        FixedClock clock(at("2024-12-01 12:00:00", 900));
        EXPECT_EQ(exchange_waiting_path("/w/a.txt", clock), "");
        EXPECT_EQ(stored(), "2024-12-01 12:00:00,/w/a.txt");
        clock.set(at("2024-12-01 12:00:00", millis));
        EXPECT_EQ(exchange_waiting_path("/w/b.txt", clock), waits) << millis;
    }
}

TEST_F(Pairing, ValuesOfAnotherFormWaitForNothing) {
    // The last value needs its explicit length of 30: built from the literal alone it would end at
    // the NUL and leave the valid path /w/a.
    const std::string values[] = {
        "",
        "2024-12-01 11:59:50 /w/a.txt",
        "2024/12/01 11:59:50,/w/a.txt",
        "2024-12-01T11:59:50,/w/a.txt",
        "2024-12-01 11:59:50.5,/w/a.txt",
        "2024-13-01 11:59:50,/w/a.txt",
        ",/w/a.txt",
        "/w/a.txt,2024-12-01 11:59:50",
        "2024-12-01 11:59:50,/w/\xff.txt",
        std::string("2024-12-01 11:59:50,/w/a\0b.txt", 30),
    };
    FixedClock clock(at("2024-12-01 12:00:00"));
    for (const std::string& value : values) {
        store(value);
        new_messages();
        EXPECT_EQ(exchange_waiting_path("/w/new.txt", clock), "") << value;
        EXPECT_EQ(new_messages(), std::vector<std::string>{}) << value;
        EXPECT_EQ(stored(), "2024-12-01 12:00:00,/w/new.txt") << value;
    }
}

TEST_F(Pairing, AnUnusableStoreIsNeitherReadNorWrittenAndSaysWhy) {
    for (const UnusableStore& c : unusable_stores()) {
        ScopedEnv state("XDG_STATE_HOME", c.state.c_str());
        FixedClock clock(at("2024-12-01 12:00:00"));
        Error error;
        EXPECT_EQ(exchange_waiting_path("/w/a.txt", clock, &error), std::nullopt) << c.state;
        EXPECT_EQ(error.text, c.why);
        // The exchange returns at its first failure, hence one line; a store reported as not found
        // would have put a "w" line before it.
        EXPECT_EQ(new_messages(), std::vector<std::string>{"e, " + std::string(c.why)});
    }
}

}  // namespace
}  // namespace vantrel
