/*
 * Walks an intrusive list through a link at a byte offset, stopping at the first nonzero callback
 * result and returning it; an empty list gives 0.
 */
#include "model/model_list.h"

namespace fen {

namespace {

void* next_of(void* element, size_t link_offset) {
    return ref_load(static_cast<char*>(element) + link_offset);
}

} // namespace

int32_t model_list_foreach(ModelCallback callback, void* client_data, void* first, size_t link_offset) {
    for (void* element = first; element;) {
        void* next = next_of(element, link_offset);
        if (int32_t result = callback(element, client_data)) return result;
        element = next;
    }
    return 0;
}

int32_t model_list_visit(ModelCallback callback, void* client_data, void* first, size_t link_offset) {
    // The link is read in the step, so an element inserted behind the current one is still
    // reached.
    for (void* element = first; element; element = next_of(element, link_offset))
        if (int32_t result = callback(element, client_data)) return result;
    return 0;
}

} // namespace fen
