/*
 * Converts between model objects and lists of scope elements, in two separate directions. Naming
 * picks a symbol and a starting scope for the object, climbs the superScope links while adding
 * elements, and puts the symbol's own name last. Lookup starts at the global scope and hands the
 * elements one by one to a step function, which moves the current scope or, at the last element,
 * makes the result object. Both directions count sub-scopes from 1 through the same scope helpers.
 * An object without a name, or a name that matches nothing, gives an empty result and no error.
 */
#include "rules/rule_qualified_name.h"

#include "model/model.h"
#include "model/model_object.h"
#include "rules/rule_command.h"
#include "rules/rule_error.h"
#include "rules/rule_scope.h"
#include "rules/vdms_obj.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace fen {

namespace {

// Both words serve for writing elements and for parsing them, so a change here affects the two
// directions alike.
constexpr const char* StructWord = "struct";
constexpr const char* UnionWord = "union";

// What naming needs from an object; a null symbol means that there is no name to give.
struct Namable {
    Symbol* symbol;
    Scope* scope; // where the walk starts
};

// Names the object from the scope that defines its symbol; a null symbol gives a null scope too.
Namable symbol_in_own_scope(Symbol* symbol) {
    return {symbol, symbol ? symbol->definedIn : nullptr};
}

// Chooses the symbol by class code, and each cast relies on the test just before it. Type fields
// and symbols are matched with their subclasses, the other classes by exact code. The object must
// not be null, which rule_cmd_name checks first; a class without a case here has no name.
Namable namable_of(const RuleHandle& handle) {
    void* object = handle.object;
    uint32_t code = handle.class_code;
    if (model_class_is_a(code, CLASS_TypeField)) return symbol_in_own_scope(static_cast<TypeField*>(object)->symbol);
    if (code == CLASS_TypeStruct || code == CLASS_TypeUnion || code == CLASS_TypeEnum)
        return symbol_in_own_scope(static_cast<TypeTagged*>(object)->tag);
    // Variables, like functions below, carry their own definedIn, so the climb starts there and
    // not at the scope recorded in the symbol.
    if (code == CLASS_Variable) {
        auto* variable = static_cast<Variable*>(object);
        return {variable->symbol, variable->definedIn};
    }
    if (code == CLASS_TypeSymbol) return symbol_in_own_scope(static_cast<TypeSymbol*>(object)->symbol);
    if (code == CLASS_FunctionBuiltout) {
        auto* function = static_cast<Function*>(object);
        return {function->symbol, function->definedIn};
    }
    if (code == CLASS_LabelIdent) return symbol_in_own_scope(static_cast<LabelIdent*>(object)->symbol);
    if (model_class_is_a(code, CLASS_Symbol)) return symbol_in_own_scope(static_cast<Symbol*>(object));
    return {nullptr, nullptr};
}

// The list takes its own reference to both elements, so second may be a new object or a name that
// a symbol already holds.
Tcl_Obj* pair(const char* word, Tcl_Obj* second) {
    Tcl_Obj* elements[] = {Tcl_NewStringObj(word, -1), second};
    return Tcl_NewListObj(2, elements);
}

// Appends each scope's element from the innermost outwards; false when the
// chain is malformed.
bool append_scope_elements(Scope* scope, Tcl_Obj* name) {
    // A null scope adds nothing and succeeds, as does a chain that simply ends at a null
    // superScope.
    while (scope) {
        Scope* parent = scope->superScope;
        switch (scope->kind) {
        case KIND_ScopeFunction: {
            SymbolFunction* symbol = rule_function_first_symbol(static_cast<ScopeFunction*>(scope)->function);
            Tcl_Obj* function_name = symbol ? Symbol_get_name_obj(symbol) : nullptr;
            if (!function_name) return false;
            Tcl_ListObjAppendElement(nullptr, name, function_name);
            break;
        }
        // The global scope ends the climb without an element of its own.
        case KIND_ScopeGlobal: return true;
        case KIND_ScopeBlock: {
            if (!parent) return false;
            // The outermost block of a function is left out, since the function's name stands for
            // it. If x is defined in the second sub-scope of the body of f, in the unit a.c, the
            // climb adds {block 2}, skips the body, then adds f and a.c, and the caller appends x.
            if (parent->kind == KIND_ScopeFunction) break;
            // The position counts sub-scopes of every kind, so a structure scope ahead of the
            // block raises its number.
            int position = rule_sub_scope_position(parent, scope);
            if (!position) return false;
            Tcl_ListObjAppendElement(nullptr, name, pair("block", Tcl_NewIntObj(position)));
            break;
        }
        // The file's path closes the name, so the global scope above is not visited.
        case KIND_ScopeTranslationUnit: {
            File* file = Origin_get_file(scope);
            if (!file || !file->pathname) return false;
            Tcl_ListObjAppendElement(nullptr, name, file->pathname);
            return true;
        }
        case KIND_ScopeStructure: {
            TypeStructured* type = static_cast<ScopeStructure*>(scope)->typeStructured;
            if (!parent || !type || (type->kind != KIND_TypeStruct && type->kind != KIND_TypeUnion)) return false;
            const char* word = type->kind == KIND_TypeStruct ? StructWord : UnionWord;
            // A tagged type is named by its tag, such as {struct point}. Without a tag name it
            // falls back on its position, so the third sub-scope of its parent becomes {struct 3}.
            if (Tcl_Obj* tag_name = type->tag ? Symbol_get_name_obj(type->tag) : nullptr) {
                Tcl_ListObjAppendElement(nullptr, name, pair(word, tag_name));
                break;
            }
            int position = rule_sub_scope_position(parent, scope);
            if (!position) return false;
            Tcl_ListObjAppendElement(nullptr, name, pair(word, Tcl_NewIntObj(position)));
            break;
        }
        default: return false;
        }
        scope = parent;
    }
    return true;
}

// The first symbol of the name in the scope; with a kind, the first of that
// kind (a tag and a typedef often share one name in one scope).
Symbol* find_symbol(Scope* scope, const char* name, uint32_t kind = 0) {
    for (Symbol* symbol = scope->symbolDef; symbol; symbol = symbol->next_symbolDef) {
        const char* spelling = Symbol_get_name_string(symbol);
        // The null test has to come before strcmp; a symbol without a spelling is passed over.
        if (spelling && std::strcmp(spelling, name) == 0 && (kind == 0 || symbol->kind == kind)) return symbol;
    }
    return nullptr;
}

// The object a symbol denotes at the end of a qualified name.
Tcl_Obj* denoted_by(Symbol* symbol) {
    void* object = nullptr;
    uint32_t code = 0;
    switch (symbol->kind) {
    case KIND_SymbolTag:
        object = static_cast<SymbolTag*>(symbol)->typeTagged;
        code = CLASS_Type;
        break;
    case KIND_SymbolEnum:
        object = static_cast<SymbolEnum*>(symbol)->enumValue;
        code = CLASS_EnumValue;
        break;
    // Macro symbols are read through SymbolFunction as well, so both kinds lead to a Function.
    case KIND_SymbolFunction:
    case KIND_SymbolMacro:
        object = static_cast<SymbolFunction*>(symbol)->function;
        code = CLASS_Function;
        break;
    case KIND_SymbolVariable:
        object = static_cast<SymbolVariable*>(symbol)->variable;
        code = CLASS_Variable;
        break;
    case KIND_SymbolLabel:
        object = static_cast<SymbolLabel*>(symbol)->labelIdent;
        code = CLASS_LabelIdent;
        break;
    case KIND_SymbolField:
        object = static_cast<SymbolField*>(symbol)->typeField;
        code = CLASS_TypeField;
        break;
    default: break;
    }
    // A symbol whose target is null, or whose kind has no case above, is handed out itself.
    return object ? vdmsObj_new(object, code) : vdmsObj_new(symbol, CLASS_Symbol);
}

// N of "<keyword> N" exactly (N >= 1), or 0.
long numbered(std::string_view element, std::string_view keyword) {
    // The length test comes first so that the blank can be read at its index. "block 12" has 8
    // characters against a minimum of 7, and its digits start at index 6; "block " is too short
    // and gives 0.
    if (element.size() <= keyword.size() + 1 || !element.starts_with(keyword) || element[keyword.size()] != ' ')
        return 0;
    const char* digits = element.data() + keyword.size() + 1;
    const char* end = element.data() + element.size();
    long n = 0;
    auto [after, error] = std::from_chars(digits, end, n);
    // The whole rest must be digits: "block 2x" stops at the x and gives 0. An overflowing number
    // sets error, and 0 or a negative number fails the last test.
    return error == std::errc() && after == end && n >= 1 ? n : 0;
}

// Has to hold before a tagged type is cast to TypeStructured; null and enum types fail it.
bool is_structured(TypeTagged* type) {
    return type && (type->kind == KIND_TypeStruct || type->kind == KIND_TypeUnion);
}

// Compares paths byte for byte and returns the first match. The application must exist, which
// rule_cmd_object checks before the walk begins.
File* file_named(const char* path) {
    for (File* file = model_builtins.application->file; file; file = file->next_file)
        if (file->pathname && std::strcmp(Tcl_GetString(file->pathname), path) == 0) return file;
    return nullptr;
}

// Searches only the direct sub-scopes of the global scope; a file without a unit there gives null.
Scope* translation_unit_of(File* file) {
    for (Scope* scope = model_builtins.scope_global->subScope; scope; scope = scope->next_subScope)
        if (scope->kind == KIND_ScopeTranslationUnit && Origin_get_file(scope) == file) return scope;
    return nullptr;
}

// One element of a qualified name: the object it denotes when it is the last
// (none: nothing), else the scope it opens. False when nothing matches.
bool follow(Scope** current, const char* element, bool first, bool last, Tcl_Obj** result) {
    std::string_view text(element);
    // Symbols are tried before the other forms, so a global symbol spelled like a file path hides
    // that file.
    if (Symbol* symbol = find_symbol(*current, element)) {
        if (last) {
            *result = denoted_by(symbol);
            return true;
        }
        // Only functions and macros open a scope under their bare name. Once a symbol has matched,
        // the later forms are not tried, so a failure here ends the lookup.
        if (symbol->kind != KIND_SymbolFunction && symbol->kind != KIND_SymbolMacro) return false;
        Function* function = static_cast<SymbolFunction*>(symbol)->function;
        if (!function || !function->scopeFunction) return false;
        *current = function->scopeFunction;
        return true;
    }
    // A block is only a step on the way: as the last element it denotes nothing and the lookup
    // fails.
    if (long n = numbered(text, "block")) {
        Scope* block = rule_nth_sub_scope(*current, n);
        if (last || !block || block->kind != KIND_ScopeBlock) return false;
        *current = block;
        return true;
    }
    // With a number the scope is chosen by position alone; the word is not compared with the kind
    // of type found there.
    long n = numbered(text, StructWord);
    if (!n) n = numbered(text, UnionWord);
    if (n) {
        Scope* structure = rule_nth_sub_scope(*current, n);
        if (!structure || structure->kind != KIND_ScopeStructure) return false;
        if (last)
            *result = vdmsObj_new(static_cast<ScopeStructure*>(structure)->typeStructured, CLASS_Type);
        else
            *current = structure;
        return true;
    }
    for (std::string_view keyword : {std::string_view(StructWord), std::string_view(UnionWord)}) {
        if (!text.starts_with(keyword) || text.size() <= keyword.size() || text[keyword.size()] != ' ') continue;
        std::string_view rest = text.substr(keyword.size() + 1);
        // Without a second blank, find returns npos and substr takes the whole rest, so "struct
        // point" gives "point".
        std::string tag_name(rest.substr(0, rest.find(' ')));
        // Asking for the tag kind keeps a typedef of the same name, earlier in the scope, from
        // being found instead.
        Symbol* tag = find_symbol(*current, tag_name.c_str(), KIND_SymbolTag);
        TypeTagged* type = tag ? static_cast<SymbolTag*>(tag)->typeTagged : nullptr;
        if (!is_structured(type)) return false;
        if (last) {
            *result = vdmsObj_new(type, CLASS_Type);
            return true;
        }
        Scope* members = static_cast<TypeStructured*>(type)->scopeStructure;
        if (!members) return false;
        *current = members;
        return true;
    }
    // Only the first element may be a file path, because the walk is then still at the global
    // scope, where the units hang.
    if (!first) return false;
    File* file = file_named(element);
    if (!file) return false;
    if (last) {
        *result = vdmsObj_new(file, CLASS_File);
        return true;
    }
    Scope* unit = translation_unit_of(file);
    if (!unit) return false;
    *current = unit;
    return true;
}

} // namespace

