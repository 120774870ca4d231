// The hand-over of work to the thread of a Tcl interpreter (no Tk needed).
#include "ui/tk_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vantrel {
namespace {

class TclThreadRunnerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { Tcl_FindExecutable(nullptr); }
    void SetUp() override { interp_ = Tcl_CreateInterp(); }
    void TearDown() override { Tcl_DeleteInterp(interp_); }

    // Serves this thread's events until `finished` is set.
    void serve_until(const std::atomic<bool>& finished) {
        while (!finished) Tcl_DoOneEvent(TCL_ALL_EVENTS);
    }

    Tcl_Interp* interp_ = nullptr;
};

TEST_F(TclThreadRunnerTest, RunsEachPieceOfWorkOnTheOwnerInOrderAndWaitsForIt) {
    TclThreadRunner runner;
    const std::thread::id owner = std::this_thread::get_id();
    std::vector<std::string> seen;
    std::atomic<bool> finished = false;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            std::string value;
            runner.run([&] {
                EXPECT_EQ(std::this_thread::get_id(), owner);
                Tcl_SetVar(interp_, "n", std::to_string(i).c_str(), 0);
                value = Tcl_GetVar(interp_, "n", 0);
            });
            seen.push_back(value);  // the result is there once run() returned
        }
        runner.run([&] { finished = true; });
    });
    serve_until(finished);
    worker.join();
    ASSERT_EQ(seen.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(seen[i], std::to_string(i));
}

TEST_F(TclThreadRunnerTest, PassesAnExceptionBackToTheWaitingThread) {
    TclThreadRunner runner;
    std::atomic<bool> finished = false;
    std::string caught;
    std::thread worker([&] {
        try {
            runner.run([] { throw std::runtime_error("chooser failed"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        runner.run([&] { finished = true; });
    });
    serve_until(finished);
    worker.join();
    EXPECT_EQ(caught, "chooser failed");
}

TEST_F(TclThreadRunnerTest, IsServedWhileTheOwnerWaitsInANestedLoop) {
    // A modal dialog runs its own loop (vwait) on the owner: work queued by a
    // worker must still run there, here ending that very wait.
    TclThreadRunner runner;
    std::thread worker([&] { runner.run([&] { Tcl_SetVar(interp_, "answer", "42", 0); }); });
    ASSERT_EQ(Tcl_Eval(interp_, "vwait answer; set answer"), TCL_OK);
    worker.join();
    EXPECT_STREQ(Tcl_GetStringResult(interp_), "42");
}

TEST_F(TclThreadRunnerTest, RunsDirectlyWhenCalledOnTheOwner) {
    TclThreadRunner runner;
    bool ran = false;
    runner.run([&] { ran = true; });
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace vantrel
