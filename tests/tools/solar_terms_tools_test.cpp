// The solar-term generator reproduces the committed table, and lunar-dump lists it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lunar/solar_terms.h"

namespace {

// Checks the solar-term table from two sides: the generator's output file must equal the committed
// file, and the listing from lunar-dump must match the compiled SolarTermTable entry by entry.
// Both programs run as child processes, and their exit status is checked along with their output.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct PipeCloser {
    void operator()(std::FILE* pipe) const { pclose(pipe); }
};

TEST(SolarTermGenerator, ReproducesTheCommittedTable)
{
    // mkstemp writes the unique name over the X's, so this must be a writable array. The generator
    // gets the path, not the descriptor.
    char path[] = "/tmp/solar-term-table-XXXXXX";
    const int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    close(descriptor);

    const std::string command = std::string(SOLAR_TERMS_PATH) + " " + path;
    const int status = std::system(command.c_str());
    const std::string generated = ReadFile(path);
    // Removed before the first assertion on the result, because a failing ASSERT returns at once
    // and would leave the file behind.
    std::remove(path);
    ASSERT_EQ(status, 0) << command;

    const std::string committed = ReadFile(COMMITTED_TABLE_PATH);
    // ReadFile gives an empty string for a file it cannot open, so a wrong path is caught here.
    ASSERT_FALSE(committed.empty()) << COMMITTED_TABLE_PATH;
    // Byte for byte; on a difference, name the first line that differs.
    if (generated != committed) {
        const std::vector<std::string> generatedLines = Lines(generated);
        const std::vector<std::string> committedLines = Lines(committed);
        for (std::size_t line = 0; line < std::min(generatedLines.size(), committedLines.size()); ++line) {
            ASSERT_EQ(generatedLines[line], committedLines[line]) << "line " << line + 1;
        }
        // Reached when all shared lines agree, for example when one file has extra lines or lacks
        // the final newline, which getline does not show.
        FAIL() << "generated " << generated.size() << " bytes, committed " << committed.size();
    }
}

TEST(LunarDumpTerms, ListsEveryEntryOfTheTable)
{
    std::unique_ptr<std::FILE, PipeCloser> pipe(popen(LUNAR_DUMP_PATH " --terms", "r"));
    ASSERT_TRUE(pipe);
    std::vector<std::string> lines;
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        // fgets keeps the newline, so the expected texts end in one too.
        lines.emplace_back(buffer);
    }
    EXPECT_EQ(pclose(pipe.release()), 0);
    ASSERT_EQ(lines.size(), lunar::SolarTermTable.size());
    EXPECT_EQ(lines.front(), "1880\t1\t01-06 05:41:45\n");
    EXPECT_EQ(lines[(2024 - 1880) * 24 + 2], "2024\t3\t02-04 16:26:47\n");
    EXPECT_EQ(lines.back(), "2079\t24\t12-22 01:43:12\n");
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const lunar::SolarTermEntry& entry = lunar::SolarTermTable[index];
        char expected[64];
        // The table holds 24 entries a year from 1880 on: index 3458 gives 1880 + 144 = 2024 and
        // 3458 % 24 + 1 = 3, the line checked above.
        std::snprintf(expected, sizeof expected, "%zu\t%zu\t%02d-%02d %02d:%02d:%02d\n", 1880 + index / 24,
                      index % 24 + 1, entry.month, entry.day, entry.hour, entry.minute, entry.second);
        ASSERT_EQ(lines[index], expected) << index;
    }
}

}  // namespace
