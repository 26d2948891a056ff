/*
 * Provides the shared entity store object and operations that record nothing in it. Creating,
 * finding and getting a component or file give null, so a caller has to test the result before
 * using it. The free functions leave their argument untouched, and the equality functions return 0
 * even for a pointer compared with itself.
 */
#include "frontend/entstore.h"

namespace fen {

EntityStore entity_store;

EntMetricSink entstore_set_metric_sink(EntMetricSink, void*) { return nullptr; }
void entstore_init() {}
void entstore_init_hook() {}
EntComponent* entstore_component_new(const char*, const char*) { return nullptr; }
void entstore_component_free(void*) {}
int entstore_component_equal(const void*, const void*) { return 0; }
EntComponent* entstore_find_component(const char*, const char*) { return nullptr; }
EntComponent* entstore_get_component(const char*, const char*) { return nullptr; }
EntFile* entstore_file_new(const char*) { return nullptr; }
void entstore_file_free(void*) {}
int entstore_file_equal(const void*, const void*) { return 0; }
EntFile* entstore_get_file(const char*) { return nullptr; }
void entstore_set_current(const char*, const char*, const char*, uint32_t) {}
void entstore_begin_component(const char*, const char*, uint32_t) {}
void entstore_put_metric(const char*, float) {}
void entstore_metric_sink(EntComponent*, const char*, float) {}
void entstore_end_component() {}
void entstore_free_all() {}

} // namespace fen
