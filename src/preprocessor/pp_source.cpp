/*
 * Gets one source ready for the lexer in one of two ways. open_direct sets up the built-in macros
 * and pushes the file itself; open_full builds a command, runs the outside preprocessor and pushes
 * the temporary file it wrote. In listing mode the output stays on disk and no input is pushed.
 * pp_open_source picks the way, and only after an input is open does it record the main file and
 * set up the name buffer. The mode, the main file and the flawed mark are kept in source_state for
 * the accessors.
 */
#include "preprocessor/pp_source.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "model/file_registry.h"
#include "preprocessor/pp_builtin.h"
#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_dialect.h"
#include "preprocessor/pp_events.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_macro.h"
#include "preprocessor/pp_source_options.h"
#include "support/err.h"
#include "support/path.h"
#include "support/sys.h"

namespace fen {

namespace {

constexpr int32_t NameBufferSize = 50;

struct SourceState {
    int full;
    int preprocess_only;
    File* main_file;
    bool flawed; // the outside preprocessor reported an error in it
};

SourceState source_state{1, 0, nullptr, false};

// Not to be asked about a NUL: strchr would find the terminator of the list.
bool escaped_in_option(char c) {
    return std::strchr("\t\n $()*:;?[]{}", c) != nullptr;
}

// Characters the shell would take apart get a backslash, outside quotes.
void append_escaped(std::string& command, const char* text) {
    char quote = 0;
    int backslashes = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        bool escaped = backslashes % 2 == 1;
        if (!escaped && (c == '"' || c == '\'')) {
            if (!quote) {
                quote = c;
            } else if (quote == c) {
                quote = 0;
            }
        }
        if (!quote && !escaped && escaped_in_option(c)) command.push_back('\\');
        command.push_back(c);
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
}

// Text and words grow together: the text is what messages show, the words are
// what the program gets, each exactly as given.
void add_word(PpCommand& command, const char* text, const std::string& word) {
    command.text += text;
    command.words.push_back(word);
}

// A file name, shown in double quotes.
void add_quoted(PpCommand& command, const char* path) {
    add_word(command, (std::string("\"") + path + "\" ").c_str(), path);
}

std::string lower_case(const std::string& text) {
    std::string lowered = text;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

void add_options(PpCommand& command) {
    const PpOptions& options = pp_source_options();
    add_word(command, " -C", "-C");
    std::string dialect = lower_case(options.dialect);
    add_word(command, " -dial ", "-dial");
    add_word(command, (dialect + " ").c_str(), dialect);
    if (pp_standard_mode()) add_word(command, "-trigraphs ", "-trigraphs");
    if (!pp_dollar_allowed()) add_word(command, "-$ ", "-$");
    if (options.definitions_file) {
        add_word(command, "-ddef ", "-ddef");
        add_quoted(command, options.definitions_file->c_str());
    }
    const char* macro_list = options.macro_file ? options.macro_file->c_str() : nullptr;
    // Mode 0 gives noexp with or without a macro list; any other mode gives exp only when there is
    // a list. The list itself is passed in both cases.
    if (options.macro_mode == 0) {
        add_word(command, "-mode=noexp ", "-mode=noexp");
    } else if (macro_list) {
        add_word(command, "-mode=exp ", "-mode=exp");
    }
    if (macro_list) {
        add_word(command, "-mac ", "-mac");
        add_quoted(command, macro_list);
    }
    for (const PpOptionWord& option : options.option_words) {
        // The shown text is escaped as a shell would need it. The word is one argument already, so
        // it gets no backslashes and only a leading '/' turns into '-'.
        pp_append_option(command.text, option.shown.c_str());
        std::string word = option.given;
        // Also fine for an empty word, where word[0] is the terminating NUL.
        if (word[0] == '/') word[0] = '-';
        command.words.push_back(std::move(word));
    }
}

PpOpened open_direct(const char* name) {
    pp_init_builtin_macros();
    FILE* stream = path_open_file(name, "r", SEV_ERROR);
    if (!stream) return PP_NOT_OPENED;
    pp_push_file(stream, name);
    pp_in.current->file = file_of_path(name);
    return PP_OPENED;
}

std::string failure_reason(int status) {
    // Tested first, since an exit status has a meaning only for a process that exited by itself.
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

// What a file was before a command ran, to tell whether the command wrote it.
struct FileState {
    bool exists;
    struct stat info;
};

FileState state_of(const char* path) {
    // Zeroed, so info is defined even when stat fails; exists tells whether it counts.
    FileState state{};
    state.exists = stat(path, &state.info) == 0;
    return state;
}

bool changed_since(const FileState& before, const char* path) {
    FileState after = state_of(path);
    if (!after.exists) return false;
    // One difference is enough. The inode shows a file that was replaced, and the nanoseconds a
    // rewrite of equal size within the same second.
    return !before.exists || after.info.st_ino != before.info.st_ino || after.info.st_size != before.info.st_size ||
           after.info.st_mtim.tv_sec != before.info.st_mtim.tv_sec ||
           after.info.st_mtim.tv_nsec != before.info.st_mtim.tv_nsec;
}

PpOpened open_full(const char* name) {
    bool listing = source_state.preprocess_only != 0;
    // Either way a heap string: it is freed on the listing and failure paths, or handed over to
    // pp_in.temp_path.
    char* output = listing ? strdup(pp_listing_name(name).c_str()) : path_temp_name();
    // Must be taken before the command runs, or there would be nothing to compare the listing
    // with.
    FileState listing_before = listing ? state_of(output) : FileState{};
    PpCommand command = pp_full_command(name, output);
    int status = listing ? sys_run(command.words) : pp_events.run_full_preprocessor(command, output);
    // Exit 0 passes silently, exit 1 is a warning that marks the source as flawed but still reads
    // the output, and anything else is an error after which no output is read.
    bool complete = pp_output_complete(status);
    if (!complete) {
        err_print(
            ("Preprocessing failed (" + failure_reason(status) + "), " + name + " not analysed: " + command.text + "\n")
                .c_str());
        err_count_error();
    } else if (status != 0) {
        err_print(("Warning(s) or error(s) found at preprocessing time: " + command.text + "\n").c_str());
        err_count_warning();
        source_state.flawed = true;
    }
    if (listing) {
        // A listing cut short must not pass for one; one the command never
        // touched is not its to remove.
        if (!complete && changed_since(listing_before, output)) std::remove(output);
        std::free(output);
        return complete ? PP_LISTING_WRITTEN : PP_LISTING_FAILED;
    }
    FILE* stream = complete ? path_open_file(output, "r", SEV_ERROR) : nullptr;
    if (!stream) {
        // A failed run may have left a partial temporary file, so it is removed here as well.
        std::remove(output);
        std::free(output);
        return PP_NOT_OPENED;
    }
    pp_push_file(stream, output);
    pp_in.temp_source = pp_in.current;
    // Ownership of the path moves to pp_in, so it must not be freed here.
    pp_in.temp_path = output;
    // Until the first line marker the text is the source's own.
    pp_in.current->reported_name = strdup(name);
    return PP_OPENED;
}

} // namespace

// 0 and 1 (diagnostics) come with the whole output written; any other status,
// or a signal, leaves nothing to trust.
bool pp_output_complete(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

void pp_append_option(std::string& command, const char* option) {
    command += "  ";
    // For an option in double quotes the slash sits behind the quote: "/Ix y" becomes "-Ix y". The
    // quotes protect the blank, so nothing is escaped.
    if (option[0] == '"' && option[1] == '/') {
        command += "\"-";
        command += option + 2;
        return;
    }
    const char* rest = option;
    if (option[0] == '/') {
        command += '-';
        rest = option + 1;
    }
    if (rest[0] == '"' || rest[0] == '\'') {
        command += rest;
    } else {
        append_escaped(command, rest);
    }
}

std::string pp_listing_name(const char* source) {
    std::string name = source;
    size_t dot = name.rfind('.');
    // src/prog.pc gives src/prog.lst; a name without a dot just gets the ending.
    if (dot != std::string::npos) name.erase(dot);
    return name + ".lst";
}

// The words must stay in this order: program, options, source, output. The bare blanks go to the
// text only, since an extra word would be an extra argument.
PpCommand pp_full_command(const char* source, const char* output) {
    PpCommand command;
    add_word(command, "full_prepro", "full_prepro");
    add_options(command);
    command.text += " ";
    add_quoted(command, source);
    command.text += " ";
    add_word(command, output, output);
    command.text += " ";
    return command;
}

PpOpened pp_open_source(const char* name, int full) {
    source_state.full = full;
    // Cleared before opening, because open_full may set it for this source.
    source_state.flawed = false;
    PpOpened opened = full ? open_full(name) : open_direct(name);
    // A failure or a finished listing leaves here, so the main file stays that of the earlier
    // source.
    if (opened != PP_OPENED) return opened;
    source_state.main_file = file_of_path(name);
    // The current input is the temporary file, but its text has to be booked to the real source.
    if (full) pp_in.current->file = source_state.main_file;
    pp_name_buffer_init(NameBufferSize);
    return PP_OPENED;
}

int pp_full_mode() {
    return source_state.full;
}

bool pp_source_flawed() {
    return source_state.flawed;
}

File* pp_main_file() {
    return source_state.main_file;
}

void pp_set_preprocess_only(int on) {
    source_state.preprocess_only = on;
}

int pp_preprocess_only() {
    return source_state.preprocess_only;
}

} // namespace fen
