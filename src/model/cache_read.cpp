#include "model/cache_read.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tcl.h>

#include "model/cache_check.h"
#include "model/cache_fault.h"
#include "model/cache_items.h"
#include "model/file_registry.h"
#include "model/model.h"
#include "model/model_object.h"
#include "model/place_table.h"
#include "model/scope_lookup.h"
#include "support/err.h"
#include "support/strpool.h"

namespace fen {

namespace {

struct CacheEntry {
    void* object;
    uint32_t code;
    bool mapped;          // the number now stands for an object merged into
    bool merged;          // the object is one of the model that this file merges into
    TypeEnum* enum_owner; // for an enumerator: the enum it was written under
    uint32_t placed;      // the slots the object has joined in this file
};

// Applied after the whole file, last first, so that the push-front adds
// rebuild the lists in their order in memory.
struct DeferredAdd {
    CacheSlot slot;
    void* owner;
    void* element;
};

constexpr uint32_t OWNER_BIT = 1;

struct CacheReader {
    const CacheTokens* tokens = nullptr;
    const uint32_t* at = nullptr; // where the reading of the records is
    const uint32_t* end = nullptr;
    std::vector<CacheEntry> objects{CacheEntry{}};
    std::vector<uint16_t> file_handles;
    std::vector<const char*> strings;
    std::vector<const char*> text_starts; // of the texts of the file, for their interning
    std::vector<uint32_t> text_lengths;
    std::unordered_map<Symbol*, Origin> merged_places; // where this file has a global symbol merged into
    std::vector<DeferredAdd> deferred;
    std::vector<TypeTagged*> relays;
    TypeEnum* last_enum = nullptr;
    ModelBuiltins earlier_builtins{};                // as the loads before this one left them
    std::unordered_map<uint32_t, int> builtin_types; // object number -> position in model_builtin_types
    uint32_t builtin_lowest = 1;                     // the numbers between which they lie
    uint32_t builtin_highest = 0;
    const char* empty_text = nullptr; // interned
    std::vector<uint32_t> list;       // the one being read
    // The place number of each file handle and line met: the objects of a
    // class come in line order, each class again from the first line, so the
    // recent places of the place table seldom know them. Place numbers never
    // change in a run, so this serves every load.
    std::vector<std::vector<uint32_t>> places;
    bool record_defines = false; // the link record being read gives its function a body
};

// Tokens

uint32_t cache_read_hex(CacheReader& r) {
    return r.at < r.end ? *r.at++ : 0;
}

const char* cache_read_string_ref(CacheReader& r) {
    uint32_t number = cache_read_hex(r);
    return number >= 1 && number <= r.strings.size() ? r.strings[number - 1] : r.empty_text;
}

uint16_t cache_read_file_handle(CacheReader& r) {
    uint32_t number = cache_read_hex(r);
    return number >= 1 && number <= r.file_handles.size() ? r.file_handles[number - 1] : 0;
}

// The elements of a list, as its length and then them.
std::vector<uint32_t>& read_list(CacheReader& r) {
    std::size_t length = std::min<std::size_t>(cache_read_hex(r), std::size_t(r.end - r.at));
    r.list.assign(r.at, r.at + length);
    r.at += length;
    return r.list;
}

void read_strings(CacheReader& r) {
    const std::vector<std::string>& texts = r.tokens->texts;
    r.text_starts.clear();
    r.text_lengths.clear();
    for (const std::string& text : texts) {
        r.text_starts.push_back(text.c_str());
        // As a C text: up to a NUL it may hold.
        r.text_lengths.push_back(uint32_t(std::strlen(text.c_str())));
    }
    r.strings.resize(texts.size());
    strpool_intern_all(nullptr, r.text_starts.data(), r.text_lengths.data(), texts.size(), r.strings.data());
}

// Objects

CacheEntry* cache_object_at(CacheReader& r, uint32_t number) {
    if (number == 0 || number >= r.objects.size()) return nullptr;
    CacheEntry* entry = &r.objects[number];
    return entry->object ? entry : nullptr;
}

// The Application and the global scope belong to the model already.
void cache_object_append(CacheReader& r, void* object, uint32_t code) {
    bool owned = object == model_builtins.application || object == model_builtins.scope_global;
    r.objects.push_back({object, code, false, false, nullptr, owned ? OWNER_BIT : 0});
}

void map_number(CacheReader& r, uint32_t number, void* object, uint32_t code) {
    r.objects[number] = {object, code, true, true, nullptr, 0};
}

constexpr uint32_t PLACE_MEMO_LINES = 1u << 20;

uint32_t place_of(CacheReader& r, uint16_t handle, uint32_t line) {
    if (handle == 0 || line >= PLACE_MEMO_LINES) return place_number(handle, line);
    if (handle >= r.places.size()) r.places.resize(handle + 1u);
    std::vector<uint32_t>& lines = r.places[handle];
    if (line >= lines.size()) lines.resize(std::max<std::size_t>(line + 1u, 2 * lines.size()), 0);
    uint32_t& place = lines[line];
    if (place == 0) place = place_number(handle, line);
    return place;
}

void read_place(CacheReader& r, Origin* object) {
    uint32_t line = cache_read_hex(r);
    object->place = place_of(r, cache_read_file_handle(r), line);
}

void cache_merge_global_symbol(CacheReader& r, uint32_t code) {
    uint32_t line = cache_read_hex(r);
    uint16_t handle = cache_read_file_handle(r);
    const char* name = cache_read_string_ref(r);
    bool function = code == CLASS_SymbolFunction;
    // The global scope keeps its index as long as it lives.
    HashTable* index = scope_symbol_index(model_builtins.scope_global);
    SymbolPredicate kind = function ? symbol_is<KIND_SymbolFunction> : symbol_is<KIND_SymbolVariable>;
    if (Symbol* found = scope_index_find(index, kind, name)) {
        Origin place{};
        place.place = place_of(r, handle, line);
        r.merged_places[found] = place;
        cache_object_append(r, found, code);
        r.objects.back().merged = true;
        return;
    }
    auto* symbol = static_cast<Symbol*>(model_object_new(code));
    symbol->place = place_of(r, handle, line);
    Symbol_set_interned_name(symbol, name);
    cache_object_append(r, symbol, code);
}

void read_values(CacheReader& r, void* object, const CacheClass& info) {
    if (info.located) read_place(r, static_cast<Origin*>(object));
    for (uint32_t i = 0; i < info.value_count; ++i) {
        const CacheValue& value = info.values[i];
        if (value.set_text)
            value.set_text(object, cache_read_string_ref(r));
        else
            value.set(object, cache_read_hex(r));
    }
}

// The builtin types of a model are the last ones of its Application's type
// list, in the reverse of their creation order: found before any object is read.
void find_builtin_types(CacheReader& r) {
    const std::vector<uint32_t>& numbers = r.tokens->numbers;
    std::size_t at = r.tokens->application_types;
    if (at == 0 || at >= numbers.size()) return;
    std::size_t length = std::min<std::size_t>(numbers[at], numbers.size() - at - 1);
    if (length < std::size_t(MODEL_BUILTIN_TYPE_COUNT)) return;
    const uint32_t* types = numbers.data() + at + 1;
    r.builtin_lowest = UINT32_MAX;
    for (int k = 0; k < MODEL_BUILTIN_TYPE_COUNT; ++k) {
        uint32_t number = types[length - 1 - std::size_t(k)];
        r.builtin_types[number] = k;
        r.builtin_lowest = std::min(r.builtin_lowest, number);
        r.builtin_highest = std::max(r.builtin_highest, number);
    }
}

// The slot of the operator, or of the builtin type, that the object of
// that class and number stands for.
// For each class code, the operator singleton of that class, or none.
const BuiltinOperator* operator_of_class(uint32_t code) {
    static const auto table = [] {
        std::array<const BuiltinOperator*, CLASS_COUNT + 1> classes{};
        for (const BuiltinOperator& op : model_operators) {
            uint32_t of = kind_class_lookup(&Function_kind_class_table, op.kind);
            if (of <= CLASS_COUNT && !classes[of]) classes[of] = &op;
        }
        return classes;
    }();
    return code <= CLASS_COUNT ? table[code] : nullptr;
}

void** builtin_slot(ModelBuiltins& builtins, const CacheReader& r, uint32_t code, uint32_t number) {
    if (const BuiltinOperator* op = operator_of_class(code)) return reinterpret_cast<void**>(&(builtins.*op->slot));
    if (number < r.builtin_lowest || number > r.builtin_highest) return nullptr;
    auto found = r.builtin_types.find(number);
    if (found == r.builtin_types.end()) return nullptr;
    const BuiltinType& type = model_builtin_types[found->second];
    if (kind_class_lookup(&Type_kind_class_table, type.kind) != code) return nullptr;
    return reinterpret_cast<void**>(&(builtins.*type.slot));
}

// Every file brings the fixed content of its model: the operators and
// builtin types of a later file are the first file's, as in a model that all
// lines are analysed into.
bool share_builtin(CacheReader& r, void* object, uint32_t code) {
    uint32_t number = uint32_t(r.objects.size());
    void** slot = builtin_slot(model_builtins, r, code, number);
    if (!slot) return false;
    void* shared = *builtin_slot(r.earlier_builtins, r, code, number);
    if (!shared) {
        if (!*slot) *slot = object;
        return false;
    }
    model_object_delete(object, code);
    cache_object_append(r, shared, code);
    map_number(r, uint32_t(r.objects.size() - 1), shared, code);
    return true;
}

void cache_object_new(CacheReader& r, uint32_t code, const CacheClass& info, bool global_mode, bool with_values) {
    if (!info.concrete) return;
    switch (code) {
    case CLASS_Application: return cache_object_append(r, model_builtins.application, code);
    case CLASS_ScopeGlobal:
        if (with_values) read_place(r, model_builtins.scope_global);
        return cache_object_append(r, model_builtins.scope_global, code);
    case CLASS_File: {
        File* file = file_of_path(with_values ? cache_read_string_ref(r) : "");
        r.file_handles.push_back(file->handle);
        return cache_object_append(r, file, code);
    }
    case CLASS_SymbolFunction:
    case CLASS_SymbolVariable:
        if (global_mode && with_values) return cache_merge_global_symbol(r, code);
        break;
    default: break;
    }
    void* object = model_object_new(code);
    if (with_values) read_values(r, object, info);
    if (share_builtin(r, object, code)) return;
    cache_object_append(r, object, code);
    if (code == CLASS_TypeEnum) r.last_enum = static_cast<TypeEnum*>(object);
    if (code == CLASS_EnumValue) r.objects.back().enum_owner = r.last_enum;
}

// Links

// An element joins each intrusive list once and has one owner at most.
bool cache_place(CacheEntry& element, bool owns, CacheSlot slot) {
    uint32_t need = (slot != SLOT_NONE ? 1u << slot : 0) | (owns ? OWNER_BIT : 0);
    if (element.placed & need) return false;
    element.placed |= need;
    return true;
}

// A global function defined again: warned about at the new place, then at the first.
void report_double_definition(const Symbol* symbol, const Origin* first, const Origin* again) {
    const char* name = symbol ? Symbol_get_name_string(symbol) : nullptr;
    if (!name || !*name || !Origin_get_file_handle(symbol)) return;
    std::string message = std::string("Component ") + name + " multiply defined.";
    const auto path_of = [](uint16_t handle) {
        File* file = file_handle_lookup(handle);
        const char* path = file ? File_get_pathname_string(file) : nullptr;
        return path ? path : "";
    };
    err_report_at(SEV_WARNING, path_of(Origin_get_file_handle(again)), int(Origin_get_line(again)), message.c_str());
    err_report_at(SEV_WARNING, path_of(Origin_get_file_handle(first)), int(Origin_get_line(first)), message.c_str());
}

void move_global_symbol_to(Function* function, Origin* place) {
    for (SymbolFunction* symbol = function->symbol; symbol; symbol = static_cast<SymbolFunction*>(symbol->next_symbol))
        if (symbol->definedIn == model_builtins.scope_global) {
            Origin_place_like(symbol, place);
            return;
        }
}

void move_global_symbol_to_record(CacheReader& r, Function* function) {
    for (SymbolFunction* symbol = function->symbol; symbol;
         symbol = static_cast<SymbolFunction*>(symbol->next_symbol)) {
        auto place = r.merged_places.find(symbol);
        if (place != r.merged_places.end()) return move_global_symbol_to(function, &place->second);
    }
}

void apply_members(CacheReader& r, TypeStructured* type, CacheEntry& element, const CacheLink& item) {
    if (!type->reference) {
        if (element.code != CLASS_TypeField && element.code != CLASS_TypeBitField) return;
        if (cache_place(element, item.owns, item.slot)) item.apply(type, element.object);
        return;
    }
    if (!cache_class_is_a(element.code, CLASS_TypeStructured)) return;
    auto* defining = static_cast<TypeStructured*>(element.object);
    if (defining->reference) return;
    TypeTagged_set_defining(type, defining);
    r.relays.push_back(type);
}

// An enumerator written under another enum makes this one its relay copy.
void apply_enumerator(CacheReader& r, TypeEnum* type, CacheEntry& element, const CacheLink& item) {
    TypeEnum* owner = element.enum_owner;
    if (owner && owner != type) {
        if (!type->reference && !owner->reference) {
            TypeTagged_set_defining(type, owner);
            r.relays.push_back(type);
        }
        return;
    }
    if (!type->reference && cache_place(element, item.owns, item.slot)) item.apply(type, element.object);
}

void defer(CacheReader& r, CacheSlot slot, void* owner, CacheEntry& element) {
    if (cache_place(element, false, slot)) r.deferred.push_back({slot, owner, element.object});
}

bool links_symbols(const CacheLink& item) {
    return item.rule == LINK_FUNCTION_SYMBOL || item.rule == LINK_VARIABLE_SYMBOL;
}

void cache_apply_link(CacheReader& r, const CacheLink& item, uint32_t a, uint32_t b) {
    CacheEntry* object = cache_object_at(r, a);
    CacheEntry* element = cache_object_at(r, b);
    if (!object || !element || object->object == element->object) return;
    if (item.list && object->mapped && !links_symbols(item)) return;
    if (item.target && !cache_class_is_a(element->code, item.target)) return;
    void* A = object->object;
    void* B = element->object;
    switch (item.rule) {
    case LINK_PLAIN: break;
    case LINK_UNLESS_MERGED:
        if (element->merged) return;
        break;
    case LINK_FUNCTION_SYMBOL:
        if (Function* shared = static_cast<SymbolFunction*>(B)->function; shared && element->merged)
            return map_number(r, a, shared, Function_class_of(shared));
        break;
    case LINK_VARIABLE_SYMBOL:
        if (Variable* shared = static_cast<SymbolVariable*>(B)->variable; shared && element->merged)
            return map_number(r, a, shared, CLASS_Variable);
        break;
    case LINK_TYPE_ONCE:
        // A definition's type stands over a declaration's, in whichever file it comes.
        if (object->merged && item.get(A) && !r.record_defines) return;
        // A function that the files before only called gets its place from the
        // first one that declares it.
        if (object->merged && !item.get(A) && cache_class_is_a(object->code, CLASS_Function))
            move_global_symbol_to_record(r, static_cast<Function*>(A));
        break;
    case LINK_FUNCTION_SCOPE: {
        auto* function = static_cast<Function*>(A);
        auto* scope = static_cast<ScopeFunction*>(B);
        r.record_defines = true;
        ScopeFunction* shared = object->merged ? function->scopeFunction.get() : nullptr;
        // A definition met again keeps its body and becomes the function's, as
        // the last definition does in one run over all lines; a header's
        // definition read through another source is no second definition.
        if (shared && !Origin_same_place(shared, scope)) report_double_definition(function->symbol, shared, scope);
        move_global_symbol_to(function, scope);
        break;
    }
    case LINK_SUB_SCOPE:
        if (static_cast<Scope*>(B)->superScope) return;
        break;
    case LINK_APPLICATION_FILE: return;
    case LINK_FILE_COMMENT: {
        auto* comment = static_cast<Comment*>(B);
        file_comment_add(static_cast<File*>(A), int32_t(Origin_get_line(comment)), Comment_get_lineCount(comment));
        element->object = nullptr;
        model_object_delete(comment, CLASS_Comment);
        return;
    }
    case LINK_STATEMENT_SYMBOL:
        InstructionSymbol_set_symbol(static_cast<InstructionSymbol*>(A), static_cast<SymbolObject*>(B));
        return defer(r, SLOT_SYMBOL_INSTRUCTION, B, *object);
    case LINK_STATEMENT_SCOPE:
        InstructionSymbol_set_definedIn(static_cast<InstructionSymbol*>(A), static_cast<Scope*>(B));
        return defer(r, SLOT_INSTRUCTION_DEF, B, *object);
    case LINK_TYPEDEF_USE:
        TypeSymbol_set_symbol(static_cast<TypeSymbol*>(A), static_cast<SymbolType*>(B));
        return defer(r, SLOT_TYPE_SYMBOL, B, *object);
    case LINK_MEMBERS: return apply_members(r, static_cast<TypeStructured*>(A), *element, item);
    case LINK_ENUMERATORS: return apply_enumerator(r, static_cast<TypeEnum*>(A), *element, item);
    }
    if (cache_place(*element, item.owns, item.slot)) item.apply(A, B);
}

void cache_apply_links(CacheReader& r, uint32_t code, const CacheClass& info, uint32_t number) {
    CacheEntry* entry = cache_object_at(r, number);
    bool valid = entry && cache_class_is_a(entry->code, code);
    r.record_defines = false;
    for (uint32_t i = 0; i < info.link_count; ++i) {
        const CacheLink& item = info.links[i];
        if (!item.list) {
            uint32_t element = cache_read_hex(r);
            if (valid) cache_apply_link(r, item, number, element);
            continue;
        }
        std::vector<uint32_t>& elements = read_list(r);
        if (elements.empty()) continue;
        if (!valid) continue;
        // The setters add at the front; a file's comments go in line order.
        if (item.rule != LINK_FILE_COMMENT) std::reverse(elements.begin(), elements.end());
        // The global symbol that an earlier file declared first, so that the
        // symbols of inner declarations join the function or variable it has.
        if (links_symbols(item))
            std::stable_partition(elements.begin(), elements.end(), [&r](uint32_t element) {
                CacheEntry* entry = cache_object_at(r, element);
                return entry && entry->merged;
            });
        for (uint32_t element : elements) cache_apply_link(r, item, number, element);
    }
}

// Repairs after the whole file

void apply_deferred(CacheReader& r) {
    for (auto it = r.deferred.rbegin(); it != r.deferred.rend(); ++it) {
        switch (it->slot) {
        case SLOT_SYMBOL_INSTRUCTION:
            SymbolObject_add_instruction(static_cast<SymbolObject*>(it->owner),
                                         static_cast<InstructionSymbol*>(it->element));
            break;
        case SLOT_INSTRUCTION_DEF:
            Scope_add_instructionDef(static_cast<Scope*>(it->owner), static_cast<InstructionSymbol*>(it->element));
            break;
        case SLOT_TYPE_SYMBOL:
            SymbolType_add_typeSymbol(static_cast<SymbolType*>(it->owner), static_cast<TypeSymbol*>(it->element));
            break;
        default: break;
        }
    }
}

// A relay copy holds its defining type's tag and, when it was copied after
// the definition moved the type to its place, the member scope.
void repair_relays(CacheReader& r) {
    for (TypeTagged* relay : r.relays) {
        TypeTagged* defining = TypeTagged_get_defining(relay);
        if (!defining || defining == relay) continue;
        relay->tag = defining->tag;
        bool copied_defined = Origin_same_place(relay, defining);
        if (relay->kind != KIND_TypeEnum && copied_defined)
            static_cast<TypeStructured*>(relay)->scopeStructure =
                static_cast<TypeStructured*>(defining)->scopeStructure;
    }
}

// The files a load adds come first, in the order of the file's own list.
void order_new_files(File* first_old) {
    std::vector<File*> added;
    Application* application = model_builtins.application;
    for (File* file = application->file; file && file != first_old; file = file->next_file) added.push_back(file);
    if (added.size() < 2) return;
    std::reverse(added.begin(), added.end());
    application->file = added.front();
    for (std::size_t i = 0; i + 1 < added.size(); ++i) added[i]->next_file = added[i + 1];
    added.back()->next_file = first_old;
}

void read_records(CacheReader& r) {
    while (r.at < r.end) {
        uint32_t letter = cache_read_hex(r);
        uint32_t code = cache_read_hex(r);
        uint32_t count = cache_read_hex(r);
        const CacheClass& info = cache_class(code);
        for (uint32_t i = 0; i < count && r.at <= r.end; ++i) {
            switch (letter) {
            case 'n': cache_object_new(r, code, info, false, false); break;
            case 'o':
            case 'g': cache_object_new(r, code, info, letter == 'g', true); break;
            case 'l': {
                uint32_t number = cache_read_hex(r);
                cache_apply_links(r, code, info, number);
                break;
            }
            default: return;
            }
        }
    }
}

} // namespace

void cache_read_and_check(const char* path, CacheFileRead& file) {
    // Kept from one file to the next: memory given back to the system and
    // taken again is the slowest part of reading many large files.
    thread_local std::string text;
    file.read_errno = 0;
    file.check = CacheCheck{};
    if (!cache_read_file(path, text)) {
        file.read_errno = errno;
        return;
    }
    file.check = cache_check_text(text, &file.tokens);
}

int cache_load_read(const char* path, const CacheFileRead& file, const CacheLineRecord* line) {
    const CacheCheck& check = file.check;
    if (!check.readable) {
        errno = file.read_errno;
        err_report_errno(SEV_ERROR, path);
        return 0;
    }
    std::string fault = check.fault.empty() ? std::string() : cache_fault_text(check);
    if (fault.empty() && line) fault = cache_line_stale(check.line, *line);
    if (!fault.empty()) {
        err_report_subject(SEV_ERROR, path, " " + fault + ", not loaded");
        return 0;
    }
    cache_fault_point("FEN_CRASH_CACHE_LOAD", path);
    if (!model_builtins.application || !model_builtins.scope_global) return 1;
    // Kept from one load to the next, with the room the loads before needed.
    static CacheReader& r = *new CacheReader;
    r.objects.assign(1, CacheEntry{});
    r.file_handles.clear();
    r.strings.clear();
    r.merged_places.clear();
    r.deferred.clear();
    r.relays.clear();
    r.last_enum = nullptr;
    r.builtin_types.clear();
    r.builtin_lowest = 1;
    r.builtin_highest = 0;
    r.record_defines = false;
    r.tokens = &file.tokens;
    r.at = file.tokens.numbers.data();
    r.end = r.at + file.tokens.numbers.size();
    r.empty_text = strpool_intern(nullptr, "");
    r.objects.reserve(file.tokens.numbers.size() / 4 + 2);
    File* first_old = model_builtins.application->file;
    r.earlier_builtins = model_builtins;
    find_builtin_types(r);
    read_strings(r);
    read_records(r);
    apply_deferred(r);
    repair_relays(r);
    order_new_files(first_old);
    return 1;
}

int cache_load(const char* path, const CacheLineRecord* line) {
    CacheFileRead file;
    cache_read_and_check(path, file);
    return cache_load_read(path, file, line);
}

} // namespace fen
