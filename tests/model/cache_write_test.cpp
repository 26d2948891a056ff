// The model cache writer: the exact bytes of the format, the quoting of
// texts, and write errors.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "common/model_builder.h"
#include "model/cache_fixture.h"

namespace fen {
namespace {

using fen_test::ScratchDir;
using test::ModelSession;

TEST(CacheWrite, FreshModelIsWrittenAsTheGoldenFile) {
    ScratchDir dir;
    ModelSession session;
    EXPECT_EQ(test::dump_model(dir), fen_test::read_file(FEN_TEST_DATA "/fresh_model.dmp"));
}

// An empty Application and global scope, then hand-built objects.
class CacheWriteRecords : public ::testing::Test {
protected:
    void SetUp() override { test::start_empty_model(); }
    ScratchDir dir;
    ModelSession session;
};

TEST_F(CacheWriteRecords, RecordsShareLinesByClassAndForm) {
    Application* application = session.application();
    File* file = test::build_file("a.c");
    for (uint32_t line : {1, 4, 9}) {
        Comment* comment = test::at(Comment_new(), file, line);
        Comment_set_lineCount(comment, 2);
        File_add_comment(file, comment);
    }
    SymbolFunction* f = test::build_function(session.global(), "f");
    test::build_function(session.global(), "g");
    // A function symbol of another scope starts a record of its own.
    ScopeBlock* block = ScopeBlock_new();
    Scope_link_subScope(f->function->scopeFunction, block);
    SymbolFunction* local = test::at(SymbolFunction_new(), file, 7);
    Symbol_set_name(local, "g");
    Scope_link_symbolDef(block, local);
    InstructionDeclaration* declaration = test::at(InstructionDeclaration_new(), file, 7);
    InstructionSymbol_set_storage(declaration, 1);
    Application_add_instruction(application, declaration);
    TypeStruct* defining = test::at(TypeStruct_new(), file, 3);
    Application_add_type(application, defining);
    TypeStruct* relay = TypeStruct_new();
    *relay = *defining;
    relay->next_type = nullptr;
    TypeTagged_set_defining(relay, defining);
    Type_add_qualifier(relay, QualifierConst_new());
    Application_add_relayType(application, relay);
    EXPECT_EQ(test::dump_model(dir),
              test::sealed("v 5\nw \nS 3\ns a.c\ns g\ns f\n"
                           "\no b 1"
                           "\no 2 9 1 2 4 1 2 1 1 2" // three comments on one line
                           "\ng 65 0 0 2 0 0 3"      // both global function symbols
                           "\nn 1a 2"
                           "\no 5f 0 0\no 5e 0 0\no 5d 0 0\no 5e 0 0"
                           "\no 65 7 1 2" // a function symbol of a block scope
                           "\no 5d 0 0 0 0"
                           "\nn 1 1"
                           "\no 47 7 1 1 1"     // the storage code twice
                           "\no 85 3 1 0 3 1 1" // defining struct, then its relay copy
                           "\nn 59 1"
                           "\nl b 1 {2 3 4}"
                           "\nl 1a 7 {5} a 0 8 {6} c 0"
                           "\nl 5f 9 {5 6} {a c} 0 {7 8}"
                           "\nl 5e a 0 {b} 0 0"
                           "\nl 5d b 0 0 0 0"
                           "\nl 5e c 0 {e f} 0 0"
                           "\nl 5d e {d} 0 0 0 f 0 0 0 0"
                           "\nl 1 10 {12} {13} 0 0 {11} {1} 0"
                           "\nl 47 11 0 0 0"
                           "\nl 85 12 0 0 13 {14} {12}", // the relay's members: its defining type
                           0x14));
}

TEST(CacheQuote, EveryTextIsOneListElementOnOneLine) {
    Tcl_FindExecutable(nullptr);
    for (const char* text : {"plain", "", "two words", "{open", "close}", "{a b}", "\"quoted\"", "back\\slash",
                             "new\nline", "{new\nline}", "#hash", "$dollar [cmd]", "trailing\\", " lead", "tab\tx"}) {
        std::string quoted = cache_quote_text(text);
        EXPECT_EQ(quoted.find('\n'), std::string::npos) << text;
        int count = 0;
        const char** elements = nullptr;
        ASSERT_EQ(Tcl_SplitList(nullptr, quoted.c_str(), &count, &elements), TCL_OK) << quoted;
        ASSERT_EQ(count, 1) << quoted;
        EXPECT_STREQ(elements[0], text);
        Tcl_Free(reinterpret_cast<char*>(elements));
    }
}

// Nothing but the complete file under its name: no temporary file is left.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

TEST_F(CacheWriteRecords, MissingFolderIsMadeAndOnlyTheCompleteFileIsLeft) {
    std::string path = dir / "made/cache/model.dmp";
    EXPECT_EQ(cache_write_file(path.c_str()), 1);
    EXPECT_EQ(names_in(dir / "made/cache"), std::vector<std::string>{"model.dmp"});
}

TEST_F(CacheWriteRecords, UnwritableFolderIsReportedAndNothingIsWritten) {
    std::string path = dir.write("plain", "") + "/model.dmp";
    testing::internal::CaptureStderr();
    EXPECT_EQ(cache_write_file(path.c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), path + ": Error:  Not a directory\n");
}

// Root passes every permission: the child writes as nobody.
void write_into_locked_folder(const std::string& locked) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    _exit(cache_write_file((locked + "/cache/model.dmp").c_str()) == 0 ? 0 : 1);
}

TEST_F(CacheWriteRecords, AFolderThatCannotBeMadeIsReportedWithTheSystemsReason) {
    std::string locked = dir / "locked";
    std::filesystem::create_directory(locked);
    chmod(dir.path().c_str(), 0755);
    chmod(locked.c_str(), 0555);
    EXPECT_EXIT(write_into_locked_folder(locked), ::testing::ExitedWithCode(0),
                "locked/cache/model.dmp: Error: +Permission denied");
}

// The limit cuts every file the child writes, the death test's copy of its
// standard error too: the child names the file from inside its folder, so
// that the message fits whatever the folder's path.
void limit_file_size_in(const std::string& folder) {
    std::signal(SIGXFSZ, SIG_IGN);
    if (chdir(folder.c_str()) != 0) std::exit(2);
    rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// The child is a copy of a process whose other threads (an earlier test's
// checkers) it lacks: a leak check at exit would take their memory for leaks
// and could not write its report past the limit.
[[noreturn]] void end_child(bool passed) {
    _exit(passed ? 0 : 1);
}

// A file that could not be written whole keeps the earlier one in place.
void write_over_with_small_file_size_limit(const std::string& folder) {
    limit_file_size_in(folder);
    cache_write_file("model.dmp");
    end_child(fen_test::read_file("model.dmp") == "earlier" && names_in(".").size() == 1);
}

TEST_F(CacheWriteRecords, FailedWriteLeavesTheEarlierFile) {
    test::build_function(session.global(), "a_function_name_long_enough_to_pass_the_limit");
    dir.write("model.dmp", "earlier");
    EXPECT_EXIT(write_over_with_small_file_size_limit(dir.path()), ::testing::ExitedWithCode(0),
                "model.dmp: Error: +File too large");
}

// A file system that fills up half-way: the child may write only a few bytes.
void write_with_small_file_size_limit(const std::string& folder) {
    limit_file_size_in(folder);
    int written = cache_write_file("model.dmp");
    end_child(written == 0 && std::filesystem::is_empty("."));
}

TEST_F(CacheWriteRecords, FullFileSystemIsReportedAndThePartialFileRemoved) {
    test::build_function(session.global(), "a_function_name_long_enough_to_pass_the_limit");
    EXPECT_EXIT(write_with_small_file_size_limit(dir.path()), ::testing::ExitedWithCode(0),
                "model.dmp: Error: +File too large");
}

} // namespace
} // namespace fen
