/*
 * Builds the results of an archive as a list of modules, each with its counters, control entries,
 * data items, code lines and extra texts. Modules nest: beginning one pushes the enclosing module
 * on a stack and ending it pops that module to make it current again, so begins and ends must
 * balance. The recording calls work on the current module, which is the cursor of the module list.
 * Labels, targets and data references gather on an open control entry until a control code closes
 * it. The data callbacks and the references switch are shared by all results objects.
 */
#include "results/res.h"

#include <cstdlib>
#include <cstring>

#include "results/exclist.h"
#include "support/dlist.h"
#include "support/err.h"
#include "support/list.h"
#include "support/mem.h"
#include "support/stack.h"
#include "support/str.h"

namespace fen {

// Each text is four characters, padded with blanks where shorter. Slot 0 holds NO_C and lies
// outside the codes 1 to ResControlCount that res_set_control accepts, hence the extra element.
const char* const ControlCodeTable[ResControlCount + 1] = {
    "NO_C", "DEBU", "RIEN", "SAUT", "SI  ", "SINO", "FISI", "REPE", "EXRE", "RERE", "UNTI", "POUR", "EXPO",
    "REPO", "FIPO", "TQUE", "EXTQ", "RETQ", "FITQ", "CAS ", "FICA", "BLOC", "EXBL", "FIBL", "SORT", "EXBO",
    "REBO", "SWCH", "FISW", "LEAV", "RETU", "FIN ", "EXCP", "FIEX", "EXAD", "FXAD", "ENAD", "SYNO", "RADA",
};

namespace {

// Records taken from a pool must go back to that same pool, which the release functions below do;
// std::free must not be used on them.
FEN_POOL(module_pool, ModuleRecord, 64);
FEN_POOL(control_pool, ControlEntry, 256);
FEN_POOL(data_item_pool, DataItem, 256);
FEN_POOL(data_reference_pool, DataReference, 256);

// One set serves every results object. res_new overwrites the callbacks and the switch, so objects
// alive together use those given last, also when their data is released.
struct ResSettings {
    ReleaseFn data_free = cb_noop;
    EqualFn data_equal = cb_same;
    int references = 1;
    char* archive_path = nullptr;
};

ResSettings settings;

// Doubles as the marker by which res_code_set_begin finds the line to replace, so both uses must
// keep the same text.
constexpr const char* CodeBeginLine = "    1 Begin 0";

// Pushed for "no enclosing module", which the stack cannot hold as a null value.
ModuleRecord outermost;

void null_pointer() {
    err_fatal("Attempt to handle null pointer.");
}

char* copy_text(const char* text) {
    return strdup(text ? text : "");
}

void release_text(void** slot) {
    std::free(*slot);
    *slot = nullptr;
}

// The entry's text is not freed because it is borrowed from the caller of set_control; only the
// copied labels and targets belong to the entry.
void release_control(void** slot) {
    auto* entry = static_cast<ControlEntry*>(*slot);
    list_free(&entry->labels);
    list_free(&entry->targets);
    pool_free(&control_pool, entry);
    *slot = nullptr;
}

// Leaves the control entry it points to alone. That matters because free_module releases the
// controls before the data that refers to them.
void release_reference(void** slot) {
    pool_free(&data_reference_pool, *slot);
    *slot = nullptr;
}

void release_data_item(void** slot) {
    auto* item = static_cast<DataItem*>(*slot);
    settings.data_free(&item->key);
    list_free(&item->references);
    pool_free(&data_item_pool, item);
    *slot = nullptr;
}

// Frees the name that res_module_begin took over. For a refused duplicate give_lists has not run,
// so the list fields are still as pool_new left them.
void free_module(ModuleRecord* module) {
    std::free(module->name);
    list_free(&module->controls);
    list_free(&module->data);
    list_free(&module->code_lines);
    list_free(&module->extras);
    pool_free(&module_pool, module);
}

void release_module(void** slot) {
    free_module(static_cast<ModuleRecord*>(*slot));
    *slot = nullptr;
}

// A module is identified by type and name together, so a file and a component may share a name.
// Names must not be null here, which res_module_begin ensures.
int module_equal(const void* a, const void* b) {
    const auto* x = static_cast<const ModuleRecord*>(a);
    const auto* y = static_cast<const ModuleRecord*>(b);
    return x->type == y->type && std::strcmp(x->name, y->name) == 0;
}

// The current module, or NULL after the fatal error.
ModuleRecord* need_module(ResultsObject* results) {
    ModuleRecord* module = res_current_module(results);
    if (!module) null_pointer();
    return module;
}

ControlEntry* last_control(const ModuleRecord* module) {
    return module->controls->tail ? static_cast<ControlEntry*>(module->controls->tail->element) : nullptr;
}

// The module's open entry, or a new one that starts with the previous entry's
// text, so that its text-changed flag can be decided when a text is set.
ControlEntry* open_control(ModuleRecord* module) {
    ControlEntry* last = last_control(module);
    // Only the last entry can be open, since a new one is added only when the last is closed.
    if (last && last->code == CONTROL_OPEN) return last;
    ControlEntry* entry = pool_new<ControlEntry>(control_pool);
    entry->text = last ? last->text : nullptr;
    entry->labels = list_new(0, release_text, nullptr, nullptr);
    entry->targets = list_new(0, release_text, nullptr, nullptr);
    list_append(module->controls, entry);
    return entry;
}

void set_control(ModuleRecord* module, int32_t code, const char* text, int32_t line) {
    ControlEntry* entry = open_control(module);
    // Must run before the text is replaced: until then a new entry still holds the previous
    // entry's text. After an entry with text "a", another "a" gives 0 and "b" gives 1.
    entry->text_changed = str_eq(entry->text, text) ? 0 : 1;
    // The pointer is kept without a copy, so the text must outlive the module's control entries.
    entry->text = text;
    entry->line = line;
    entry->code = code;
}

// Takes the name over without copying it. The lists come separately from give_lists, once the
// module is known to be new.
ModuleRecord* new_module(char* name, int32_t type, int32_t excluded, int32_t user_word) {
    ModuleRecord* module = pool_new<ModuleRecord>(module_pool);
    module->name = name;
    module->type = type;
    module->excluded = excluded;
    module->user_word = user_word;
    return module;
}

void give_lists(ModuleRecord* module) {
    module->controls = list_new(0, release_control, nullptr, nullptr);
    module->data = list_new(0, release_data_item, nullptr, nullptr);
    // Starts at 1 and becomes 2 when res_code_begin has put the begin line in first place.
    module->code_line_count = 1;
    module->code_lines = list_new(0, release_text, nullptr, nullptr);
    module->extras = list_new(0, release_text, nullptr, nullptr);
}

// Type is ignored, so of several modules sharing a name the first in the list is found.
DListNode* module_node_named(ResultsObject* results, const char* name) {
    for (DListNode* node = results->modules->head; node; node = node->next) {
        if (str_eq(static_cast<ModuleRecord*>(node->element)->name, name)) return node;
    }
    return nullptr;
}

// The position is the cursor of the current module's data list, so the count getters describe the
// item last reached by res_data_first or res_data_next.
DataItem* walked_item(ResultsObject* results) {
    ModuleRecord* module = need_module(results);
    if (!module || !module->data->cursor) return nullptr;
    return static_cast<DataItem*>(module->data->cursor->element);
}

char* format_walked(ResultsObject* results) {
    DataItem* item = walked_item(results);
    return item ? res_format_key(results, item) : nullptr;
}

// A field of the current module, zero when there is none.
template <class T>
T module_field(ResultsObject* results, T ModuleRecord::*field) {
    // Asks res_current_module and not need_module, so having no current module yields zero or null
    // without a fatal error. A null results object is still fatal.
    ModuleRecord* module = res_current_module(results);
    return module ? module->*field : T{};
}

void replace_text(ListNode* node, const char* text) {
    // The old text is freed before the new one is copied, so text must not point into the node's
    // own string.
    std::free(node->element);
    node->element = copy_text(text);
}

} // namespace

ResultsObject* res_new(const char* archive_name, const char* ef_text, const char* na_text, const char* cv_text,
                       DataKeyFormatter format_key, ReleaseFn data_free, EqualFn data_equal) {
    auto* results = static_cast<ResultsObject*>(std::calloc(1, sizeof(ResultsObject)));
    results->archive_name = copy_text(archive_name);
    results->ef_text = copy_text(ef_text);
    results->na_text = copy_text(na_text);
    // Keeps at most ResCvLength characters of the text.
    results->cv_text = strndup(cv_text ? cv_text : "", ResCvLength);
    results->format_key = format_key;
    settings.data_free = data_free ? data_free : cb_noop;
    settings.data_equal = data_equal ? data_equal : cb_same;
    const char* newres = std::getenv("FEN_NEWRES");
    // Only the exact values OLD and old switch references off; a value such as Old leaves them on.
    // When off, components get no opening DEBU entry and data items record no references.
    settings.references = str_eq(newres, "OLD") || str_eq(newres, "old") ? 0 : 1;
    results->modules = dlist_new(1, release_module, module_equal, nullptr);
    // The stack has no release function because the modules it holds belong to the module list,
    // apart from the static outermost record.
    results->module_stack = stack_new(nullptr, nullptr, nullptr);
    if (exclist_file_in_use()) exclist_read_file();
    if (exclist_listing_on()) exclist_open_listing();
    return results;
}

void res_free(ResultsObject** results) {
    if (!results || !*results) return;
    ResultsObject* r = *results;
    std::free(r->archive_name);
    std::free(r->ef_text);
    std::free(r->na_text);
    std::free(r->cv_text);
    dlist_free(&r->modules);
    // Entries left here mean a module was begun and not ended. This is reported and the release
    // goes on. The modules are already gone, so the stack may be tested for emptiness but its
    // entries must not be followed.
    if (!stack_is_empty(r->module_stack)) error("Mishandled modules.");
    stack_free(&r->module_stack);
    if (exclist_loaded()) exclist_free();
    if (exclist_listing_on()) exclist_close_listing();
    std::free(r);
    *results = nullptr;
}

// Takes ownership of name, which must come from malloc or its kin. Returns 1 for a new module and
// 0 when one of the same type and name exists; that one becomes current and the passed name is
// freed. Both cases push on the stack and need a matching res_module_end, but a call refused for a
// null argument pushes nothing.
int32_t res_module_begin(ResultsObject* results, char* name, int32_t type, int32_t excluded, int32_t user_word,
                         const char* text, int32_t line) {
    if (!results || !name) {
        null_pointer();
        return 0;
    }
    ModuleRecord* enclosing = res_current_module(results);
    // Pushed before the append, which moves the cursor and would lose the enclosing module.
    stack_push(results->module_stack, enclosing ? enclosing : &outermost);
    ModuleRecord* module = new_module(name, type, excluded, user_word);
    if (!dlist_append_cursor(results->modules, module)) {
        free_module(module); // the existing module is current now
        return 0;
    }
    give_lists(module);
    // The module type is passed on as the exclusion kind, so the two sets of values must agree.
    // Files are not listed here.
    if (type != MODULE_FILE) exclist_write_entry(static_cast<uint32_t>(type), excluded, name);
    if (type == MODULE_COMPONENT && settings.references) set_control(module, CONTROL_DEBU, text, line);
    return 1;
}

// Returns the enclosing module, or null after the outermost one has ended. Null also follows the
// fatal errors, so it does not by itself prove success.
ModuleRecord* res_module_end(ResultsObject* results) {
    if (!results) {
        null_pointer();
        return nullptr;
    }
    if (stack_is_empty(results->module_stack)) {
        err_fatal("Mishandled modules.");
        return nullptr;
    }
    auto* enclosing = static_cast<ModuleRecord*>(stack_pop(results->module_stack));
    // The placeholder is not in the module list, so it is recognised by address and turned back
    // into "no current module".
    if (enclosing == &outermost) {
        results->modules->cursor = nullptr;
        return nullptr;
    }
    // Popping does not touch the list cursor; this search is the step that takes it back to the
    // enclosing module.
    if (!dlist_find_last(results->modules, enclosing)) {
        err_fatal("Mishandled modules.");
        return nullptr;
    }
    return enclosing;
}

int32_t res_module_select(ResultsObject* results, const char* name) {
    // The negative value means that the excluded flag stays as it is and only the cursor moves.
    return res_module_set_excluded(results, name, -1);
}

// Makes the named module current without touching the stack, so the next res_module_end still
// returns to the module that was pushed. An unknown name returns 0 and leaves the cursor where it
// was.
int32_t res_module_set_excluded(ResultsObject* results, const char* name, int32_t excluded) {
    if (!results) {
        null_pointer();
        return 0;
    }
    DListNode* node = module_node_named(results, name);
    if (!node) return 0;
    results->modules->cursor = node;
    if (excluded >= 0) static_cast<ModuleRecord*>(node->element)->excluded = excluded;
    return 1;
}

ModuleRecord* res_current_module(ResultsObject* results) {
    if (!results) {
        null_pointer();
        return nullptr;
    }
    DListNode* cursor = results->modules->cursor;
    return cursor ? static_cast<ModuleRecord*>(cursor->element) : nullptr;
}

const char* res_current_module_name(ResultsObject* results) {
    return module_field(results, &ModuleRecord::name);
}

int32_t res_current_module_type(ResultsObject* results) {
    return module_field(results, &ModuleRecord::type);
}

int32_t res_current_module_excluded(ResultsObject* results) {
    return module_field(results, &ModuleRecord::excluded);
}

int32_t res_current_module_user_word(ResultsObject* results) {
    return module_field(results, &ModuleRecord::user_word);
}

List* res_current_module_extras(ResultsObject* results) {
    return module_field(results, &ModuleRecord::extras);
}

// Types run from 1 and map to slot type - 1. Types out of range are ignored here, whereas
// res_counter_get treats them as fatal. The sum wraps at 16 bits: 65535 plus 1 gives 0.
void res_counter_add(ResultsObject* results, int32_t type, uint16_t amount) {
    ModuleRecord* module = need_module(results);
    if (!module || type < 1 || type > ResCounterCount) return;
    module->counters[type - 1] = static_cast<uint16_t>(module->counters[type - 1] + amount);
}

uint16_t res_counter_get(ResultsObject* results, int32_t type) {
    ModuleRecord* module = need_module(results);
    if (!module) return 0;
    if (type < 1 || type > ResCounterCount) {
        err_fatal("Counter type error.");
        return 0;
    }
    return module->counters[type - 1];
}

// Closes the entry that earlier label, target and data calls have been filling, or adds a closed
// one if none is open. Those calls must therefore come before the code they belong to.
void res_set_control(ResultsObject* results, int32_t code, const char* text, int32_t line) {
    if (code < 1 || code > ResControlCount) {
        err_fatal("Control type error.");
        return;
    }
    if (ModuleRecord* module = need_module(results)) set_control(module, code, text, line);
}

// Two labels followed by one res_set_control end up as one entry with two labels.
void res_add_label(ResultsObject* results, const char* text) {
    if (ModuleRecord* module = need_module(results)) list_append(open_control(module)->labels, copy_text(text));
}

void res_add_target(ResultsObject* results, const char* text) {
    if (ModuleRecord* module = need_module(results)) list_append(open_control(module)->targets, copy_text(text));
}

// Finds the key by a linear search with the data_equal callback. A new key is kept by the item and
// later passed to data_free; for a known key the passed one is neither stored nor freed and stays
// with the caller, who can compare it with the returned item's key.
DataItem* res_add_data(ResultsObject* results, void* key, int32_t value, int32_t count2) {
    ModuleRecord* module = need_module(results);
    if (!module) return nullptr;
    DataItem* item = nullptr;
    for (ListNode* node = module->data->head; node && !item; node = node->next) {
        auto* candidate = static_cast<DataItem*>(node->element);
        if (settings.data_equal(candidate->key, key)) item = candidate;
    }
    if (item) {
        ++item->count;
    } else {
        item = pool_new<DataItem>(data_item_pool);
        item->key = key;
        item->count = 1;
        item->references = list_new(0, release_reference, nullptr, nullptr);
        list_append(module->data, item);
    }
    if (settings.references && module->type == MODULE_COMPONENT) {
        auto* reference = pool_new<DataReference>(data_reference_pool);
        reference->value = value;
        // The entry usually has no code yet; the next res_set_control fills it in, and the
        // reference sees that through the pointer.
        reference->entry = open_control(module);
        list_append(item->references, reference);
    }
    // The argument acts as a flag: a value of 5 still adds just 1.
    if (count2) ++item->count2;
    return item;
}

// Null means that there is no item at the cursor; an item with a null key comes back as "**", so
// the two can be told apart.
char* res_data_first(ResultsObject* results) {
    ModuleRecord* module = need_module(results);
    if (!module) return nullptr;
    list_first(module->data);
    return format_walked(results);
}

char* res_data_next(ResultsObject* results) {
    ModuleRecord* module = need_module(results);
    if (!module) return nullptr;
    list_next(module->data);
    return format_walked(results);
}

uint16_t res_data_count(ResultsObject* results) {
    DataItem* item = walked_item(results);
    return item ? item->count : 0;
}

uint16_t res_data_count2(ResultsObject* results) {
    DataItem* item = walked_item(results);
    return item ? item->count2 : 0;
}

// Counts distinct data items, not their uses: one key added three times counts as 1.
int32_t res_data_size(ResultsObject* results) {
    ModuleRecord* module = need_module(results);
    return module ? list_count(module->data) : 0;
}

void res_code_begin(ResultsObject* results) {
    ModuleRecord* module = need_module(results);
    if (!module) return;
    // Only the first line is overwritten; lines already set after it stay.
    if (module->code_lines->head)
        replace_text(module->code_lines->head, CodeBeginLine);
    else
        list_append(module->code_lines, copy_text(CodeBeginLine));
    module->code_line_count = 2;
}

// Replaces the first line that still equals the begin marker. Once it has been replaced by another
// text, a further call finds nothing and does nothing.
void res_code_set_begin(ResultsObject* results, const char* text) {
    ModuleRecord* module = need_module(results);
    if (!module) return;
    for (ListNode* node = module->code_lines->head; node; node = node->next) {
        if (str_eq(static_cast<const char*>(node->element), CodeBeginLine)) {
            replace_text(node, text);
            return;
        }
    }
}

void res_set_code_line(ResultsObject* results, int32_t n, const char* text) {
    ModuleRecord* module = need_module(results);
    if (!module || n < 1) return;
    int32_t count = list_count(module->code_lines);
    for (; count < n - 1; ++count) list_append(module->code_lines, copy_text(""));
    if (count >= n) {
        list_goto(module->code_lines, n);
        replace_text(module->code_lines->cursor, text);
    } else {
        list_append(module->code_lines, copy_text(text));
    }
}

void res_add_extra(ResultsObject* results, const char* text) {
    if (ModuleRecord* module = need_module(results)) list_append(module->extras, copy_text(text));
}

int res_references_on() {
    return settings.references;
}

void res_set_archive_path(const char* path) {
    std::free(settings.archive_path);
    settings.archive_path = path ? strdup(path) : nullptr;
}

// Hands the copy over to the caller, who must free it; a second call returns null until a path is
// set again.
char* res_take_archive_path() {
    char* path = settings.archive_path;
    settings.archive_path = nullptr;
    return path;
}

// The null test comes first so that the formatter is not given a null key. Without a formatter the
// key itself must be a C string.
char* res_format_key(const ResultsObject* results, const DataItem* item) {
    if (!item->key) return strdup("**");
    if (results->format_key) return results->format_key(item->key);
    return copy_text(static_cast<const char*>(item->key));
}

} // namespace fen
