// Cache files checked ahead on other threads: a file that changed after its
// check ahead is checked as it is now.
#include <chrono>
#include <cstdio>
#include <thread>

#include "model/cache_check_ahead.h"
#include "model/cache_fixture.h"

namespace fen {
namespace {

using fen_test::ScratchDir;

TEST(CacheCheckAhead, AFileChangedAfterItsCheckIsCheckedAsItIsNow) {
    ScratchDir dir;
    const std::string made = test::sealed("v 5\nw -DA=1\nS 0\n", 0);
    const std::string remade = test::sealed("v 5\nw -DA=22\nS 0\n", 0);
    struct Case {
        const char* change;
        void (*apply)(const ScratchDir&, const std::string& path, const std::string& remade);
    };
    const Case cases[] = {
        {"unchanged", [](const ScratchDir&, const std::string&, const std::string&) {}},
        {"replaced", [](const ScratchDir& d, const std::string& path,
                        const std::string& text) { std::rename(d.write("new.dmp", text).c_str(), path.c_str()); }},
        {"altered in place",
         [](const ScratchDir& d, const std::string&, const std::string&) {
             std::string text = fen_test::read_file(d / "m.dmp");
             text[text.find("-DA")] = '+';
             d.write("m.dmp", text);
         }},
        {"removed", [](const ScratchDir&, const std::string& path, const std::string&) { std::remove(path.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const std::string path = dir.write("m.dmp", made);
        cache_check_ahead({path});
        // Time for the threads to check it first; the result must not depend on whether they did.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        c.apply(dir, path, remade);
        const CacheCheck now = cache_check_file_header(path.c_str());
        const CacheCheck soon = cache_check_header_soon(path.c_str());
        EXPECT_EQ(soon.readable, now.readable);
        EXPECT_EQ(soon.fault, now.fault);
        EXPECT_EQ(soon.line.words, now.line.words);
    }
}

} // namespace
} // namespace fen
