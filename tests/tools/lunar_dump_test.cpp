// lunar-dump's day listing: one line for every day of the conversion's span, in order.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "lunar/lunar_date.h"

namespace {

// Runs the lunar-dump program through a pipe and checks its standard output and exit status.
// RunLunarDump gathers the output as lines; the listing test checks their number and then looks up
// sample days by their distance from the first day. This closer ends the pipe if a test leaves
// early.
struct PipeCloser {
    void operator()(std::FILE* pipe) const { pclose(pipe); }
};

std::vector<std::string> RunLunarDump()
{
    std::vector<std::string> lines;
    std::unique_ptr<std::FILE, PipeCloser> pipe(popen(LUNAR_DUMP_PATH, "r"));
    if (!pipe) {
        ADD_FAILURE() << "cannot start " << LUNAR_DUMP_PATH;
        return lines;
    }
    std::string line;
    // The character is kept in an int so that EOF stays distinct from every byte value.
    for (int c = std::fgetc(pipe.get()); c != EOF; c = std::fgetc(pipe.get())) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    EXPECT_TRUE(line.empty()) << "last line has no newline: " << line;
    // release() gives up ownership first, so the pipe is closed once, here, where the exit status
    // can be checked.
    EXPECT_EQ(pclose(pipe.release()), 0) << "exit status";
    return lines;
}

TEST(LunarDumpTest, ListsEveryDayOfTheSpan)
{
    const std::vector<std::string> lines = RunLunarDump();
    ASSERT_EQ(lines.size(), 54008u);  // 1901-02-19 .. 2048-12-31

    struct Row {
        int year, month, day;
        const char* line;
    };
    const Row rows[] = {
        {1901, 2, 19, "1901-02-19\t1901\t1\t1\t0"},     // first day
        {2023, 3, 22, "2023-03-22\t2023\t2\t1\t1"},     // first day of a leap month
        {2024, 2, 10, "2024-02-10\t2024\t1\t1\t0"},     // a New Year's Day
        {2048, 12, 31, "2048-12-31\t2048\t11\t27\t0"},  // last day
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // Lines are one day apart, so the distance from 1901-02-19 is the index: 0 for the first
        // row and 54007 for the last.
        const auto index = static_cast<std::size_t>(
            lunar::DaysBetween(static_cast<std::uint16_t>(row.year), static_cast<std::uint16_t>(row.month),
                               static_cast<std::uint16_t>(row.day), 1901, 2, 19));
        ASSERT_LT(index, lines.size());
        EXPECT_EQ(lines[index], row.line);
    }
}

TEST(LunarDumpTest, RefusesUnknownOptions)
{
    const std::string command = std::string(LUNAR_DUMP_PATH) + " --no-such-mode 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // Standard error is discarded by the shell, so an immediate EOF means that the refusal printed
    // nothing to standard output.
    EXPECT_EQ(std::fgetc(pipe), EOF) << "nothing on standard output";
    const int status = pclose(pipe);
    // pclose returns a wait status, and the exit code in it is meaningful only after a normal
    // exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
