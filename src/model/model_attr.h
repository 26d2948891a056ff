// Attribute values of model objects. An object holds a name or a constant's
// spelling as the number of its interned text, a count or a boolean as such,
// and reads them as the shared Tcl values of the rule constants: the one
// value of each text, the shared small integers, the shared 1 and 0.
#pragma once

#include <cstdint>

#include <tcl.h>

#include "model/metamodel.h"
#include "model/model_classes.h"
#include "model/place_table.h"

namespace fen {

// Inline: every object made is placed, many of them read their place again.
inline uint32_t Origin_get_line(const Origin* object) {
    return place_line(object->place);
}
Tcl_Obj* Origin_get_line_obj(Origin* object); // a new integer per call
inline uint16_t Origin_get_file_handle(const Origin* object) {
    return place_file_handle(object->place);
}

inline uint32_t Origin_set_line(Origin* object, uint32_t line) {
    object->place = place_number(Origin_get_file_handle(object), line);
    return line;
}

inline uint16_t Origin_set_file_handle(Origin* object, uint16_t handle) {
    object->place = place_number(handle, Origin_get_line(object));
    return handle;
}

File* Origin_set_file(Origin* object, File* file);
// The file handle and line at once; a file and line at once; the file and
// line of another object.
inline void Origin_place(Origin* object, uint16_t handle, uint32_t line) {
    object->place = place_number(handle, line);
}
void Origin_set_place(Origin* object, File* file, uint32_t line);
inline void Origin_place_like(Origin* object, const Origin* model) {
    object->place = model->place;
}
// Same file and same line.
inline bool Origin_same_place(const Origin* a, const Origin* b) {
    return a->place == b->place;
}

const char* File_get_pathname_string(File* file);
Tcl_Obj* File_get_pathname_obj(File* file);
const char* File_set_pathname(File* file, const char* text);

// The name's text is the interned copy (compare by pointer); none before a name is set.
const char* Symbol_get_name_string(const Symbol* symbol);
Tcl_Obj* Symbol_get_name_obj(Symbol* symbol);
// Interns the text (none gives the empty name) and shares its one Tcl value, made on the first read.
const char* Symbol_set_name(Symbol* symbol, const char* text);
// The same for a name interned already (another symbol's, say): no lookup.
// None gives the empty name.
const char* Symbol_set_interned_name(Symbol* symbol, const char* interned);

const char* ExpressionConstant_get_value(ExpressionConstant* expression);
Tcl_Obj* ExpressionConstant_get_value_obj(ExpressionConstant* expression);
const char* ExpressionConstant_set_value(ExpressionConstant* expression, const char* text);

int32_t Comment_get_lineCount(Comment* comment);
Tcl_Obj* Comment_get_lineCount_obj(Comment* comment);
int32_t Comment_set_lineCount(Comment* comment, int32_t count);

int32_t Expression_get_parenCount(Expression* expression);
Tcl_Obj* Expression_get_parenCount_obj(Expression* expression);
int32_t Expression_set_parenCount(Expression* expression, int32_t count); // none: nothing

int32_t TypeFunction_get_arity(TypeFunction* type);
Tcl_Obj* TypeFunction_get_arity_obj(TypeFunction* type); // none until set
int32_t TypeFunction_set_arity(TypeFunction* type, int32_t arity);

// Storage class code: 0 none, 1 static, 2 extern, 3 register, 4 inline,
// 5 static inline, 6 extern inline. The three declaration statement classes
// have the same accessors under their own names.
uint32_t InstructionSymbol_get_storage(InstructionSymbol* statement);
Tcl_Obj* InstructionSymbol_get_storage_obj(InstructionSymbol* statement);
uint32_t InstructionSymbol_set_storage(InstructionSymbol* statement, uint32_t code);
inline uint32_t InstructionDeclaration_get_storage(InstructionDeclaration* s) {
    return InstructionSymbol_get_storage(s);
}
inline Tcl_Obj* InstructionDeclaration_get_storage_obj(InstructionDeclaration* s) {
    return InstructionSymbol_get_storage_obj(s);
}
inline uint32_t InstructionDeclaration_set_storage(InstructionDeclaration* s, uint32_t code) {
    return InstructionSymbol_set_storage(s, code);
}
inline uint32_t InstructionDefinition_get_storage(InstructionDefinition* s) {
    return InstructionSymbol_get_storage(s);
}
inline Tcl_Obj* InstructionDefinition_get_storage_obj(InstructionDefinition* s) {
    return InstructionSymbol_get_storage_obj(s);
}
inline uint32_t InstructionDefinition_set_storage(InstructionDefinition* s, uint32_t code) {
    return InstructionSymbol_set_storage(s, code);
}
inline uint32_t InstructionTentativeDefinition_get_storage(InstructionTentativeDefinition* s) {
    return InstructionSymbol_get_storage(s);
}
inline Tcl_Obj* InstructionTentativeDefinition_get_storage_obj(InstructionTentativeDefinition* s) {
    return InstructionSymbol_get_storage_obj(s);
}
inline uint32_t InstructionTentativeDefinition_set_storage(InstructionTentativeDefinition* s, uint32_t code) {
    return InstructionSymbol_set_storage(s, code);
}

// The shared name of a storage class code; any other code gives the empty string.
Tcl_Obj* storage_class_name(uint32_t code);

// One implementation over a boolean slot (implicit, persistent): 0 none, 1 false, 2 true.
int32_t bool_attr_get(const uint8_t* slot);      // 0 when none
Tcl_Obj* bool_attr_get_obj(const uint8_t* slot); // none when none
int32_t bool_attr_set(uint8_t* slot, int32_t flag);

// Value hooks of the attribute records: hook(object, record) calls the record's getter.
Tcl_Obj* attr_value_line(void* object, const AttributeRecord* record);
Tcl_Obj* attr_value_int(void* object, const AttributeRecord* record);    // none stays none
Tcl_Obj* attr_value_string(void* object, const AttributeRecord* record); // none: a new empty string
Tcl_Obj* attr_value_bool(void* object, const AttributeRecord* record);   // none: the shared 0

} // namespace fen
