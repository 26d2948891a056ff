/*
 * Collects the names one call reads, writes and looks for in vain in the single static dep_record,
 * and turns them into Tcl commands. incr_init starts fresh lists, the add functions fill them
 * through add_unique, and incr_write or incr_write_file puts the text of incr_text at the path set
 * by incr_set_dep_file. Names looked for are left out of that text and are only handed out by
 * incr_looked_for. incr_reset also drops the command line and the path, which incr_init keeps.
 */
#include "analyser/incr.h"

#include <tcl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

#include "analyser/job.h"
#include "support/err.h"
#include "support/pending_file.h"
#include "support/slist.h"
#include "support/str.h"

namespace fen {

namespace {

// A source names hundreds of headers: each list's names are also kept in a
// set, so that adding one searches no list.
struct UniqueNames {
    SList* list = nullptr;
    std::unordered_set<std::string> names;
};

struct DepRecord {
    UniqueNames main_inputs; // the sources, in the order of the line
    UniqueNames inputs;
    UniqueNames looked_for;
    UniqueNames outputs;
    char* command_line;
    char* dep_file;
};

DepRecord dep_record;

// List and set are emptied together: a name left in the set would make add_unique drop it from the
// next list.
void free_list(UniqueNames& names) {
    if (names.list) slist_free_all(names.list);
    names.list = nullptr;
    names.names.clear();
}

void add_unique(UniqueNames& names, const char* name) {
    if (!name) return;
    if (!names.list) names.list = slist_new(str_equal_cb);
    // The set decides what is new; the list keeps the order of first mention, with its own copy of
    // the name.
    if (!names.names.insert(name).second) return;
    slist_append(names.list, strdup(name));
}

// Braces keep every character of a name whose braces balance and that holds
// no backslash; any other name is backslash-quoted.
bool braces_keep(const char* text) {
    int depth = 0;
    for (const char* c = text; *c; ++c) {
        if (*c == '\\') return false;
        if (*c == '{') ++depth;
        // A closing brace before its opening one, as in "}{", fails here although the final depth
        // would be 0.
        if (*c == '}' && --depth < 0) return false;
    }
    return depth == 0;
}

// One Tcl list element that reads back as the text when sourced.
std::string tcl_element(const char* text) {
    if (braces_keep(text)) return std::string("{") + text + "}";
    int flags = 0;
    int length = Tcl_ScanElement(text, &flags);
    // The scan gives an upper bound for the length, and the extra byte takes the closing NUL; the
    // resize below cuts to the real length.
    std::string element(static_cast<size_t>(length) + 1, '\0');
    length = Tcl_ConvertElement(text, element.data(), flags | TCL_DONT_USE_BRACES);
    element.resize(static_cast<size_t>(length));
    return element;
}

void write_list(std::string& text, const char* command, SList* names) {
    if (!names) return;
    for (SListCell* cell = names->head; cell; cell = cell->next)
        text += std::string(command) + " " + tcl_element(static_cast<const char*>(cell->element)) + "\n";
}

void free_lists() {
    for (UniqueNames* names :
         {&dep_record.main_inputs, &dep_record.inputs, &dep_record.looked_for, &dep_record.outputs})
        free_list(*names);
}

} // namespace

void incr_init() {
    free_lists();
    // These two exist even while empty; the main inputs and the looked-for names get a list with
    // their first name.
    dep_record.inputs.list = slist_new(str_equal_cb);
    dep_record.outputs.list = slist_new(str_equal_cb);
}

void incr_set_command_line(int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) line += ' ';
        // The words cc and "a b" become {cc} {a b}, so blanks inside a word survive.
        line += tcl_element(argv[i]);
    }
    str_replace(&dep_record.command_line, line.c_str());
}

void incr_set_command_text(const char* text) {
    str_replace(&dep_record.command_line, text);
}

void incr_add_main_input(const char* path) {
    add_unique(dep_record.main_inputs, path);
}

void incr_add_input(const char* name) {
    add_unique(dep_record.inputs, name);
}

const SList* incr_inputs() {
    return dep_record.inputs.list;
}

void incr_add_looked_for(const char* name) {
    add_unique(dep_record.looked_for, name);
}

const SList* incr_looked_for() {
    return dep_record.looked_for.list;
}

void incr_add_output(const char* name) {
    add_unique(dep_record.outputs, name);
}

void incr_set_dep_file(const char* path) {
    // NULL leaves an earlier path in force; incr_reset is what clears it.
    if (path) str_replace(&dep_record.dep_file, path);
}

int incr_write() {
    if (incr_write_file()) return 0;
    // Without a dependency file the call fails with no message, as there is no name to report.
    if (dep_record.dep_file) err_report_errno(SEV_ERROR, dep_record.dep_file);
    return -1;
}

std::string incr_text() {
    std::string text;
    if (dep_record.command_line) text += std::string("incr::DepCommandLine ") + dep_record.command_line + "\n";
    write_list(text, "incr::DepMainInput", dep_record.main_inputs.list);
    write_list(text, "incr::DepInput", dep_record.inputs.list);
    write_list(text, "incr::DepOutput", dep_record.outputs.list);
    return text;
}

bool incr_write_text(const char* path, const std::string& text) {
    PendingFile file;
    bool written = pending_file_open(path, file) && pending_file_write(file, text.data(), text.size()) &&
                   pending_file_commit(file, path);
    // Saved because the clean-up may change errno, which incr_write reports.
    int failure = errno;
    pending_file_abandon(file);
    errno = failure;
    return written;
}

bool incr_write_file() {
    if (!dep_record.dep_file) {
        errno = EINVAL;
        return false;
    }
    return incr_write_text(dep_record.dep_file, incr_text());
}

const char* incr_dep_file() {
    return dep_record.dep_file;
}

void incr_remove() {
    if (dep_record.dep_file) std::remove(dep_record.dep_file);
}

void incr_reset() {
    str_replace(&dep_record.command_line, nullptr);
    str_replace(&dep_record.dep_file, nullptr);
    free_lists();
}

} // namespace fen
