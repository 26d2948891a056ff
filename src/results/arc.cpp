/*
 * Writes the results model as a sectioned text file: a header with the component names, one block
 * per component, and optionally the entities section. arc_write first walks the modules backwards,
 * listing names and removing what is not a component, then walks forwards to write the blocks.
 * Within a block the controls must be written before the data, because arc_write_controls assigns
 * the sequence numbers that arc_write_data prints. The entities section draws on two temporary
 * files, which are used up by the copy.
 */
#include "results/arc.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "instrument/insttemp.h"
#include "results/res.h"
#include "support/dlist.h"
#include "support/entdef.h"
#include "support/err.h"
#include "support/list.h"
#include "support/path.h"
#include "support/str.h"

namespace fen {

namespace {

constexpr size_t LineCut = 109;
constexpr size_t CopyBlock = 1024;

struct CounterLine {
    const char* name;
    int32_t type;
};

// The table order is the output order. Each type is one more than its index in
// ModuleRecord::counters, so INST prints counters[1] and COMM prints counters[0].
constexpr CounterLine CounterLines[] = {
    {"INST", 2}, {"COMM", 1}, {"OOPN", 3}, {"OPEN", 4}, {"OOPT", 5}, {"OPET", 6},
};

constexpr const char* EntitiesDefinitions = "Entities_Definitions DEFINITIONS ::= BEGIN\n"
                                            "source_description ::= SEQUENCE OF {\n"
                                            "  SEQUENCE {\n"
                                            "    num integer,\n"
                                            "    pathname string\n"
                                            "  }\n"
                                            "}\n"
                                            "component_description ::= SEQUENCE OF {\n"
                                            "  SEQUENCE {\n"
                                            "    num integer,\n"
                                            "    name string\n"
                                            "  }\n"
                                            "}\n"
                                            "mcdc_description ::= SEQUENCE OF {\n"
                                            "  SEQUENCE {\n"
                                            "    source integer,\n"
                                            "    component integer,\n"
                                            "    description string\n"
                                            "  }\n"
                                            "}\n";

template <class T>
T* element_of(ListNode* node) {
    return static_cast<T*>(node->element);
}

// Long texts go out in pieces of 109 characters, each continued with a backslash.
void write_cut(FILE* stream, const std::string& text) {
    size_t at = 0;
    // A text of exactly 109 characters is not cut, and one of 250 goes out as 109, 109 and 32. The
    // last piece gets no line end, which is left to the caller.
    for (; text.size() - at > LineCut; at += LineCut) {
        std::fwrite(text.data() + at, 1, LineCut, stream);
        std::fputs("\\\n", stream);
    }
    std::fwrite(text.data() + at, 1, text.size() - at, stream);
}

void write_name_line(FILE* stream, const ModuleRecord* module, const char* date) {
    // Only the name is cut; the date follows the last piece whatever the length.
    write_cut(stream, module->name);
    std::fprintf(stream, " %s\n", date);
}

void write_line_end(FILE* stream, const ControlEntry* entry) {
    // The text is written only when flagged as changed; otherwise the line ends right after the
    // number.
    if (entry->text_changed)
        std::fprintf(stream, "%s,\n", entry->text ? entry->text : "");
    else
        std::fputc('\n', stream);
}

bool written_as_block(const ModuleRecord* module) {
    // An excluded component stays in the model but appears neither in the name list nor as a
    // block.
    return module->type == MODULE_COMPONENT && !module->excluded;
}

void write_block(FILE* stream, const ResultsObject* results, ModuleRecord* module, const char* date) {
    std::fputs("*MO*\n", stream);
    write_name_line(stream, module, date);
    std::fprintf(stream, ".EM.\n%s\n.DT.\n", results->ef_text);
    for (const CounterLine& line : CounterLines)
        std::fprintf(stream, "%s%11d\n", line.name, module->counters[line.type - 1]);
    std::fputs(".DC.\n", stream);
    // Must come before arc_write_data, which prints the sequence numbers set here.
    arc_write_controls(stream, module);
    std::fputs(".DA.\n", stream);
    arc_write_data(stream, results, module);
    std::fputs(".CD.\n", stream);
    for (ListNode* node = module->code_lines->head; node; node = node->next) {
        const char* line = element_of<const char>(node);
        // Empty code lines are left out.
        if (*line) std::fprintf(stream, "%s\n", line);
    }
}

// Closes the generator's temporary file, copies it whole and removes it.
void copy_temp_file(FILE* stream, int which) {
    FILE* temp = insttemp_stream(which);
    if (!temp) return;
    // Copied before the file is forgotten, as the path is still needed to reopen and remove it.
    std::string path = insttemp_path(which);
    // Closing flushes what is still buffered, so that reading the file again finds all of it.
    std::fclose(temp);
    insttemp_forget(which);
    FILE* input = path_open(path.c_str(), "r", SEV_ERROR);
    if (!input) return;
    char block[CopyBlock];
    size_t count;
    while ((count = std::fread(block, 1, sizeof block, input)) > 0) std::fwrite(block, 1, count, stream);
    std::fclose(input);
    std::remove(path.c_str());
}

void write_entities(FILE* stream, const char* source_path, bool any_block) {
    std::fputs(EntitiesDefinitions, stream);
    std::fputs("source_description ::= {\n", stream);
    // The one source gets number 1. Without any block the list stays in place but empty.
    if (any_block) {
        std::fputs("{1, ", stream);
        entdef_write_string(stream, source_path ? source_path : "");
        std::fputs("}\n", stream);
    }
    std::fputs("}\n", stream);
    std::fputs("component_description ::= {", stream);
    copy_temp_file(stream, INST_FUNCTION_TABLE);
    std::fputs("\n}\n", stream);
    std::fputs("mcdc_description ::= {", stream);
    copy_temp_file(stream, INST_MCDC_DESCRIPTIONS);
    std::fputs("\n}\n", stream);
    std::fputs("END\n", stream);
}

} // namespace

void arc_write_controls(FILE* stream, ModuleRecord* module) {
    int32_t sequence = 0;
    const ControlEntry* run = nullptr; // the first entry of a pending RIEN run
    int32_t run_length = 0;
    auto close_run = [&] {
        // The line and text come from the first entry of the run, the length from all of them.
        std::fprintf(stream, "/%d;#%d.", run_length, run->line);
        write_line_end(stream, run);
        run = nullptr;
    };
    for (ListNode* node = module->controls->head; node; node = node->next) {
        auto* entry = element_of<ControlEntry>(node);
        // A label has to be printed in front of its own entry, so a labelled entry can start a run
        // but not extend one.
        bool extends_run = entry->code == CONTROL_RIEN && list_is_empty(entry->labels);
        // The pending run is closed before anything of this entry is written, or its count would
        // land after the new labels.
        if (run && !(extends_run && str_eq(entry->text, run->text))) close_run();
        for (ListNode* label = entry->labels->head; label; label = label->next)
            std::fprintf(stream, "!%s", element_of<const char>(label));
        if (entry->code != CONTROL_RIEN) {
            ++sequence;
            std::fprintf(stream, ":%s ", ControlCodeTable[entry->code]);
            for (ListNode* target = entry->targets->head; target; target = target->next)
                std::fprintf(stream, "/%s", element_of<const char>(target));
            std::fprintf(stream, ";#%d.", entry->line);
            write_line_end(stream, entry);
        } else {
            if (!run) {
                run = entry;
                run_length = 0;
                ++sequence;
                std::fprintf(stream, ":%s ", ControlCodeTable[CONTROL_RIEN]);
            }
            ++run_length;
        }
        // Set on every entry, also on those folded into a run, since data references may point at
        // any of them.
        entry->sequence = sequence;
    }
    // A run at the end of the list has no following entry to close it.
    if (run) close_run();
}

void arc_write_data(FILE* stream, const ResultsObject* results, ModuleRecord* module) {
    for (ListNode* node = module->data->head; node; node = node->next) {
        auto* item = element_of<DataItem>(node);
        char* key = res_format_key(results, item);
        // The key is copied into the string because this function has to free what res_format_key
        // returns.
        std::string line = key;
        std::free(key);
        for (ListNode* ref = item->references->head; res_references_on() && ref; ref = ref->next) {
            auto* reference = element_of<DataReference>(ref);
            // A reference with value 2 to the entry numbered 4 adds " 4#2,". With references
            // switched off the line is the key alone.
            line += " " + std::to_string(reference->entry->sequence) + "#" + std::to_string(reference->value) + ",";
        }
        write_cut(stream, line);
        std::fputc('\n', stream);
    }
}

void arc_write(ResultsObject* results, const char* date, const char* source_path, bool with_entities) {
    if (!results) {
        err_fatal("Attempt to handle null pointer.");
        return;
    }
    char* path = res_take_archive_path();
    // When the file cannot be opened, the function returns before the model is changed.
    FILE* stream = path_open(path, "w", SEV_ERROR);
    std::free(path);
    if (!stream) return;
    date = date ? date : "";
    std::fprintf(stream, "<archive %s>\n*NA*\n%s\n.EF.\n%s\n*CV*\n%s\n*CM*\n%s\n", results->archive_name,
                 results->na_text, results->ef_text, results->cv_text, results->cv_text);
    DList* modules = results->modules;
    // Names go out from tail to head, while the blocks below go from head to tail.
    for (DListNode* node = modules->tail; node;) {
        // Fetched first, because the node may be removed from the list before the loop moves on.
        DListNode* before = node->prev;
        auto* module = static_cast<ModuleRecord*>(node->element);
        if (module->type != MODULE_COMPONENT) {
            // dlist_remove_current works on the cursor, so it must be set to this node first.
            modules->cursor = node;
            dlist_remove_current(modules);
        } else if (written_as_block(module)) {
            write_name_line(stream, module, date);
        }
        node = before;
    }
    // Tells the entities section whether there is a source to describe.
    bool any_block = false;
    for (DListNode* node = modules->head; node; node = node->next) {
        auto* module = static_cast<ModuleRecord*>(node->element);
        if (!written_as_block(module)) continue;
        write_block(stream, results, module, date);
        any_block = true;
    }
    std::fputs("*FI*\n", stream);
    if (with_entities) write_entities(stream, source_path, any_block);
    std::fclose(stream);
}

} // namespace fen
