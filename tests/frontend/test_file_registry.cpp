// The file registry's index against the model's own file list: files of a
// destroyed or set-aside model, and files the model made itself.
#include <gtest/gtest.h>

#include <vector>

#include "common/model_builder.h"
#include "model/file_registry.h"
#include "model/model.h"
#include "model/model_create.h"

using namespace fen;

namespace {

// Follows next_file from the head, so the vector has the order of the model's own list. The
// pointers remain the model's.
std::vector<File*> files_of(const Application* application)
{
    std::vector<File*> files;
    for (File* file = application->file; file != nullptr; file = file->next_file)
        files.push_back(file);
    return files;
}

// Adds the file straight to the current model without going through file_of_path, so the index is
// not told of it.
File* own_file(const char* path)
{
    File* file = File_new();
    File_set_pathname(file, path);
    return Application_add_file(model_builtins.application, file);
}

} // namespace

// Destroyed models tend to give their addresses to the next one.
TEST(FileRegistry, EachNewModelGetsFilesOfItsOwn)
{
    for (int round = 0; round < 3; ++round) {
        // Ends with each round, so the next round works on a new model.
        test::ModelSession session;
        File* unit = file_of_path("unit.c");
        File* header = file_of_path("inc/h.h");
        // A leading "./" makes no difference: both spellings give the same File.
        EXPECT_EQ(file_of_path("./unit.c"), unit);
        // The list is newest first, and a file left from an earlier round would show up as an
        // extra entry.
        EXPECT_EQ(files_of(session.application()), (std::vector<File*>{header, unit})) << round;
    }
}

TEST(FileRegistry, FilesOfASetAsideModelAreNotHandedOut)
{
    test::ModelSession first;
    File* first_unit = file_of_path("unit.c");
    // Saved before the model is set aside, because the globals are the way back to it.
    const ModelBuiltins first_model = model_builtins;
    model_forget_current();
    model_create();
    File* unit = file_of_path("unit.c");
    EXPECT_NE(unit, first_unit);
    EXPECT_EQ(files_of(model_builtins.application), (std::vector<File*>{unit}));
    // The second model has to go while it is still the current one; only then are the first
    // model's globals put back.
    model_destroy();
    model_builtins = first_model;
    EXPECT_EQ(file_of_path("unit.c"), first_unit);
}

TEST(FileRegistry, FilesTheModelMadeItselfAreFoundNewestFirst)
{
    test::ModelSession session;
    File* registered = file_of_path("a.c");
    File* made = own_file("b.c");
    EXPECT_EQ(file_of_path("b.c"), made);
    File* again = own_file("a.c");
    // The newer of two files with one path wins, although the registered one stays in the list.
    EXPECT_EQ(file_of_path("a.c"), again);
    EXPECT_EQ(files_of(session.application()), (std::vector<File*>{again, made, registered}));
}
