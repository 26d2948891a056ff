#include "model/model_attr.h"

#include "model/rule_constants.h"
#include "support/strpool.h"

namespace fen {

namespace {

// Replaces the value in slot by value, holding one reference to it.
void hold_value(Tcl_Obj** slot, Tcl_Obj* value) {
    if (value) Tcl_IncrRefCount(value);
    if (*slot) Tcl_DecrRefCount(*slot);
    *slot = value;
}

int32_t int_value(Tcl_Obj* value) {
    int n = 0;
    if (value) Tcl_GetIntFromObj(nullptr, value, &n);
    return n;
}

int32_t set_small_int(Tcl_Obj** slot, int32_t count) {
    hold_value(slot, rule_small_int(count));
    return count;
}

} // namespace

uint32_t Origin_get_line(Origin* object) { return object->line; }
Tcl_Obj* Origin_get_line_obj(Origin* object) { return Tcl_NewWideIntObj(object->line); }
uint32_t Origin_set_line(Origin* object, uint32_t line) { return object->line = line; }
uint16_t Origin_get_file_handle(Origin* object) { return object->file_handle; }
uint16_t Origin_set_file_handle(Origin* object, uint16_t handle) { return object->file_handle = handle; }

File* Origin_set_file(Origin* object, File* file) {
    object->file_handle = file ? file->handle : 0;
    return file;
}

const char* File_get_pathname_string(File* file) { return file->pathname ? Tcl_GetString(file->pathname) : nullptr; }
Tcl_Obj* File_get_pathname_obj(File* file) { return file->pathname; }

const char* File_set_pathname(File* file, const char* text) {
    hold_value(&file->pathname, Tcl_NewStringObj(text ? text : "", -1));
    return text;
}

const char* Symbol_get_name_string(Symbol* symbol) { return symbol->interned; }
// Most names are never read by a rule: the Tcl value is looked up on the first read.
Tcl_Obj* Symbol_get_name_obj(Symbol* symbol) {
    if (!symbol->name && symbol->interned) hold_value(&symbol->name, rule_name_value(symbol->interned));
    return symbol->name;
}

const char* Symbol_set_name(Symbol* symbol, const char* text) {
    symbol->interned = strpool_intern(nullptr, text ? text : "");
    hold_value(&symbol->name, nullptr);
    return text;
}

const char* Symbol_set_interned_name(Symbol* symbol, const char* interned) {
    if (!interned) return Symbol_set_name(symbol, nullptr);
    symbol->interned = interned;
    hold_value(&symbol->name, nullptr);
    return interned;
}

const char* ExpressionConstant_get_value(ExpressionConstant* expression) {
    return expression->value ? Tcl_GetString(expression->value) : nullptr;
}

Tcl_Obj* ExpressionConstant_get_value_obj(ExpressionConstant* expression) {
    return expression->value ? expression->value : Tcl_NewObj();
}

const char* ExpressionConstant_set_value(ExpressionConstant* expression, const char* text) {
    hold_value(&expression->value, text ? Tcl_NewStringObj(text, -1) : nullptr);
    return text;
}

int32_t Comment_get_lineCount(Comment* comment) { return int_value(comment->lineCount); }
Tcl_Obj* Comment_get_lineCount_obj(Comment* comment) { return comment->lineCount; }
int32_t Comment_set_lineCount(Comment* comment, int32_t count) { return set_small_int(&comment->lineCount, count); }

int32_t Expression_get_parenCount(Expression* expression) { return int_value(expression->parenCount); }
Tcl_Obj* Expression_get_parenCount_obj(Expression* expression) { return expression->parenCount; }

int32_t Expression_set_parenCount(Expression* expression, int32_t count) {
    if (!expression) return count;
    return set_small_int(&expression->parenCount, count);
}

int32_t TypeFunction_get_arity(TypeFunction* type) { return int_value(type->arity); }
Tcl_Obj* TypeFunction_get_arity_obj(TypeFunction* type) { return type->arity; }
int32_t TypeFunction_set_arity(TypeFunction* type, int32_t arity) { return set_small_int(&type->arity, arity); }

uint32_t InstructionSymbol_get_storage(InstructionSymbol* statement) { return statement->storage; }
Tcl_Obj* InstructionSymbol_get_storage_obj(InstructionSymbol* statement) { return storage_class_name(statement->storage); }
uint32_t InstructionSymbol_set_storage(InstructionSymbol* statement, uint32_t code) { return statement->storage = code; }

Tcl_Obj* storage_class_name(uint32_t code) {
    if (code >= 1 && code <= RULE_STORAGE_CLASS_COUNT) return rule_constants.storage_classes[code - 1];
    return rule_constants.empty_string;
}

int32_t bool_attr_get(Tcl_Obj* const* slot) { return int_value(*slot); }
Tcl_Obj* bool_attr_get_obj(Tcl_Obj* const* slot) { return *slot; }

int32_t bool_attr_set(Tcl_Obj** slot, int32_t flag) {
    hold_value(slot, flag ? rule_constants.one : rule_constants.zero);
    return flag;
}

Tcl_Obj* attr_value_line(void* object, const AttributeRecord* record) { return record->get(object); }
Tcl_Obj* attr_value_int(void* object, const AttributeRecord* record) { return record->get(object); }

Tcl_Obj* attr_value_string(void* object, const AttributeRecord* record) {
    Tcl_Obj* value = record->get(object);
    return value ? value : Tcl_NewObj();
}

Tcl_Obj* attr_value_bool(void* object, const AttributeRecord* record) {
    Tcl_Obj* value = record->get(object);
    return value ? value : rule_constants.zero;
}

} // namespace fen
