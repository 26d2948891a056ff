// The preprocessor runs ahead only where the sequential run would have run
// the same command, and what each source gets is what it gets one at a time.
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <regex>

#include "fake_prepro_fixture.h"
#include "analyser/pp_prefetch.h"
#include "parsing/scope.h"

namespace fen::test {
namespace {

class PrefetchTest : public FakePreproTest {
protected:
    void SetUp() override {
        FakePreproTest::SetUp();
        lex_set_dialect("ANSI");
        setenv("FEN_FAKE_PREPRO_REJECT", "rejected.c", 1);
        setenv("FEN_FAKE_PREPRO_KILL", "killed.c", 1);
        runs_path = write_temp("");
        setenv("FEN_FAKE_PREPRO_RUNS", runs_path.c_str(), 1);
    }
    void TearDown() override {
        pp_prefetch_reset(0);
        for (const char* name : {"FEN_FAKE_PREPRO_REJECT", "FEN_FAKE_PREPRO_KILL", "FEN_FAKE_PREPRO_RUNS"})
            unsetenv(name);
        std::remove(runs_path.c_str());
        FakePreproTest::TearDown();
    }

    // Opens the line's sources in turn, skipping those named in skipped, and
    // gives for each opened one its result, messages, counts and text.
    std::string open_line(int cap, const std::vector<const char*>& sources, const std::string& skipped = "") {
        pp_prefetch_reset(cap);
        job_reset_for_tests();
        for (const char* source : sources) job_add_source(source);
        std::string outcome;
        for (const char* source = job_next_source(); source; source = job_next_source()) {
            if (skipped.find(source) != std::string::npos) continue;
            err_reset_for_tests();
            testing::internal::CaptureStderr();
            int opened = open_source(source, 1);
            std::string err = testing::internal::GetCapturedStderr();
            outcome += std::string(source) + ": " + std::to_string(opened) + " errors " +
                       std::to_string(err_error_count()) + "\n" + err;
            if (opened) {
                unit_begin(pp_main_file());
                outcome += read_cooked();
                unit_end();
            }
            pp_reset();
        }
        // Temporary names count up through the whole test program.
        return std::regex_replace(outcome, std::regex("/t[0-9]+ "), "/tN ");
    }

    int runs_of(const std::string& source) {
        std::istringstream runs(slurp(runs_path));
        int count = 0;
        for (std::string line; std::getline(runs, line);) count += line == source;
        return count;
    }

    std::string runs_path;
};

TEST_F(PrefetchTest, FailingSourcesGiveTheSameResultsAtEveryCap) {
    const std::vector<const char*> line = {"a.c", "rejected.c", "killed.c", "d.c"};
    std::string one_at_a_time = open_line(1, line);
    EXPECT_NE(one_at_a_time.find("fake: rejected.c\nPreprocessing failed (exit status 2), rejected.c not analysed"),
              std::string::npos)
        << one_at_a_time;
    EXPECT_NE(one_at_a_time.find("killed by signal 9"), std::string::npos);
    EXPECT_EQ(runs_of("a.c"), 1);
    std::remove(runs_path.c_str());
    EXPECT_EQ(open_line(8, line), one_at_a_time);
    // The failed runs were made again in place, so that their messages are the
    // ones the sequential run gives.
    EXPECT_EQ(runs_of("a.c"), 1);
    EXPECT_EQ(runs_of("d.c"), 1);
    EXPECT_EQ(runs_of("rejected.c"), 2);
    EXPECT_EQ(runs_of("killed.c"), 2);
}

TEST_F(PrefetchTest, ResultsAreTakenOnlyForTheCommandOfTheirSource) {
    // skip.c is passed over, as a missing source is: what ran ahead for it is
    // dropped unseen.
    std::string outcome = open_line(8, {"a.c", "skip.c", "c.c"}, "skip.c");
    EXPECT_EQ(outcome.find("skip.c"), std::string::npos) << outcome;
    EXPECT_EQ(runs_of("c.c"), 1);

    // A command that changed after its run began is run again.
    pp_prefetch_reset(8);
    job_reset_for_tests();
    job_add_source("a.c");
    job_add_source("b.c");
    testing::internal::CaptureStderr();
    ASSERT_EQ(open_source(job_next_source(), 1), 1);
    testing::internal::GetCapturedStderr();
    pp_reset();
    lex_set_dialect("GNU");
    testing::internal::CaptureStderr();
    ASSERT_EQ(open_source(job_next_source(), 1), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "fake: b.c\n");
    EXPECT_EQ(runs_of("b.c"), 2);
}

// Instrumenting writes copies and runs a script for each source.
TEST_F(PrefetchTest, NothingRunsAheadWhileInstrumenting) {
    pp_prefetch_reset(8);
    job_add_source("a.c");
    job_add_source("b.c");
    job_set_instrument(1);
    testing::internal::CaptureStderr();
    ASSERT_EQ(open_source(job_next_source(), 1), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(slurp(runs_path), "a.c\n");
    job_set_instrument(0);
}

int allowed_cores() {
    cpu_set_t allowed;
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
}

TEST_F(PrefetchTest, TheCapComesFromTheEnvironment) {
    const int cores = allowed_cores();
    const struct {
        const char* value; // NULL: unset
        int cap;
        bool complains;
    } cases[] = {
        {nullptr, cores, false}, {"", cores, false}, {"1", 1, false}, {"8", 8, false},
        {"100000", 256, false},  {"0", 1, true},     {"-3", 1, true}, {"4x", 1, true},
    };
    for (const auto& c : cases) {
        if (c.value)
            setenv("FEN_PREPRO_JOBS", c.value, 1);
        else
            unsetenv("FEN_PREPRO_JOBS");
        pp_prefetch_reset(0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(pp_prefetch_cap(), c.cap) << (c.value ? c.value : "unset");
        EXPECT_EQ(!testing::internal::GetCapturedStderr().empty(), c.complains) << (c.value ? c.value : "unset");
    }
    unsetenv("FEN_PREPRO_JOBS");
}

// A CI runner or container often grants fewer processors than the machine has.
TEST_F(PrefetchTest, TheDefaultCapIsTheProcessorsThisProcessMayUse) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    unsetenv("FEN_PREPRO_JOBS");
    pp_prefetch_reset(0);
    const int cap = pp_prefetch_cap();
    sched_setaffinity(0, sizeof before, &before);
    EXPECT_EQ(cap, 1);
}

// Reading a pipe a second time would take its lines from the run driver.
TEST_F(PrefetchTest, APipedFileOfCFilesIsNotReadAhead) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string lines = "a.c\nb.c\n";
    ASSERT_EQ(write(ends[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    close(ends[1]);
    FILE* stream = fdopen(ends[0], "r");
    pp_prefetch_reset(8);
    pp_prefetch_follow(("/dev/fd/" + std::to_string(ends[0])).c_str(), stream);
    pp_prefetch_at_line(1);
    job_add_source("a.c");
    testing::internal::CaptureStderr();
    ASSERT_EQ(open_source(job_next_source(), 1), 1);
    testing::internal::GetCapturedStderr();
    char buffer[16] = {};
    EXPECT_EQ(std::string(buffer, std::fread(buffer, 1, sizeof buffer, stream)), lines);
    std::fclose(stream);
    pp_prefetch_follow(nullptr, nullptr);
}

} // namespace
} // namespace fen::test