int rule_cmd_name(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) return rule_command_usage_error(spec, interp, objv);
    RuleHandle handle{};
    if (vdmsObj_get(interp, objv[1], &handle) != TCL_OK) return TCL_ERROR;
    // Clears the result early so that the quiet exits below, for a null object or one without a
    // name, return an empty string.
    Tcl_ResetResult(interp);
    if (!handle.object) return TCL_OK;
    Namable namable = namable_of(handle);
    Tcl_Obj* own_name = namable.symbol ? Symbol_get_name_obj(namable.symbol) : nullptr;
    if (!own_name) return TCL_OK;
    Tcl_Obj* name = Tcl_NewListObj(0, nullptr);
    if (!append_scope_elements(namable.scope, name)) {
        // The new list has no reference yet; taking one and dropping it frees the list.
        Tcl_IncrRefCount(name);
        Tcl_DecrRefCount(name);
        return rule_set_error_result(interp, Tcl_GetString(objv[0]), ": internal error", nullptr);
    }
    Tcl_ListObjAppendElement(nullptr, name, own_name);
    Tcl_SetObjResult(interp, name);
    return TCL_OK;
}

int rule_cmd_object(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) return rule_command_usage_error(spec, interp, objv);
    int count = 0;
    Tcl_Obj** elements = nullptr;
    if (Tcl_ListObjGetElements(interp, objv[1], &count, &elements) != TCL_OK) return TCL_ERROR;
    Tcl_ResetResult(interp);
    Scope* current = model_builtins.application ? model_builtins.scope_global : nullptr;
    if (!current) return TCL_OK;
    Tcl_Obj* result = nullptr;
    // Each step leaves in current the scope that the next one searches, and only the last element
    // sets result. For {a.c f x}, a.c moves to its unit, f to the function's scope, and x is
    // looked up there. An empty list never enters the loop and gives an empty result.
    for (int i = 0; i < count; ++i) {
        if (!follow(&current, Tcl_GetString(elements[i]), i == 0, i == count - 1, &result)) {
            result = nullptr;
            break;
        }
    }
    if (result) Tcl_SetObjResult(interp, result);
    return TCL_OK;
}

} // namespace fen
