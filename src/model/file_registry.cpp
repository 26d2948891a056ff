#include "model/file_registry.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <tcl.h>

#include "model/file_handle.h"
#include "model/model.h"
#include "support/htab.h"
#include "support/path.h"

namespace fen {

namespace {

constexpr int32_t FILE_INDEX_BUCKETS = 1021;

// What the index knows of a File without touching it: its handle, and the
// path object it had, held so that no later File can have it by chance. A
// File of a destroyed model has lost its handle or has another path object,
// so the index never hands it out.
struct IndexedFile {
    uint16_t handle;
    Tcl_Obj* pathname;
};

// Line markers ask for every file again and again: the index keeps the
// Application's file list by path. Files join the list at its head (also the
// model's own), so bringing the index in step reads the list down to the
// newest File already in it.
struct FileIndex {
    HashTable* by_path; // normalized path -> IndexedFile
    // Every source names the same headers again by the same text: the path
    // as given leads to its entry of by_path for as long as that entry lives.
    HashTable* by_text; // path as given -> IndexedFile of by_path
    Application* application;
    File* newest;
    Tcl_Obj* newest_pathname;
};
FileIndex file_index;

// The handles a path had in earlier models: a File made again for it takes
// one of them when free, so that the places of its lines are the ones the
// run numbered before (each model of a cached line makes its files anew).
constexpr std::size_t HANDLES_KEPT = 8;
std::unordered_map<std::string, std::vector<uint16_t>> handles_of_path;

void take_earlier_handle(File* file, const char* path) {
    std::vector<uint16_t>& earlier = handles_of_path[path];
    for (uint16_t handle : earlier)
        if (handle == file->handle || file_handle_move(file, handle)) return;
    if (earlier.size() < HANDLES_KEPT) earlier.push_back(file->handle);
}

void release_indexed(void* value) {
    auto* indexed = static_cast<IndexedFile*>(value);
    Tcl_DecrRefCount(indexed->pathname);
    delete indexed;
}

void forget_all() {
    htab_free(file_index.by_path, release_indexed);
    htab_free(file_index.by_text, nullptr);
    file_index = {htab_new(FILE_INDEX_BUCKETS), htab_new(FILE_INDEX_BUCKETS), model_builtins.application, nullptr,
                  nullptr};
}

IndexedFile* index_file(File* file) {
    Tcl_IncrRefCount(file->pathname);
    auto* indexed = new IndexedFile{file->handle, file->pathname};
    const char* path = Tcl_GetString(file->pathname);
    if (void* old = htab_lookup(file_index.by_path, path)) {
        release_indexed(old);
        htab_clear(file_index.by_text, 1);
    }
    htab_set(file_index.by_path, path, indexed);
    file_index.newest = file;
    file_index.newest_pathname = file->pathname;
    return indexed;
}

bool is_newest_indexed(const File* file) {
    return file == file_index.newest && file->pathname == file_index.newest_pathname;
}

// Older Files first, so that of two with one path the newer is kept, as a
// search from the head would find it.
void bring_in_step() {
    if (file_index.by_path == nullptr || file_index.application != model_builtins.application) forget_all();
    std::vector<File*> unseen;
    File* file = model_builtins.application->file;
    for (; file != nullptr && !is_newest_indexed(file); file = file->next_file)
        if (file->pathname != nullptr) unseen.push_back(file);
    if (file == nullptr && file_index.newest != nullptr) forget_all();
    for (auto it = unseen.rbegin(); it != unseen.rend(); ++it) index_file(*it);
}

File* live_file(const IndexedFile* indexed) {
    if (indexed == nullptr) return nullptr;
    File* file = file_handle_lookup(indexed->handle);
    return file != nullptr && file->pathname == indexed->pathname ? file : nullptr;
}

} // namespace

// The registry is the Application's file list, so a path keeps its File for
// the whole model, across every source analysed into it.
File* file_of_path(const char* path) {
    bring_in_step();
    const char* given = path != nullptr ? path : "";
    auto* indexed = static_cast<IndexedFile*>(htab_lookup(file_index.by_text, given));
    if (File* file = live_file(indexed)) return file;
    char* normalized = path_normalize(given);
    const char* text = normalized != nullptr ? normalized : "";
    indexed = static_cast<IndexedFile*>(htab_lookup(file_index.by_path, text));
    File* file = live_file(indexed);
    if (file == nullptr) {
        file = File_new();
        take_earlier_handle(file, text);
        File_set_pathname(file, text);
        Application_add_file(model_builtins.application, file);
        indexed = index_file(file);
    }
    htab_set(file_index.by_text, given, indexed);
    std::free(normalized);
    return file;
}

GivenHandles file_handles_give_back(Application* model) {
    GivenHandles given;
    for (File* file = model ? model->file.get() : nullptr; file != nullptr; file = file->next_file) {
        given.emplace_back(file, file->handle);
        file_handle_release(file->handle);
        file->handle = 0;
    }
    return given;
}

std::vector<uintptr_t> file_handles_lend(const GivenHandles& given) {
    std::vector<uintptr_t> displaced;
    displaced.reserve(given.size());
    for (const auto& [file, handle] : given) {
        displaced.push_back(file_handle_lend(handle, file));
        file->handle = handle;
    }
    return displaced;
}

void file_handles_return(const GivenHandles& given, const std::vector<uintptr_t>& displaced) {
    // Backwards, so that a handle lent twice ends with what held it first.
    for (std::size_t i = given.size(); i-- > 0;) {
        file_handle_restore(given[i].second, displaced[i]);
        given[i].first->handle = 0;
    }
}

// Comments arrive mostly in line order, so the search starts where the last
// one was inserted.
void file_comment_add(File* file, int32_t line, int32_t line_count) {
    if (file == nullptr || line < 1) return;
    const auto comment_line = [](const Comment* c) { return static_cast<int32_t>(Origin_get_line(c)); };
    Ref<Comment>* slot = file->commentInsertion;
    if (*slot != nullptr && comment_line(*slot) > line) slot = &file->comment;
    while (*slot != nullptr && comment_line(*slot) < line) slot = &(*slot)->next_comment;
    file->commentInsertion = slot;
    for (; *slot != nullptr && comment_line(*slot) == line; slot = &(*slot)->next_comment)
        if (Comment_get_lineCount(*slot) == line_count) return;
    Comment* comment = Comment_new();
    Origin_place(comment, file->handle, static_cast<uint32_t>(line));
    Comment_set_lineCount(comment, line_count);
    comment->next_comment = *slot;
    *slot = comment;
}

} // namespace fen
