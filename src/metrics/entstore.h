// The entity store: one component record per function and one file record
// per source file, each with a run-wide id (idseq_next), kept in creation
// order for the entities result writer. Metrics go to a sink that keeps
// nothing unless one is installed with entstore_set_metric_sink.
#pragma once

#include <cstdint>

namespace fen {

struct RecordSet;
struct SList;

struct EntFile {
    char* name; // own copy
    uint32_t id;
};

struct EntComponent {
    char* name;      // own copy
    char* file_text; // own copy: the per-file name table it comes from is freed after each source
    uint32_t line;
    EntFile* file;
    uint32_t id;
};

struct EntityStore {
    SList* files;        // of EntFile, creation order
    RecordSet* file_set; // by name
    SList* components;   // of EntComponent, creation order
    RecordSet* component_set;
    EntComponent* current;
};

extern EntityStore entity_store;

using EntMetricSink = void (*)(EntComponent* component, const char* metric, float value, void* data);

// Installs the metric sink (NULL: keep nothing); returns the previous one.
EntMetricSink entstore_set_metric_sink(EntMetricSink sink, void* data);

void entstore_init();
void entstore_init_hook();
EntComponent* entstore_component_new(const char* name, const char* file_text);
void entstore_component_free(void* component);
int entstore_component_equal(const void* a, const void* b);
EntComponent* entstore_find_component(const char* name, const char* file_text);
EntComponent* entstore_get_component(const char* name, const char* file_text);
EntFile* entstore_file_new(const char* name);
void entstore_file_free(void* file);
int entstore_file_equal(const void* a, const void* b);
EntFile* entstore_get_file(const char* name);
void entstore_set_current(const char* name, const char* file_text, const char* file_name, uint32_t line);
void entstore_begin_component(const char* name, const char* file_name, uint32_t line);
// Negative and NaN values are dropped.
void entstore_put_metric(const char* metric, float value);
void entstore_metric_sink(EntComponent* component, const char* metric, float value);
void entstore_end_component();
void entstore_free_all();

} // namespace fen
