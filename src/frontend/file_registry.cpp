#include "frontend/file_registry.h"

#include <cstdlib>
#include <cstring>

#include <tcl.h>

#include "model/model.h"
#include "support/path.h"

namespace fen {

// The registry is the Application's file list, so a path keeps its File for
// the whole model, across every source analysed into it.
File* file_of_path(const char* path)
{
    char* normalized = path_normalize(path);
    const char* text = normalized != nullptr ? normalized : "";
    // Line markers ask for every file again and again, and paths share long
    // prefixes: comparing lengths first keeps the search cheap.
    const size_t length = std::strlen(text);
    File* file = model_builtins.application->file;
    for (; file != nullptr; file = file->next_file) {
        if (file->pathname == nullptr)
            continue;
        int name_length = 0;
        const char* name = Tcl_GetStringFromObj(file->pathname, &name_length);
        if (static_cast<size_t>(name_length) == length && std::memcmp(name, text, length) == 0)
            break;
    }
    if (file == nullptr) {
        file = File_new();
        File_set_pathname(file, text);
        Application_add_file(model_builtins.application, file);
    }
    std::free(normalized);
    return file;
}

// Comments arrive mostly in line order, so the search starts where the last
// one was inserted.
void file_comment_add(File* file, int32_t line, int32_t line_count)
{
    if (file == nullptr || line < 1)
        return;
    const auto comment_line = [](const Comment* c) { return static_cast<int32_t>(c->line); };
    Comment** slot = file->commentInsertion;
    if (*slot != nullptr && comment_line(*slot) > line)
        slot = &file->comment;
    while (*slot != nullptr && comment_line(*slot) < line)
        slot = &(*slot)->next_comment;
    file->commentInsertion = slot;
    for (; *slot != nullptr && comment_line(*slot) == line; slot = &(*slot)->next_comment)
        if (Comment_get_lineCount(*slot) == line_count)
            return;
    Comment* comment = Comment_new();
    comment->file_handle = file->handle;
    Origin_set_line(comment, static_cast<uint32_t>(line));
    Comment_set_lineCount(comment, line_count);
    comment->next_comment = *slot;
    *slot = comment;
}

} // namespace fen
