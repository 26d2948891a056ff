/*
 * Builds the list of languages and their compiler dialects from configuration files and keeps
 * track of the current ones. The reader is given a table of row callbacks, which push records onto
 * the front of the lists in lang_state; a default row that names a record not read yet waits until
 * the end of its file. lang_load_file hands each finished dialect list to its language record,
 * which then owns it, while lang_state goes on pointing at the list of the current language.
 * Lookups by dialect name search that current list, so a language must be loaded or selected
 * first.
 */
#include "analyser/lang.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "analyser/job.h"
#include "support/entdef.h"
#include "support/err.h"
#include "support/path.h"
#include "support/str.h"

namespace fen {

namespace {

constexpr const char* LanguageFileName = ".fenwaldor.lang";
constexpr const char* BuiltinInstrFile = "$FEN_HOME/instr/c/zpvins_fen2.c";
// Marks a pending slot as empty. Zero cannot do that, because 0 is a valid identity: a dialect row
// whose identity is not a number gets it.
constexpr uint32_t NoReference = UINT32_MAX;

// dialects and default_dialect serve two purposes: while a dialect file is read they collect its
// rows, and afterwards they point at the list of the current language.
struct LangState {
    LanguageRecord* languages;
    LanguageRecord* default_language;
    DialectRecord* dialects;
    DialectRecord* default_dialect;
    int forced;
    char* forced_name;
    std::string path; // of the file being read
    uint32_t pending_language;
    uint32_t pending_dialect;
};

LangState lang_state{nullptr, nullptr, nullptr, nullptr, 0, nullptr, {}, NoReference, NoReference};

int language_row(EntityDescription* entity, void*);
int dialect_row(EntityDescription* entity, void*);
int language_default_row(EntityDescription* entity, void*);
int dialect_default_row(EntityDescription* entity, void*);

// These values index the attrs array of a row, so their order must be that of the descriptions
// below: LA_SUFFIX is 2 and language_attrs[2] is file_suffix.
enum LanguageAttr { LA_IDENTITY, LA_NAME, LA_SUFFIX, LA_DIALECT_FILE };
enum DialectAttr { DA_IDENTITY, DA_NAME, DA_PARAMETER, DA_COMMAND, DA_INSTR, DA_INSTR_LCSAJ };
enum DefaultAttr { DF_REFERENCE, DF_MACHINE };

AttrDescription language_attrs[] = {
    {"identity", ATTR_OID, ATTR_SCALAR, {}},
    {"name", ATTR_STRING, ATTR_SCALAR, {}},
    {"file_suffix", ATTR_STRING, ATTR_SCALAR, {}},
    {"dialect_file", ATTR_STRING, ATTR_SCALAR, {}},
};
AttrDescription language_default_attrs[] = {
    {"language", ATTR_OID, ATTR_SCALAR, {}},
    {"machine", ATTR_STRING, ATTR_SCALAR, {}},
};
// The number in a row is the length of its attribute array and has to change together with it. The
// row of nulls ends the table, as the reader is given no count.
EntityDescription language_table[] = {
    {"language", 4, language_attrs, language_row, 0, 0, {}},
    {"default", 2, language_default_attrs, language_default_row, 0, 0, {}},
    {nullptr, 0, nullptr, nullptr, 0, 0, {}},
};

AttrDescription dialect_attrs[] = {
    {"identity", ATTR_OID, ATTR_SCALAR, {}},      {"name", ATTR_STRING, ATTR_SCALAR, {}},
    {"parameter", ATTR_STRING, ATTR_SCALAR, {}},  {"command", ATTR_STRING, ATTR_SCALAR, {}},
    {"instr_file", ATTR_STRING, ATTR_SCALAR, {}}, {"instr_file_lcsaj", ATTR_STRING, ATTR_SCALAR, {}},
};
AttrDescription dialect_default_attrs[] = {
    {"dialect", ATTR_OID, ATTR_SCALAR, {}},
    {"machine", ATTR_STRING, ATTR_SCALAR, {}},
};
EntityDescription dialect_table[] = {
    {"dialect", 6, dialect_attrs, dialect_row, 0, 0, {}},
    {"default", 2, dialect_default_attrs, dialect_default_row, 0, 0, {}},
    {nullptr, 0, nullptr, nullptr, 0, 0, {}},
};

char* copy_or_null(const char* text) {
    return text ? strdup(text) : nullptr;
}

// A null text equals nothing, not even another null, so a default row without a machine never
// counts as meant for this platform.
bool same_text(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

bool begins_with_digit(const char* text) {
    return text && std::isdigit(static_cast<unsigned char>(text[0]));
}

uint32_t identity_of(const char* text) {
    long long value = std::strtoll(text, nullptr, 10);
    return static_cast<uint32_t>(value < 0 ? -value : value);
}

bool present_but_empty(const char* text) {
    return text && !text[0];
}

// The string values of a row belong to its callback.
void free_strings(EntityDescription* entity) {
    for (int i = 0; i < entity->attr_count; ++i) {
        if (entity->attrs[i].type == ATTR_STRING) {
            std::free(entity->attrs[i].value.text);
            entity->attrs[i].value.text = nullptr;
        }
    }
}

// Moves the text out of the row and leaves null behind, so the free_strings call that follows does
// not free what the record now owns.
char* take_string(EntityDescription* entity, int index) {
    char* text = entity->attrs[index].value.text;
    entity->attrs[index].value.text = nullptr;
    return text;
}

DialectRecord* dialect_new(const char* name, const char* parameter, const char* command, const char* instr,
                           const char* instr_lcsaj) {
    auto* record = static_cast<DialectRecord*>(std::calloc(1, sizeof(DialectRecord)));
    record->name = copy_or_null(name);
    record->parameter = copy_or_null(parameter);
    record->command = copy_or_null(command);
    record->instr_file = copy_or_null(instr);
    // Without an LCSAJ file of its own, or with an empty name for it, a dialect uses the plain
    // instrumentation file for both.
    record->instr_file_lcsaj = copy_or_null(instr_lcsaj && instr_lcsaj[0] ? instr_lcsaj : instr);
    return record;
}

DialectRecord* builtin_kr78() {
    return dialect_new("K&R 78", "kr78", "fen_cc -dial kr78", BuiltinInstrFile, BuiltinInstrFile);
}

LanguageRecord* language_new(uint32_t identity, const char* name, const char* suffixes, const char* dialect_file) {
    auto* record = static_cast<LanguageRecord*>(std::calloc(1, sizeof(LanguageRecord)));
    record->identity = identity;
    record->name = copy_or_null(name);
    record->dialect_file = copy_or_null(dialect_file);
    record->suffixes = str_split(suffixes, " \t");
    return record;
}

// C, then C++, in front of the list; C becomes the default.
void add_builtin_languages() {
    LanguageRecord* cpp = language_new(1, "C++", "C cc c CC cpp cxx", nullptr);
    cpp->dialects = dialect_new("Sun 4.0", "gnu", "fen_c++ -dial sun", BuiltinInstrFile, BuiltinInstrFile);
    cpp->default_dialect = cpp->dialects;
    cpp->next = lang_state.languages;
    LanguageRecord* c = language_new(0, "C", "c", nullptr);
    c->dialects = builtin_kr78();
    c->default_dialect = c->dialects;
    c->next = cpp;
    lang_state.languages = c;
    lang_state.default_language = c;
}

void free_dialect_list(DialectRecord* list) {
    while (list) {
        DialectRecord* next = list->next;
        dialect_record_free(list);
        list = next;
    }
}

// Rows are pushed onto the front, so when an identity occurs twice the row read last is the one
// found. stop_at is exclusive; null searches the whole list.
template <class Record>
Record* find_identity(Record* list, Record* stop_at, uint32_t identity) {
    for (Record* record = list; record && record != stop_at; record = record->next) {
        if (record->identity == identity) return record;
    }
    return nullptr;
}

// A default row of either file; result 44 refuses it.
template <class Record>
int default_row(EntityDescription* entity, Record* list, Record** default_slot, uint32_t* pending, const char* kind) {
    // reference stays usable after free_strings, because its attribute is an ATTR_OID and only
    // ATTR_STRING values are freed. The machine text is a string, so it must be compared before
    // that call.
    const char* reference = entity->attrs[DF_REFERENCE].value.text;
    bool for_platform = same_text(entity->attrs[DF_MACHINE].value.text, job_platform_name());
    free_strings(entity);
    if (!begins_with_digit(reference)) return 44;
    if (!for_platform) return 0;
    if (*default_slot || *pending != NoReference) {
        err_report_subject(SEV_ERROR, lang_state.path + " ", std::string(" multiple default ") + kind + " line");
        return 0;
    }
    uint32_t identity = identity_of(reference);
    // A default row may stand before the record it names. For a reference 7 with no such record
    // yet, 7 goes into the pending slot and resolve_pending looks it up after the last row.
    if (Record* record = find_identity(list, static_cast<Record*>(nullptr), identity)) {
        *default_slot = record;
    } else {
        *pending = identity;
    }
    return 0;
}

// Runs once a file has been read to its end. An identity that is still unknown is reported and
// leaves the default unset, and the load functions then fall back to the head of the list.
template <class Record>
void resolve_pending(Record* list, Record** default_slot, uint32_t* pending) {
    if (*pending == NoReference) return;
    if (Record* record = find_identity(list, static_cast<Record*>(nullptr), *pending)) {
        *default_slot = record;
    } else {
        err_report_subject(SEV_ERROR, lang_state.path, " unable to resolve reference " + std::to_string(*pending));
    }
    *pending = NoReference;
}

int language_row(EntityDescription* entity, void*) {
    const char* identity = entity->attrs[LA_IDENTITY].value.text;
    if (!begins_with_digit(identity) || present_but_empty(entity->attrs[LA_NAME].value.text) ||
        present_but_empty(entity->attrs[LA_SUFFIX].value.text)) {
        free_strings(entity);
        return 44;
    }
    auto* record = static_cast<LanguageRecord*>(std::calloc(1, sizeof(LanguageRecord)));
    record->identity = identity_of(identity);
    record->name = take_string(entity, LA_NAME);
    record->dialect_file = take_string(entity, LA_DIALECT_FILE);
    // The suffixes are split while the row still holds their text, so this has to come before
    // free_strings.
    record->suffixes = str_split(entity->attrs[LA_SUFFIX].value.text, " \t");
    free_strings(entity);
    record->next = lang_state.languages;
    lang_state.languages = record;
    return 0;
}

int language_default_row(EntityDescription* entity, void*) {
    return default_row(entity, lang_state.languages, &lang_state.default_language, &lang_state.pending_language,
                       "language");
}

// Unlike language_row this refuses nothing: an identity that does not start with a digit becomes
// 0. The instrumentation names are copied by dialect_new, while the other texts are moved out of
// the row.
int dialect_row(EntityDescription* entity, void*) {
    const char* identity = entity->attrs[DA_IDENTITY].value.text;
    DialectRecord* record = dialect_new(nullptr, nullptr, nullptr, entity->attrs[DA_INSTR].value.text,
                                        entity->attrs[DA_INSTR_LCSAJ].value.text);
    record->identity = begins_with_digit(identity) ? identity_of(identity) : 0;
    record->name = take_string(entity, DA_NAME);
    record->parameter = take_string(entity, DA_PARAMETER);
    record->command = take_string(entity, DA_COMMAND);
    free_strings(entity);
    record->next = lang_state.dialects;
    lang_state.dialects = record;
    return 0;
}

int dialect_default_row(EntityDescription* entity, void*) {
    return default_row(entity, lang_state.dialects, &lang_state.default_dialect, &lang_state.pending_dialect,
                       "dialect");
}

// Reads a configuration file found like every one of the family; false when
// none was found or opened.
bool read_config_file(const char* name, EntityDescription* table, bool warn_missing) {
    char* found = path_find(nullptr, nullptr, name, 1, 1, "$FEN_UTIL");
    FILE* stream = found ? path_open(found, "r", SEV_WARNING) : nullptr;
    if (!stream) {
        if (!found && warn_missing) err_report_subject(SEV_WARNING, name, " dialect file not found");
        std::free(found);
        return false;
    }
    lang_state.path = found;
    std::free(found);
    entdef_read_stream(lang_state.path.c_str(), 1, stream, table);
    std::fclose(stream);
    return true;
}

void remove_language(LanguageRecord* record) {
    LanguageRecord** link = &lang_state.languages;
    while (*link && *link != record) link = &(*link)->next;
    if (*link) *link = record->next;
    // Cleared before the record goes, as the default would otherwise point at freed memory;
    // lang_load_file picks another afterwards.
    if (lang_state.default_language == record) lang_state.default_language = nullptr;
    lang_record_free(record);
}

const DialectRecord* dialect_named(const char* name) {
    for (const DialectRecord* record = lang_state.dialects; record; record = record->next) {
        if (same_text(record->name, name)) return record;
    }
    return nullptr;
}

} // namespace

void dialect_load_file(const char* name) {
    // In the loop of lang_load_file the previous list already belongs to a language record, so it
    // is let go here and not freed.
    lang_state.dialects = nullptr;
    lang_state.default_dialect = nullptr;
    lang_state.pending_dialect = NoReference;
    if (read_config_file(name, dialect_table, true)) {
        resolve_pending(lang_state.dialects, &lang_state.default_dialect, &lang_state.pending_dialect);
    }
    // Without a usable default row the head is taken, which is the last dialect of the file: rows
    // A, B, C give the list C, B, A and the default C.
    if (lang_state.dialects && !lang_state.default_dialect) lang_state.default_dialect = lang_state.dialects;
    if (!lang_state.dialects) {
        lang_state.dialects = builtin_kr78();
        lang_state.default_dialect = lang_state.dialects;
    }
}

void lang_load_file() {
    // Rows go in front of this record, so everything before it is new. The loop below stops there,
    // and a list that still begins with it has gained nothing.
    LanguageRecord* earlier = lang_state.languages;
    lang_state.default_language = nullptr;
    lang_state.pending_language = NoReference;
    if (read_config_file(LanguageFileName, language_table, false)) {
        resolve_pending(lang_state.languages, &lang_state.default_language, &lang_state.pending_language);
    }
    LanguageRecord* record = lang_state.languages;
    while (record && record != earlier) {
        LanguageRecord* next = record->next;
        // A language that names no dialect file is removed. One whose file cannot be read stays,
        // because dialect_load_file then supplies the built-in K&R 78 dialect.
        if (record->dialect_file && record->dialect_file[0]) {
            dialect_load_file(record->dialect_file);
            record->dialects = lang_state.dialects;
            record->default_dialect = lang_state.default_dialect;
        } else {
            std::string message =
                std::string("Unable to load dialect file for ") + (record->name ? record->name : "") + " language\n";
            error(message.c_str());
            remove_language(record);
        }
        record = next;
    }
    // Also true when rows were read but all of them were removed for want of a dialect file.
    if (lang_state.languages == earlier) {
        add_builtin_languages();
    } else if (!lang_state.default_language) {
        lang_state.default_language = lang_state.languages;
    }
    // Each dialect_load_file left its own list as the current one, so the default language's list
    // has to be put back. default_language is set on every path to this point.
    dialect_set_current(lang_state.default_language->dialects, lang_state.default_language->default_dialect);
}

void lang_select(const char* name) {
    for (LanguageRecord* record = lang_state.languages; record; record = record->next) {
        if (same_text(record->name, name)) {
            dialect_set_current(record->dialects, record->default_dialect);
            return;
        }
    }
}

// A null name drops the forced one, and lang_current_name goes back to the default language.
// Pointers handed out for the old text end here.
void lang_set_current(int forced, const char* name) {
    lang_state.forced = forced;
    std::free(lang_state.forced_name);
    lang_state.forced_name = copy_or_null(name);
}

void lang_get_current(int* forced, const char** name) {
    *forced = lang_state.forced;
    *name = lang_state.forced_name;
}

const char* lang_current_name() {
    if (lang_state.forced_name) return lang_state.forced_name;
    return lang_state.default_language ? lang_state.default_language->name : nullptr;
}

LanguageRecord* lang_list() {
    return lang_state.languages;
}

LanguageRecord* lang_default() {
    return lang_state.default_language;
}

void lang_record_free(LanguageRecord* record) {
    if (!record) return;
    std::free(record->name);
    std::free(record->dialect_file);
    str_split_free(&record->suffixes);
    free_dialect_list(record->dialects);
    std::free(record);
}

void dialect_set_current(DialectRecord* list, DialectRecord* default_dialect) {
    lang_state.dialects = list;
    lang_state.default_dialect = default_dialect;
}

DialectRecord* dialect_current_list() {
    return lang_state.dialects;
}

DialectRecord* dialect_current_default() {
    return lang_state.default_dialect;
}

const char* dialect_default_name() {
    return lang_state.default_dialect ? lang_state.default_dialect->name : nullptr;
}

const char* dialect_parameter_of(const char* name) {
    const DialectRecord* record = dialect_named(name);
    return record ? record->parameter : nullptr;
}

const char* dialect_command_of(const char* name) {
    const DialectRecord* record = dialect_named(name);
    return record ? record->command : nullptr;
}

char* dialect_tool_of(const char* name) {
    const char* command = dialect_command_of(name);
    if (!command) return nullptr;
    // For "fen_c++ -dial sun" nothing is skipped and the word is 7 characters long, giving
    // "fen_c++", which the caller frees. A command of blanks gives an empty text, not null.
    size_t start = std::strspn(command, " \t");
    return strndup(command + start, std::strcspn(command + start, " \t"));
}

void dialect_record_free(DialectRecord* record) {
    if (!record) return;
    std::free(record->name);
    std::free(record->parameter);
    std::free(record->command);
    std::free(record->instr_file);
    std::free(record->instr_file_lcsaj);
    std::free(record);
}

// The current dialect list is not freed separately, because lang_record_free releases it with the
// language that owns it. The final assignment clears the pointers that are left.
void lang_reset_for_tests() {
    while (LanguageRecord* record = lang_state.languages) {
        lang_state.languages = record->next;
        lang_record_free(record);
    }
    std::free(lang_state.forced_name);
    lang_state = LangState{nullptr, nullptr, nullptr, nullptr, 0, nullptr, {}, NoReference, NoReference};
}

} // namespace fen
