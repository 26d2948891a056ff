// What initialising and finalising some classes does beyond chaining to the
// base and releasing the parts the class list marks as owned.
#include "model/model.h"
#include "model/model_object.h"
#include "model/tcl_constants.h"

namespace fen {

namespace {

// Both bucket counts are prime. The global scope gets about eight times as many as each
// translation unit, which allocates a table of its own.
constexpr int32_t kGlobalIndexBuckets = 8191;
constexpr int32_t kTranslationUnitIndexBuckets = 1021;

// Keys are compared as pointers, which works because equal names share one interned text. A lookup
// with a separate copy of the same text would miss.
HashTable* new_symbol_index(int32_t buckets) {
    HashTable* index = htab_new(buckets);
    htab_set_key_kind(index, HTAB_POINTER_KEYS);
    return index;
}

void free_symbol_index(HashTable** index) {
    if (*index) htab_free(*index, nullptr);
    *index = nullptr;
}

// Members and enumerators belong to the defining type; a relay copy holds that type in their place.
void delete_list_unless_relay(const TypeTagged* type, void* first, size_t link_offset, uint32_t element_class,
                              DeleteQueue* queue) {
    // For a relay copy, first is the defining type, so pushing it would queue that type for
    // deletion as if it were a member.
    if (!type->reference) delete_queue_push_list(queue, first, link_offset, element_class);
}

} // namespace

void Expression_init_extra(Expression* expression) {
    // Zeroed memory would read as not set; storing 0 makes Expression_get_parenCount_obj return a
    // 0 value instead of null.
    Expression_set_parenCount(expression, 0);
}

void File_init_extra(File* file) {
    file->pathname = rule_constants.empty_string;
    // The empty string is shared, so the file takes its own reference, which File_set_pathname
    // later gives up.
    Tcl_IncrRefCount(file->pathname);
    file->handle = file_handle_take(file);
    // With no comments yet, the insertion point is the list head inside the file itself, so a File
    // must not be moved in memory.
    file->commentInsertion = &file->comment;
}

void File_fini_extra(File* file, DeleteQueue*) {
    file_handle_release(file->handle);
    // Handle 0 is also what Origin_set_file stores for no file.
    file->handle = 0;
}

void ScopeGlobal_init_extra(ScopeGlobal* scope) {
    scope->index = new_symbol_index(kGlobalIndexBuckets);
}
void ScopeGlobal_fini_extra(ScopeGlobal* scope, DeleteQueue*) {
    free_symbol_index(&scope->index);
}

void ScopeTranslationUnit_init_extra(ScopeTranslationUnit* scope) {
    scope->index = new_symbol_index(kTranslationUnitIndexBuckets);
}
void ScopeTranslationUnit_fini_extra(ScopeTranslationUnit* scope, DeleteQueue*) {
    free_symbol_index(&scope->index);
}

void TypeField_init_extra(TypeField* field) {
    field->kind = KIND_TypeField;
}

void TypeFunction_fini_extra(TypeFunction* type, DeleteQueue*) {
    TypeFunction_clear_parameters(type);
}

void TypeStructured_fini_extra(TypeStructured* type, DeleteQueue* queue) {
    delete_list_unless_relay(type, type->typeField, offsetof(TypeField, next_typeField), CLASS_TypeField, queue);
}

void TypeEnum_fini_extra(TypeEnum* type, DeleteQueue* queue) {
    delete_list_unless_relay(type, type->enumValue, offsetof(EnumValue, next_enumValue), CLASS_EnumValue, queue);
}

} // namespace fen
