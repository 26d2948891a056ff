// Generic lifecycle of model objects, driven by the class information table
// that is generated from the class list: creation from the class's pool,
// initialiser and finaliser chains, and deletion through ownership.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/model_classes.h"
#include "support/mem.h"

namespace fen {

// Objects waiting for their finaliser: deleting a model walks ownership with
// this explicit work list, so nesting depth never grows the machine stack.
struct DeleteItem {
    void* object;
    uint32_t class_code;
};
// Most deletions schedule a few parts: those fit in the queue itself.
struct DeleteQueue {
    DeleteItem* items;
    size_t count;
    size_t capacity;
    DeleteItem local[16];
};

enum OwnedPartKind : uint8_t {
    OWN_REF,         // a Ref to an owned object
    OWN_LIST,        // the head of an intrusive list of owned objects (a Ref)
    OWN_VALUE,       // a Tcl value holding one reference
    OWN_SPARSE_LIST, // the head of such a list in a side table
    SPARSE_FORGET,   // a reference in a side table that the object leaves there
};

struct SparseRefs;

struct OwnedPart {
    uint16_t offset;
    OwnedPartKind kind;
    uint16_t class_code; // static class of the owned objects
    uint16_t link_offset;
    SparseRefs* sparse; // the side table of the two sparse kinds
};

struct ClassInfo {
    const char* name;
    uint32_t base;
    bool abstract;
    bool hooked; // the concrete class is found through the family's kind
    uint32_t kind;
    const KindClassTable* kinds;
    uint32_t (*kind_of)(const void* object); // the family's kind field; none outside a family
    PoolDesc* pool;
    void (*init_extra)(void* object);
    void (*fini_extra)(void* object, DeleteQueue* queue);
    const OwnedPart* owned; // in deletion order, with those of the ancestors below release_base
    uint32_t owned_count;
    uint32_t release_base; // the nearest ancestor with a finaliser, released first; 0 for none
    bool values_only;      // owns no object and has no finaliser
    void* (*make)();       // the class's constructor; none for an abstract class
};

extern const ClassInfo class_info[CLASS_COUNT + 1];

uint32_t kind_class_lookup(const KindClassTable* table, uint32_t kind);
// 1 when class `code` is class `ancestor` or derives from it.
int model_class_is_a(uint32_t code, uint32_t ancestor);
// The concrete class of an object seen as class `code`, or 0 when its kind
// names no class under `code`.
uint32_t model_object_class(void* object, uint32_t code);

// None for an abstract class.
void* model_object_new(uint32_t code);
void model_object_init(void* object, uint32_t code);
void model_object_fini(void* object, uint32_t code);
// Deletes the object and what it owns; none, or a kind outside `code`, does nothing.
int32_t model_object_delete(void* object, uint32_t code);

// For finalisers: schedules an owned object seen as class `code` for deletion.
void delete_queue_push(DeleteQueue* queue, void* object, uint32_t code);
// Likewise every element of an intrusive list, from first along the link at link_offset.
void delete_queue_push_list(DeleteQueue* queue, void* first, size_t link_offset, uint32_t code);

} // namespace fen
