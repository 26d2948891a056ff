/*
 * Creates, initialises, finalises and deletes model objects by reading the class's row in
 * class_info; code 0 stands for no class. Deletion resolves the concrete class, pushes the object
 * on a queue and drains it from the end: a popped object has its parts released, which may push
 * more objects, and then goes back to its pool. Classes that own only values skip the queue. A
 * queue needs empty_queue before its first push, and finish frees what it grew.
 */
#include "model/model_object.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include <tcl.h>

#include "model/sparse_ref.h"
#include "support/err.h"

namespace fen {

uint32_t kind_class_lookup(const KindClassTable* table, uint32_t kind) {
    // Kinds run from 1 to count inclusive: with count 5, kind 5 is looked up and kind 6 gives 0.
    if (kind == 0 || kind > table->count) return 0;
    return table->classes[kind];
}

int model_class_is_a(uint32_t code, uint32_t ancestor) {
    for (uint32_t c = code; c != 0; c = class_info[c].base)
        if (c == ancestor) return 1;
    return 0;
}

uint32_t model_object_class(void* object, uint32_t code) {
    const ClassInfo& info = class_info[code];
    if (!info.hooked) return code;
    uint32_t concrete = kind_class_lookup(info.kinds, info.kind_of(object));
    // An unknown kind makes concrete 0, for which the ancestor walk ends at once, so the result is
    // 0 here too.
    return model_class_is_a(concrete, code) ? concrete : 0;
}

void* model_object_new(uint32_t code) {
    const ClassInfo& info = class_info[code];
    return info.make ? info.make() : nullptr;
}

void model_object_init(void* object, uint32_t code) {
    const ClassInfo& info = class_info[code];
    // Bases go first, so a class's init_extra runs on an object its ancestors have already set up.
    if (info.base) model_object_init(object, info.base);
    if (info.init_extra) info.init_extra(object);
}

void delete_queue_push(DeleteQueue* queue, void* object, uint32_t code) {
    if (!object) return;
    uint32_t concrete = model_object_class(object, code);
    if (!concrete) return;
    if (queue->count == queue->capacity) {
        const bool local = queue->items == queue->local;
        size_t capacity = queue->capacity * 4;
        // The array inside the struct cannot be given to realloc, so the first growth, from 16 to
        // 64 items, takes a new block and copies local by hand.
        void* grown = std::realloc(local ? nullptr : queue->items, capacity * sizeof(DeleteItem));
        if (!grown) {
            err_fatal("Insufficient memory allocation.");
            return;
        }
        if (local) std::memcpy(grown, queue->local, sizeof(queue->local));
        queue->items = static_cast<DeleteItem*>(grown);
        queue->capacity = capacity;
    }
    queue->items[queue->count++] = {object, concrete};
}

void delete_queue_push_list(DeleteQueue* queue, void* first, size_t link_offset, uint32_t code) {
    for (void* element = first; element;) {
        void* next = ref_load(static_cast<char*>(element) + link_offset);
        delete_queue_push(queue, element, code);
        element = next;
    }
}

namespace {

void release_parts(void* object, uint32_t code, DeleteQueue* queue) {
    const ClassInfo& info = class_info[code];
    if (info.release_base) release_parts(object, info.release_base, queue);
    char* base = static_cast<char*>(object);
    for (uint32_t i = 0; i < info.owned_count; ++i) {
        const OwnedPart& part = info.owned[i];
        char* slot = base + part.offset;
        switch (part.kind) {
        case OWN_REF: delete_queue_push(queue, ref_load(slot), part.class_code); break;
        case OWN_LIST: delete_queue_push_list(queue, ref_load(slot), part.link_offset, part.class_code); break;
        case OWN_VALUE:
            if (Tcl_Obj* value = *reinterpret_cast<Tcl_Obj**>(slot)) {
                *reinterpret_cast<Tcl_Obj**>(slot) = nullptr;
                Tcl_DecrRefCount(value);
            }
            break;
        case OWN_SPARSE_LIST:
            delete_queue_push_list(queue, sparse_take(part.sparse, object), part.link_offset, part.class_code);
            break;
        case SPARSE_FORGET: sparse_take(part.sparse, object); break;
        }
    }
    if (info.fini_extra) info.fini_extra(object, queue);
}

// Runs the finaliser chain and leaves the scheduled parts on the work list
// reversed, so that they are taken in the order the finaliser named them,
// each with everything it owns before the next: the order of a recursive walk.
void release_in_order(void* object, uint32_t code, DeleteQueue* queue) {
    size_t first = queue->count;
    release_parts(object, code, queue);
    // With first 2 and A, B, C pushed at 2 to 4, the swap leaves C, B, A, so A is popped next;
    // entries below first keep their place.
    for (size_t a = first, b = queue->count; a + 1 < b; ++a, --b) std::swap(queue->items[a], queue->items[b - 1]);
}

void finish(DeleteQueue* queue) {
    while (queue->count > 0) {
        // Copied out, because releasing the object can overwrite this entry or move the array.
        DeleteItem item = queue->items[--queue->count];
        release_in_order(item.object, item.class_code, queue);
        // An owner's memory goes back before its queued parts are finalised, so a part's finaliser
        // must not reach for its owner.
        pool_free(class_info[item.class_code].pool, item.object);
    }
    if (queue->items != queue->local) std::free(queue->items);
}

void empty_queue(DeleteQueue* queue) {
    queue->items = queue->local;
    queue->count = 0;
    queue->capacity = sizeof(queue->local) / sizeof(queue->local[0]);
}

} // namespace

void model_object_fini(void* object, uint32_t code) {
    DeleteQueue queue;
    empty_queue(&queue);
    // Takes code as the concrete class, without a kind lookup, and leaves the object's own memory
    // to the caller; owned objects are freed.
    release_in_order(object, code, &queue);
    finish(&queue);
}

int32_t model_object_delete(void* object, uint32_t code) {
    if (!object) return 0;
    DeleteQueue queue;
    empty_queue(&queue);
    // Most objects deleted while parsing own values only: they need no work list.
    const uint32_t concrete = model_object_class(object, code);
    if (concrete && class_info[concrete].values_only) {
        release_parts(object, concrete, &queue);
        pool_free(class_info[concrete].pool, object);
        return 0;
    }
    delete_queue_push(&queue, object, code);
    finish(&queue);
    return 0;
}

} // namespace fen
