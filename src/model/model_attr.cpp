/*
 * Converts between the compact slots of model objects and the text, integers and Tcl values that
 * callers work with. Names and constant spellings go through the string pool and are kept as
 * numbers, counts are kept with a bias, and booleans as a three-way code, so a zeroed slot reads
 * as not set. The plain getters fold that state into a default, while most getters ending in _obj
 * report it as null. The attr_value hooks at the end call a record's getter and decide what such a
 * null becomes.
 */
#include "model/model_attr.h"

#include "model/tcl_constants.h"
#include "support/strpool.h"

namespace fen {

namespace {

// Replaces the value in slot by value, holding one reference to it.
void hold_value(Tcl_Obj** slot, Tcl_Obj* value) {
    // Taking the new reference first keeps the value alive when the slot already holds that same
    // object as its last owner.
    if (value) Tcl_IncrRefCount(value);
    if (*slot) Tcl_DecrRefCount(*slot);
    *slot = value;
}

// A count slot holds the count plus this bias, so that zeroed memory is none
// (and the one count it cannot hold is the most negative).
constexpr uint32_t CountBias = 0x80000000u;

// A count of 3 is stored as 0x80000003 and -1 as 0x7FFFFFFF; taking the bias off gives them back.
// Not set and a stored 0 both read as 0 here, and only count_get_obj tells them apart.
int32_t count_get(uint32_t slot) {
    return slot ? static_cast<int32_t>(slot - CountBias) : 0;
}
Tcl_Obj* count_get_obj(uint32_t slot) {
    return slot ? rule_small_int(count_get(slot)) : nullptr;
}

// The addition is done unsigned, so it wraps instead of overflowing for negative counts.
int32_t count_set(uint32_t* slot, int32_t count) {
    *slot = static_cast<uint32_t>(count) + CountBias;
    return count;
}

uint32_t text_number(const char* text) {
    return strpool_number(strpool_intern(nullptr, text));
}

Tcl_Obj* text_value(uint32_t number) {
    return number ? rule_name_value_numbered(number) : nullptr;
}

} // namespace

Tcl_Obj* Origin_get_line_obj(Origin* object) {
    return Tcl_NewWideIntObj(Origin_get_line(object));
}

// Only the handle is stored, never the pointer, and the line already set is kept. A null file
// gives handle 0.
File* Origin_set_file(Origin* object, File* file) {
    Origin_set_file_handle(object, file ? file->handle : 0);
    return file;
}

void Origin_set_place(Origin* object, File* file, uint32_t line) {
    Origin_place(object, file ? file->handle : 0, line);
}

// The text belongs to the Tcl value, so the pointer must not be used after File_set_pathname has
// replaced that value.
const char* File_get_pathname_string(File* file) {
    return file->pathname ? Tcl_GetString(file->pathname) : nullptr;
}
Tcl_Obj* File_get_pathname_obj(File* file) {
    return file->pathname;
}

const char* File_set_pathname(File* file, const char* text) {
    hold_value(&file->pathname, Tcl_NewStringObj(text ? text : "", -1));
    return text;
}

const char* Symbol_get_name_string(const Symbol* symbol) {
    return strpool_global_text(symbol->name);
}
Tcl_Obj* Symbol_get_name_obj(Symbol* symbol) {
    return text_value(symbol->name);
}

// Returns the caller's pointer, not the interned copy, so the result is no good for comparing
// names by pointer.
const char* Symbol_set_name(Symbol* symbol, const char* text) {
    symbol->name = text_number(text ? text : "");
    return text;
}

// The pointer must come from the string pool, since its number is taken without interning the text
// first.
const char* Symbol_set_interned_name(Symbol* symbol, const char* interned) {
    if (!interned) return Symbol_set_name(symbol, nullptr);
    symbol->name = strpool_number(interned);
    return interned;
}

const char* ExpressionConstant_get_value(ExpressionConstant* expression) {
    return strpool_global_text(expression->value);
}

Tcl_Obj* ExpressionConstant_get_value_obj(ExpressionConstant* expression) {
    Tcl_Obj* value = text_value(expression->value);
    return value ? value : Tcl_NewObj();
}

// Null clears the value to not set, whereas Symbol_set_name interns an empty text for it.
const char* ExpressionConstant_set_value(ExpressionConstant* expression, const char* text) {
    expression->value = text ? text_number(text) : 0;
    return text;
}

int32_t Comment_get_lineCount(Comment* comment) {
    return count_get(comment->lineCount);
}
Tcl_Obj* Comment_get_lineCount_obj(Comment* comment) {
    return count_get_obj(comment->lineCount);
}
int32_t Comment_set_lineCount(Comment* comment, int32_t count) {
    return count_set(&comment->lineCount, count);
}

int32_t Expression_get_parenCount(Expression* expression) {
    return count_get(expression->parenCount);
}
Tcl_Obj* Expression_get_parenCount_obj(Expression* expression) {
    return count_get_obj(expression->parenCount);
}

int32_t Expression_set_parenCount(Expression* expression, int32_t count) {
    if (!expression) return count;
    return count_set(&expression->parenCount, count);
}

int32_t TypeFunction_get_arity(TypeFunction* type) {
    return count_get(type->arity);
}
Tcl_Obj* TypeFunction_get_arity_obj(TypeFunction* type) {
    return count_get_obj(type->arity);
}
int32_t TypeFunction_set_arity(TypeFunction* type, int32_t arity) {
    return count_set(&type->arity, arity);
}

uint32_t InstructionSymbol_get_storage(InstructionSymbol* statement) {
    return statement->storage;
}
Tcl_Obj* InstructionSymbol_get_storage_obj(InstructionSymbol* statement) {
    return storage_class_name(statement->storage);
}

// The slot is one byte wide, so a code must fit in it; the argument is returned as given.
uint32_t InstructionSymbol_set_storage(InstructionSymbol* statement, uint32_t code) {
    statement->storage = static_cast<uint8_t>(code);
    return code;
}

Tcl_Obj* storage_class_name(uint32_t code) {
    // Code 0 has no table entry, so code 1 reads index 0 and code 6 index 5.
    if (code >= 1 && code <= RULE_STORAGE_CLASS_COUNT) return rule_constants.storage_classes[code - 1];
    return rule_constants.empty_string;
}

int32_t bool_attr_get(const uint8_t* slot) {
    return *slot == 2;
}

Tcl_Obj* bool_attr_get_obj(const uint8_t* slot) {
    if (!*slot) return nullptr;
    return *slot == 2 ? rule_constants.one : rule_constants.zero;
}

// Any nonzero flag is stored as 2: setting 5 returns 5, but bool_attr_get then gives 1.
int32_t bool_attr_set(uint8_t* slot, int32_t flag) {
    *slot = flag ? 2 : 1;
    return flag;
}

Tcl_Obj* attr_value_line(void* object, const AttributeRecord* record) {
    return record->get(object);
}
Tcl_Obj* attr_value_int(void* object, const AttributeRecord* record) {
    return record->get(object);
}

Tcl_Obj* attr_value_string(void* object, const AttributeRecord* record) {
    Tcl_Obj* value = record->get(object);
    return value ? value : Tcl_NewObj();
}

Tcl_Obj* attr_value_bool(void* object, const AttributeRecord* record) {
    Tcl_Obj* value = record->get(object);
    return value ? value : rule_constants.zero;
}

} // namespace fen
