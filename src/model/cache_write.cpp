#include "model/cache_write.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tcl.h>

#include "model/cache_fault.h"
#include "model/cache_items.h"
#include "model/cache_object_table.h"
#include "model/cache_walk.h"
#include "model/model.h"
#include "model/model_object.h"
#include "support/err.h"
#include "support/pending_file.h"
#include "support/strpool.h"

namespace fen {

namespace {

constexpr std::size_t STRING_TABLE_SIZE = 10000;
// The text is handed to the file in pieces of about this size.
constexpr std::size_t OUTPUT_PIECE = 1 << 20;

struct Walked {
    void* object;
    uint32_t code; // the concrete class
};

struct CacheWriter {
    PendingFile out;
    int write_errno = 0;    // of the first write that failed
    std::vector<char> text; // not yet handed to the file: the first used bytes
    std::size_t used = 0;
    uint32_t checksum = 0; // of the text handed so far
    Application* application = nullptr;
    // Every object once, in the order of the walk: its number is its place + 1.
    std::vector<Walked> objects;
    std::vector<uint32_t> file_numbers; // file handle -> file number, 0 for none
    // The texts belong to the model, which outlives the dump.
    std::unordered_map<std::string_view, uint32_t> strings;
    std::vector<std::string_view> string_list;
    uint32_t record_class = 0;
    char record_form = 0;
    uint32_t run_class = 0;
    uint32_t run_count = 0;
    uint32_t link_class = 0;
    // What the walk met and what the links name, in their order: gathered
    // first and numbered apart, the table's slots taken ahead of their use.
    std::vector<Walked> met; // with the class code of each one's walk family
    std::vector<const void*> targets;
    std::vector<uint32_t> list_lengths;
    std::vector<uint32_t> target_numbers;
};

// The writer of the dump under way lives here, not on the stack, so that a
// crash recovered inside a dump leaves its tables reachable; the next dump
// closes and clears what it left.
CacheWriter current_writer;
// The numbers of the dump under way: kept from one dump to the next with the
// room the earlier ones needed.
CacheObjectTable& numbers = *new CacheObjectTable;
// The string number of each interned text the dump under way has met, by the
// text's number in the intern table; kept from one dump to the next, with
// the entries set by one dump cleared at its end.
struct StringsByTextNumber {
    std::vector<uint32_t> numbers;
    std::vector<uint32_t> set;
};
StringsByTextNumber& strings_by_text = *new StringsByTextNumber;
// The temporary file of the dump under way, for a signal handler.
const char* volatile temp_in_progress = nullptr;

void writer_reset() {
    temp_in_progress = nullptr;
    pending_file_abandon(current_writer.out);
    current_writer = CacheWriter{};
    numbers.clear();
    for (uint32_t text : strings_by_text.set) strings_by_text.numbers[text] = 0;
    strings_by_text.set.clear();
}

void write_out(CacheWriter& writer) {
    if (writer.write_errno == 0 && !pending_file_write(writer.out, writer.text.data(), writer.used))
        writer.write_errno = errno;
    writer.used = 0;
}

// Hands the text to the file, the checksum taken of it.
void hand_over(CacheWriter& writer) {
    writer.checksum = cache_checksum(writer.text.data(), writer.used, writer.checksum);
    write_out(writer);
}

// Room for size more bytes of text.
char* room(CacheWriter& writer, std::size_t size) {
    if (writer.used + size > writer.text.size()) {
        if (writer.used >= OUTPUT_PIECE) hand_over(writer);
        if (writer.used + size > writer.text.size()) writer.text.resize(std::max(OUTPUT_PIECE, writer.used + size) * 2);
    }
    return writer.text.data() + writer.used;
}

void emit(CacheWriter& writer, std::string_view piece) {
    std::memcpy(room(writer, piece.size()), piece.data(), piece.size());
    writer.used += piece.size();
}

// "%x" of the value, after the given text.
void put_after(CacheWriter& writer, std::string_view before, uint64_t value) {
    // The digits are written in place, last first, two a step.
    static constexpr auto pairs = [] {
        std::array<char, 512> table{};
        for (int i = 0; i < 256; ++i) {
            table[2 * i] = "0123456789abcdef"[i >> 4];
            table[2 * i + 1] = "0123456789abcdef"[i & 15];
        }
        return table;
    }();
    const std::size_t length = value ? std::size_t(67 - __builtin_clzll(value)) / 4 : 1;
    char* into = room(writer, before.size() + length);
    std::memcpy(into, before.data(), before.size());
    char* at = into + before.size() + length;
    for (; value >= 256; value >>= 8) {
        at -= 2;
        std::memcpy(at, &pairs[2 * (value & 255)], 2);
    }
    if (value >= 16) {
        at -= 2;
        std::memcpy(at, &pairs[2 * value], 2);
    } else {
        *--at = pairs[2 * value + 1];
    }
    writer.used += before.size() + length;
}

void put(CacheWriter& writer, uint64_t value) {
    put_after(writer, " ", value);
}

// A record letter at the start of a line, and its first number.
void begin_record(CacheWriter& writer, char letter, uint32_t value) {
    const char start[] = {'\n', letter, ' '};
    put_after(writer, std::string_view(start, sizeof start), value);
}

uint32_t cache_obj_id(const CacheWriter&, const void* object) {
    return numbers.find(object);
}

uint32_t cache_file_index(const CacheWriter& writer, uint16_t handle) {
    return handle < writer.file_numbers.size() ? writer.file_numbers[handle] : 0;
}

uint32_t string_number(CacheWriter& writer, const char* text) {
    auto [entry, added] = writer.strings.try_emplace(text ? text : "", 0);
    if (added) {
        entry->second = static_cast<uint32_t>(writer.string_list.size() + 1);
        writer.string_list.push_back(entry->first);
    }
    return entry->second;
}

// A value's text: one that the model holds interned is looked up by its
// number, and by its content only the first time.
uint32_t text_string_number(CacheWriter& writer, const CacheValue& value, void* object) {
    if (!value.get_text_number) return string_number(writer, value.get_text(object));
    const uint32_t text = value.get_text_number(object);
    if (text == 0) return string_number(writer, nullptr);
    std::vector<uint32_t>& by_text = strings_by_text.numbers;
    if (text >= by_text.size()) by_text.resize(std::max<std::size_t>(text + 1u, 2 * by_text.size()), 0);
    if (by_text[text] == 0) {
        by_text[text] = string_number(writer, strpool_global_text(text));
        strings_by_text.set.push_back(text);
    }
    return by_text[text];
}

// How far ahead of its use a slot of the table is taken into the cache.
constexpr std::size_t LookAhead = 16;

void meet(void* object, uint32_t family, void* data) {
    static_cast<CacheWriter*>(data)->met.push_back({object, family});
}

// Numbers each object the first time the walk met it, and its texts the
// first time one of them is met.
void number_objects(CacheWriter& writer) {
    for (std::size_t i = 0; i < writer.met.size(); ++i) {
        if (i + LookAhead < writer.met.size()) {
            numbers.prefetch(writer.met[i + LookAhead].object);
            __builtin_prefetch(writer.met[i + LookAhead].object);
        }
        void* object = writer.met[i].object;
        if (!numbers.add(object, uint32_t(writer.objects.size() + 1))) continue;
        uint32_t code = model_object_class(object, writer.met[i].code);
        writer.objects.push_back({object, code});
        const CacheClass& info = cache_class(code);
        for (uint32_t v = 0; v < info.value_count; ++v)
            if (info.values[v].get_text) text_string_number(writer, info.values[v], object);
    }
}

void flush_run(CacheWriter& writer) {
    if (writer.run_count == 0) return;
    begin_record(writer, 'n', writer.run_class);
    put(writer, writer.run_count);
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
        put(writer, value.get_text ? text_string_number(writer, value, object) : value.get(object));
    }
}

void write_object(CacheWriter& writer, const Walked& walked) {
    const CacheClass& info = cache_class(walked.code);
    if (info.runs) {
        if (writer.run_count == 0 || writer.run_class != walked.code) {
            flush_run(writer);
            writer.run_class = walked.code;
        }
        ++writer.run_count;
        return;
    }
    flush_run(writer);
    char form = is_global_object_symbol(writer, walked.object, walked.code) ? 'g' : 'o';
    if (writer.record_form != form || writer.record_class != walked.code) begin_record(writer, form, walked.code);
    writer.record_form = form;
    writer.record_class = walked.code;
    write_values(writer, walked.object, info);
}

int32_t gather_element(void* element, void* data) {
    static_cast<CacheWriter*>(data)->targets.push_back(element);
    return 0;
}

// The objects the links name, and the lengths of the lists among them.
void gather_links(CacheWriter& writer) {
    for (const Walked& walked : writer.objects) {
        const CacheClass& info = cache_class(walked.code);
        for (uint32_t i = 0; i < info.link_count; ++i) {
            const CacheLink& item = info.links[i];
            if (!item.list) {
                writer.targets.push_back(item.get(walked.object));
                continue;
            }
            std::size_t before = writer.targets.size();
            item.iterate(walked.object, gather_element, &writer);
            writer.list_lengths.push_back(uint32_t(writer.targets.size() - before));
        }
    }
    writer.target_numbers.resize(writer.targets.size());
    for (std::size_t i = 0; i < writer.targets.size(); ++i) {
        if (i + LookAhead < writer.targets.size()) numbers.prefetch(writer.targets[i + LookAhead]);
        writer.target_numbers[i] = cache_obj_id(writer, writer.targets[i]);
    }
}

void write_links(CacheWriter& writer) {
    const uint32_t* target = writer.target_numbers.data();
    const uint32_t* length = writer.list_lengths.data();
    uint32_t number = 0;
    for (const Walked& walked : writer.objects) {
        ++number;
        const CacheClass& info = cache_class(walked.code);
        if (!info.links) continue;
        if (writer.link_class != walked.code) begin_record(writer, 'l', walked.code);
        put(writer, number);
        writer.link_class = walked.code;
        for (uint32_t i = 0; i < info.link_count; ++i) {
            if (!info.links[i].list) {
                put(writer, *target++);
                continue;
            }
            bool empty = true;
            for (const uint32_t* end = target + *length++; target < end; ++target) {
                // An element without a number would read as the end of the list.
                if (*target == 0) continue;
                put_after(writer, empty ? " {" : " ", *target);
                empty = false;
            }
            emit(writer, empty ? " 0" : "}");
        }
    }
}

void write_text_line(CacheWriter& writer, char letter, const std::string& element) {
    const char start[] = {letter, ' '};
    emit(writer, std::string_view(start, 2));
    emit(writer, element);
    emit(writer, "\n");
}

// What the model was made from, before the model itself.
void write_line_record(CacheWriter& writer, const CacheLineRecord& line) {
    // The words as one Tcl list, each element quoted on its own.
    emit(writer, "w ");
    for (std::size_t i = 0; i < line.words.size(); ++i) {
        if (i > 0) emit(writer, " ");
        emit(writer, cache_quote_text(line.words[i].c_str()));
    }
    emit(writer, "\n");
    for (const std::string& source : line.sources) write_text_line(writer, 'm', cache_quote_text(source.c_str()));
    for (const CacheInput& input : line.inputs) {
        emit(writer, "i");
        put(writer, input.digest.size);
        put(writer, input.digest.crc);
        put(writer, input.digest.adler);
        emit(writer, " ");
        emit(writer, cache_quote_text(input.path.c_str()));
        emit(writer, "\n");
    }
}

void write_strings(CacheWriter& writer) {
    emit(writer, "S");
    put(writer, uint32_t(writer.string_list.size()));
    emit(writer, "\n");
    for (std::string_view text : writer.string_list) write_text_line(writer, 's', cache_quote_text(text.data()));
}

void write_model(CacheWriter& writer, const char* path, const CacheLineRecord& line) {
    emit(writer, "v");
    put(writer, CACHE_VERSION);
    emit(writer, "\n");
    write_line_record(writer, line);
    Application* application = writer.application;
    if (application) {
        uint32_t file_number = 1;
        for (File* file = application->file; file; file = file->next_file) {
            if (file->handle >= writer.file_numbers.size()) writer.file_numbers.resize(file->handle + 1u, 0);
            // The first File of a handle keeps its number.
            if (writer.file_numbers[file->handle] == 0) writer.file_numbers[file->handle] = file_number;
            ++file_number;
        }
        writer.strings.reserve(STRING_TABLE_SIZE);
        cache_walk_application(application, meet, &writer);
        number_objects(writer);
    }
    write_strings(writer);
    hand_over(writer);
    cache_fault_point("FEN_CRASH_CACHE_WRITE", path);

    for (const Walked& walked : writer.objects) write_object(writer, walked);
    flush_run(writer);
    gather_links(writer);
    write_links(writer);
    // A reader tells a whole file from one cut short or altered by this record.
    hand_over(writer);
    begin_record(writer, 'z', uint32_t(writer.objects.size()));
    put(writer, writer.checksum);
    emit(writer, "\n");
    write_out(writer);
}

bool open_temp(CacheWriter& writer, const char* path) {
    if (!pending_file_open(path, writer.out)) return false;
    temp_in_progress = writer.out.temp.c_str();
    return true;
}

// Renames the complete file into place; false on the first failure, with errno set.
bool finish(CacheWriter& writer, const char* path) {
    if (writer.write_errno != 0) {
        errno = writer.write_errno;
        return false;
    }
    temp_in_progress = nullptr;
    return pending_file_commit(writer.out, path);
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

bool cache_write_model(const char* path, Application* model, const CacheLineRecord& line) {
    writer_reset();
    bool written = open_temp(current_writer, path);
    if (written) {
        current_writer.application = model;
        write_model(current_writer, path, line);
        written = finish(current_writer, path);
    }
    int failure = errno;
    writer_reset();
    errno = failure;
    return written;
}

int cache_write_file(const char* path, const CacheLineRecord& line) {
    if (cache_write_model(path, model_builtins.application, line)) return 1;
    err_report_errno(SEV_ERROR, path);
    return 0;
}

void cache_write_abandon() {
    writer_reset();
}

void cache_write_remove_temp_now() {
    if (const char* temp = temp_in_progress) unlink(temp);
}

} // namespace fen
