#include "model/cache_write.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tcl.h>

#include "model/cache_fault.h"
#include "model/cache_items.h"
#include "model/cache_walk.h"
#include "model/model.h"
#include "model/model_object.h"
#include "support/err.h"
#include "support/path.h"

namespace fen {

namespace {

constexpr std::size_t OBJECT_TABLE_SIZE = 500000;
constexpr std::size_t STRING_TABLE_SIZE = 10000;

struct CacheWriter {
    std::FILE* out = nullptr;
    std::string temp_path; // where the file is written until it is complete
    int write_errno = 0;   // of the first write that failed
    Application* application = nullptr;
    // Numbered by the first pass; the later passes walk alike and meet each
    // object first when its number comes up.
    std::unordered_map<const void*, uint32_t> numbers;
    uint32_t next_number = 1;
    std::unordered_map<uint16_t, uint32_t> file_numbers; // file handle -> file number
    // The texts belong to the model, which outlives the dump.
    std::unordered_map<std::string_view, uint32_t> strings;
    std::vector<std::string_view> string_list;
    uint32_t record_class = 0;
    char record_form = 0;
    uint32_t run_class = 0;
    uint32_t run_count = 0;
    uint32_t link_class = 0;
    bool list_empty = true;
};

// The writer of the dump under way lives here, not on the stack, so that a
// crash recovered inside a dump leaves its tables reachable; the next dump
// closes and clears what it left.
CacheWriter current_writer;
// The temporary file of the dump under way, for a signal handler.
const char* volatile temp_in_progress = nullptr;

void writer_reset() {
    temp_in_progress = nullptr;
    if (current_writer.out) std::fclose(current_writer.out);
    if (!current_writer.temp_path.empty()) unlink(current_writer.temp_path.c_str());
    current_writer = CacheWriter{};
}

[[gnu::format(printf, 2, 3)]] void emit(CacheWriter& writer, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int written = std::vfprintf(writer.out, format, arguments);
    va_end(arguments);
    if (written < 0 && writer.write_errno == 0) writer.write_errno = errno ? errno : EIO;
}

void put(CacheWriter& writer, uint32_t value) { emit(writer, " %x", value); }

uint32_t cache_obj_id(const CacheWriter& writer, const void* object) {
    auto found = writer.numbers.find(object);
    return found != writer.numbers.end() ? found->second : 0;
}

uint32_t cache_file_index(const CacheWriter& writer, uint16_t handle) {
    auto found = writer.file_numbers.find(handle);
    return found != writer.file_numbers.end() ? found->second : 0;
}

uint32_t concrete_class(void* object, uint32_t family) { return model_object_class(object, family); }

uint32_t string_number(CacheWriter& writer, const char* text) {
    auto [entry, added] = writer.strings.try_emplace(text ? text : "", 0);
    if (added) {
        entry->second = static_cast<uint32_t>(writer.string_list.size() + 1);
        writer.string_list.push_back(entry->first);
    }
    return entry->second;
}

// 1 the first time the pass meets the object.
bool first_meeting(CacheWriter& writer, const void* object) {
    if (cache_obj_id(writer, object) != writer.next_number) return false;
    ++writer.next_number;
    return true;
}

void register_texts(void* object, uint32_t family, void* data) {
    auto& writer = *static_cast<CacheWriter*>(data);
    if (!writer.numbers.try_emplace(object, writer.next_number).second) return;
    ++writer.next_number;
    const CacheClass& info = cache_class(concrete_class(object, family));
    for (uint32_t i = 0; i < info.value_count; ++i)
        if (info.values[i].get_text) string_number(writer, info.values[i].get_text(object));
}

void flush_run(CacheWriter& writer) {
    if (writer.run_count == 0) return;
    emit(writer, "\nn %x %x", writer.run_class, writer.run_count);
    writer.record_form = 'n';
    writer.record_class = writer.run_class;
    writer.run_count = 0;
}

bool is_global_object_symbol(const CacheWriter& writer, void* object, uint32_t code) {
    if (code != CLASS_SymbolFunction && code != CLASS_SymbolVariable) return false;
    return static_cast<Symbol*>(object)->definedIn == writer.application->scopeGlobal;
}

void write_values(CacheWriter& writer, void* object, const CacheClass& info) {
    if (info.located) {
        auto* located = static_cast<Origin*>(object);
        put(writer, Origin_get_line(located));
        put(writer, cache_file_index(writer, Origin_get_file_handle(located)));
    }
    for (uint32_t i = 0; i < info.value_count; ++i) {
        const CacheValue& value = info.values[i];
        put(writer, value.get_text ? string_number(writer, value.get_text(object)) : value.get(object));
    }
}

void write_object(void* object, uint32_t family, void* data) {
    auto& writer = *static_cast<CacheWriter*>(data);
    if (!first_meeting(writer, object)) return;
    uint32_t code = concrete_class(object, family);
    const CacheClass& info = cache_class(code);
    if (info.runs) {
        if (writer.run_count == 0 || writer.run_class != code) {
            flush_run(writer);
            writer.run_class = code;
        }
        ++writer.run_count;
        return;
    }
    flush_run(writer);
    char form = is_global_object_symbol(writer, object, code) ? 'g' : 'o';
    if (writer.record_form != form || writer.record_class != code) emit(writer, "\n%c %x", form, code);
    writer.record_form = form;
    writer.record_class = code;
    write_values(writer, object, info);
}

int32_t write_element(void* element, void* data) {
    auto& writer = *static_cast<CacheWriter*>(data);
    // An element without a number would read as the end of the list.
    uint32_t number = cache_obj_id(writer, element);
    if (number == 0) return 0;
    emit(writer, writer.list_empty ? " {%x" : " %x", number);
    writer.list_empty = false;
    return 0;
}

void write_links(void* object, uint32_t family, void* data) {
    auto& writer = *static_cast<CacheWriter*>(data);
    uint32_t number = writer.next_number;
    if (!first_meeting(writer, object)) return;
    uint32_t code = concrete_class(object, family);
    const CacheClass& info = cache_class(code);
    if (!info.links) return;
    if (writer.link_class == code) put(writer, number);
    else emit(writer, "\nl %x %x", code, number);
    writer.link_class = code;
    for (uint32_t i = 0; i < info.link_count; ++i) {
        const CacheLink& item = info.links[i];
        if (!item.list) {
            put(writer, cache_obj_id(writer, item.get(object)));
            continue;
        }
        writer.list_empty = true;
        item.iterate(object, write_element, &writer);
        emit(writer, "%s", writer.list_empty ? " 0" : "}");
    }
}

void write_strings(CacheWriter& writer) {
    emit(writer, "S %x\n", static_cast<uint32_t>(writer.string_list.size()));
    for (std::string_view text : writer.string_list) emit(writer, "s %s\n", cache_quote_text(text.data()).c_str());
}

void write_model(CacheWriter& writer, const char* path, const std::vector<std::string>& sources) {
    emit(writer, "v %x\n", CACHE_VERSION);
    for (const std::string& source : sources) emit(writer, "m %s\n", cache_quote_text(source.c_str()).c_str());
    Application* application = writer.application;
    if (!application) {
        emit(writer, "S 0\n\nz 0\n");
        return;
    }
    uint32_t file_number = 1;
    for (File* file = application->file; file; file = file->next_file)
        writer.file_numbers.try_emplace(file->handle, file_number++);
    writer.numbers.reserve(OBJECT_TABLE_SIZE);
    writer.strings.reserve(STRING_TABLE_SIZE);
    cache_walk_application(application, register_texts, &writer);
    write_strings(writer);
    std::fflush(writer.out);
    cache_fault_point("FEN_CRASH_CACHE_WRITE", path);

    writer.next_number = 1;
    cache_walk_application(application, write_object, &writer);
    flush_run(writer);
    uint32_t objects = writer.next_number - 1;
    writer.next_number = 1;
    cache_walk_application(application, write_links, &writer);
    // A reader tells a whole file from one cut short by this record.
    emit(writer, "\nz %x\n", objects);
}

bool open_temp(CacheWriter& writer, const char* path) {
    // Through the temporary name, so that nothing appears under the path
    // itself; a folder that cannot be made gives the reason why.
    if (!path_make_dirs((std::string(path) + ".XXXXXX").c_str())) return false;
    int fd = path_create_beside(path, &writer.temp_path);
    if (fd < 0) return false;
    temp_in_progress = writer.temp_path.c_str();
    writer.out = fdopen(fd, "w");
    if (!writer.out) close(fd);
    return writer.out != nullptr;
}

// Closes the complete file and renames it into place; 0 on the first failure, with errno set.
bool finish(CacheWriter& writer, const char* path) {
    std::FILE* out = writer.out;
    writer.out = nullptr;
    bool flushed = std::fflush(out) == 0;
    int flush_errno = errno;
    bool closed = std::fclose(out) == 0;
    if (writer.write_errno != 0 || !flushed) {
        errno = writer.write_errno ? writer.write_errno : flush_errno;
        return false;
    }
    return closed && std::rename(writer.temp_path.c_str(), path) == 0;
}

} // namespace

std::string cache_quote_text(const char* text) {
    int flags = 0;
    Tcl_ScanElement(text, &flags);
    if (std::strchr(text, '\n')) flags |= TCL_DONT_USE_BRACES;
    // Backslash quoting at most doubles a text; an empty one becomes "{}".
    std::string quoted(2 * std::strlen(text) + 3, '\0');
    quoted.resize(static_cast<std::size_t>(Tcl_ConvertElement(text, quoted.data(), flags)));
    return quoted;
}

int cache_write_file(const char* path, const std::vector<std::string>& sources) {
    writer_reset();
    bool written = open_temp(current_writer, path);
    if (written) {
        current_writer.application = model_builtins.application;
        write_model(current_writer, path, sources);
        written = finish(current_writer, path);
    }
    if (!written) err_report_errno(SEV_ERROR, path);
    else current_writer.temp_path.clear();
    writer_reset();
    return written ? 1 : 0;
}

void cache_write_abandon() { writer_reset(); }

void cache_write_remove_temp_now() {
    if (const char* temp = temp_in_progress) unlink(temp);
}

} // namespace fen
