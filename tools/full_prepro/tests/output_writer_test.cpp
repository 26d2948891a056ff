#include "output_writer.h"

#include <gtest/gtest.h>

#include "fp_run.h"

namespace fen {
namespace {

TEST(OutputWriter, PiecesAroundAndBeyondTheBufferArriveWhole) {
    // Small pieces up to the buffer's end, a piece larger than the buffer and blanks across its end.
    const std::string big((1 << 20) + 5, 'b');
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::string expected;
    {
        OutputWriter out(file);
        for (int i = 0; i < 150000; ++i) out.text("tok", true);
        expected += "tok";
        for (int i = 1; i < 150000; ++i) expected += " tok";
        out.newline();
        out.indent(700000);
        out.text(big, true);
        out.newline();
        expected += "\n" + std::string(699999, ' ') + big + "\n";
        out.flush();
        EXPECT_TRUE(out.ok());
    }
    std::rewind(file);
    EXPECT_EQ(fptest_read_stream(file), expected);
    std::fclose(file);
}

} // namespace
} // namespace fen
