// The file registry's index against the model's own file list: files of a
// destroyed or set-aside model, and files the model made itself.
#include <gtest/gtest.h>

#include <vector>

#include "common/model_builder.h"
#include "model/file_handle.h"
#include "model/file_registry.h"
#include "model/model.h"
#include "model/model_create.h"

using namespace fen;

namespace {

std::vector<File*> files_of(const Application* application) {
    std::vector<File*> files;
    for (File* file = application->file; file != nullptr; file = file->next_file) files.push_back(file);
    return files;
}

File* own_file(const char* path) {
    File* file = File_new();
    File_set_pathname(file, path);
    return Application_add_file(model_builtins.application, file);
}

} // namespace

// Destroyed models tend to give their addresses to the next one.
TEST(FileRegistry, EachNewModelGetsFilesOfItsOwn) {
    for (int round = 0; round < 3; ++round) {
        test::ModelSession session;
        File* unit = file_of_path("unit.c");
        File* header = file_of_path("inc/h.h");
        EXPECT_EQ(file_of_path("./unit.c"), unit);
        EXPECT_EQ(files_of(session.application()), (std::vector<File*>{header, unit})) << round;
    }
}

// Its places are then the ones the run numbered for the path before.
TEST(FileRegistry, APathMadeAgainTakesTheHandleItHadWhenFree) {
    // Paths of its own: the handles a path had earlier in the run are kept by it.
    uint16_t unit_handle = 0, header_handle = 0;
    {
        test::ModelSession session;
        unit_handle = file_of_path("again.c")->handle;
        header_handle = file_of_path("inc/again.h")->handle;
    }
    test::ModelSession session;
    // In the other order, so that the handle freed last goes to the other path first.
    File* header = file_of_path("inc/again.h");
    File* unit = file_of_path("again.c");
    EXPECT_EQ(header->handle, header_handle);
    EXPECT_EQ(unit->handle, unit_handle);
    for (File* file : {header, unit}) EXPECT_EQ(file_handle_lookup(file->handle), file);
    // A set-aside model keeps its handles: the same path then gets another.
    const ModelBuiltins kept = model_builtins;
    model_forget_current();
    model_create();
    File* again = file_of_path("again.c");
    EXPECT_NE(again->handle, unit_handle);
    EXPECT_EQ(file_handle_lookup(unit_handle), unit);
    model_destroy();
    model_builtins = kept;
}

TEST(FileRegistry, AModelGivingBackItsHandlesKeepsItsFilesButNotTheirHandles) {
    test::ModelSession session;
    File* unit = file_of_path("unit.c");
    const uint16_t handle = unit->handle;
    const ModelBuiltins kept = model_builtins;
    file_handles_give_back(kept.application);
    EXPECT_EQ(unit->handle, 0);
    EXPECT_EQ(file_handle_lookup(handle), nullptr);
    model_forget_current();
    model_create();
    EXPECT_EQ(file_of_path("unit.c")->handle, handle);
    model_destroy();
    model_builtins = kept;
}

TEST(FileRegistry, FilesOfASetAsideModelAreNotHandedOut) {
    test::ModelSession first;
    File* first_unit = file_of_path("unit.c");
    const ModelBuiltins first_model = model_builtins;
    model_forget_current();
    model_create();
    File* unit = file_of_path("unit.c");
    EXPECT_NE(unit, first_unit);
    EXPECT_EQ(files_of(model_builtins.application), (std::vector<File*>{unit}));
    model_destroy();
    model_builtins = first_model;
    EXPECT_EQ(file_of_path("unit.c"), first_unit);
}

TEST(FileRegistry, FilesTheModelMadeItselfAreFoundNewestFirst) {
    test::ModelSession session;
    File* registered = file_of_path("a.c");
    File* made = own_file("b.c");
    EXPECT_EQ(file_of_path("b.c"), made);
    File* again = own_file("a.c");
    EXPECT_EQ(file_of_path("a.c"), again);
    EXPECT_EQ(files_of(session.application()), (std::vector<File*>{again, made, registered}));
}
