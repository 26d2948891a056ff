/*
 * Records functions and source files once each and passes the metrics of the current function to
 * an installed sink. Each record sits in a set for lookup and in a list that keeps creation order
 * and owns it. entstore_set_current finds or creates both records and makes the component current;
 * metrics are accepted from then until entstore_end_component. The store sets itself up on first
 * use, and a new entstore_init discards all records.
 */
#include "metrics/entstore.h"

#include <cstdlib>
#include <cstring>

#include "metrics/idseq.h"
#include "support/mem.h"
#include "support/rset.h"
#include "support/slist.h"
#include "support/str.h"

namespace fen {

EntityStore entity_store;

namespace {

FEN_POOL(EntComponent_pool, EntComponent, 100);
FEN_POOL(EntFile_pool, EntFile, 20);

struct InstalledSink {
    EntMetricSink sink;
    void* data;
};

// Kept apart from entity_store, so an installed sink survives entstore_init and entstore_free_all.
InstalledSink installed_sink;

// NULL and the empty text compare equal, so a component stored without a file text is also found
// by "", which entstore_begin_component passes.
bool same_text(const char* a, const char* b) {
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

void ensure_store() {
    if (!entity_store.components) entstore_init();
}

} // namespace

// Only the previous function is returned, not its data pointer; whoever reinstalls it must supply
// the data again.
EntMetricSink entstore_set_metric_sink(EntMetricSink sink, void* data) {
    EntMetricSink previous = installed_sink.sink;
    installed_sink = InstalledSink{sink, data};
    return previous;
}

void entstore_init() {
    // Nothing reads the previous file's store once the next file starts.
    entstore_free_all();
    entity_store.files = slist_new(entstore_file_equal);
    // Only the lists get a destructor: they free the records, while the sets hold further pointers
    // to the same ones.
    slist_set_destructor(entity_store.files, entstore_file_free);
    entity_store.file_set = rset_new(97);
    rset_set_cmp(entity_store.file_set, entstore_file_equal);
    entity_store.components = slist_new(entstore_component_equal);
    slist_set_destructor(entity_store.components, entstore_component_free);
    entity_store.component_set = rset_new(511);
    rset_set_cmp(entity_store.component_set, entstore_component_equal);
}

void entstore_init_hook() {
    entstore_init();
}

// Line and file are not set here; entstore_set_current fills them in. Files draw their ids from
// the same idseq_next sequence.
EntComponent* entstore_component_new(const char* name, const char* file_text) {
    auto* component = pool_new<EntComponent>(EntComponent_pool);
    component->id = idseq_next();
    component->name = str_dup(name ? name : "");
    component->file_text = file_text ? str_dup(file_text) : nullptr;
    return component;
}

void entstore_component_free(void* component) {
    if (!component) return;
    std::free(static_cast<EntComponent*>(component)->name);
    std::free(static_cast<EntComponent*>(component)->file_text);
    pool_free(&EntComponent_pool, component);
}

int entstore_component_equal(const void* a, const void* b) {
    const auto* left = static_cast<const EntComponent*>(a);
    const auto* right = static_cast<const EntComponent*>(b);
    return same_text(left->name, right->name) && same_text(left->file_text, right->file_text);
}

EntComponent* entstore_find_component(const char* name, const char* file_text) {
    if (!entity_store.component_set) return nullptr;
    // The probe lives on the stack and borrows the caller's texts. The comparison reads just name
    // and file_text, so the other fields can stay zero.
    EntComponent probe{const_cast<char*>(name ? name : ""), const_cast<char*>(file_text), 0, nullptr, 0};
    return static_cast<EntComponent*>(rset_find(entity_store.component_set, &probe));
}

// An id is drawn only when a record is created; asking again for the same pair returns the
// existing component. The new record must enter both containers, or it would be missed by later
// lookups or never freed.
EntComponent* entstore_get_component(const char* name, const char* file_text) {
    ensure_store();
    if (EntComponent* found = entstore_find_component(name, file_text)) return found;
    EntComponent* component = entstore_component_new(name, file_text);
    rset_add(entity_store.component_set, component);
    slist_append(entity_store.components, component);
    return component;
}

EntFile* entstore_file_new(const char* name) {
    auto* file = pool_new<EntFile>(EntFile_pool);
    file->id = idseq_next();
    file->name = str_dup(name ? name : "");
    return file;
}

void entstore_file_free(void* file) {
    if (!file) return;
    std::free(static_cast<EntFile*>(file)->name);
    pool_free(&EntFile_pool, file);
}

int entstore_file_equal(const void* a, const void* b) {
    return same_text(static_cast<const EntFile*>(a)->name, static_cast<const EntFile*>(b)->name);
}

EntFile* entstore_get_file(const char* name) {
    ensure_store();
    EntFile probe{const_cast<char*>(name ? name : ""), 0};
    if (auto* found = static_cast<EntFile*>(rset_find(entity_store.file_set, &probe))) return found;
    EntFile* file = entstore_file_new(name);
    rset_add(entity_store.file_set, file);
    slist_append(entity_store.files, file);
    return file;
}

void entstore_set_current(const char* name, const char* file_text, const char* file_name, uint32_t line) {
    EntComponent* component = entstore_get_component(name, file_text);
    // A component that already existed has its file and line overwritten by the latest call.
    component->file = entstore_get_file(file_name);
    component->line = line;
    entity_store.current = component;
}

void entstore_begin_component(const char* name, const char* file_name, uint32_t line) {
    entstore_set_current(name, "", file_name, line);
}

void entstore_put_metric(const char* metric, float value) {
    // Written as a negated comparison because every comparison with NaN is false: NaN and -1 are
    // dropped, 0 passes.
    if (!(value >= 0.0f) || !entity_store.current) return;
    entstore_metric_sink(entity_store.current, metric, value);
}

// Called directly, this skips the value check and the need for a current component.
void entstore_metric_sink(EntComponent* component, const char* metric, float value) {
    if (installed_sink.sink) installed_sink.sink(component, metric, value, installed_sink.data);
}

// The record stays in the store; it merely stops receiving metrics.
void entstore_end_component() {
    entity_store.current = nullptr;
}

void entstore_free_all() {
    // The sets go first, while the records they point to still exist; the lists then destroy the
    // records.
    rset_free(&entity_store.file_set);
    slist_free_all(entity_store.files);
    rset_free(&entity_store.component_set);
    slist_free_all(entity_store.components);
    // Clearing the pointers, current included, leaves nothing dangling and lets ensure_store build
    // a new store on the next request.
    entity_store = EntityStore{};
}

} // namespace fen
