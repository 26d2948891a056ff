// No run calls it: only its unit tests do.
// The entities result writer: the entity store of an analysis (its source
// files and components) as an entities result file, with the classes,
// attributes, types, metrics and relation of the results declared first.
// Names and rows take their ids from the store's run-wide id sequence.
#pragma once

#include <cstdio>

namespace fen {

struct EntComponent;

// A name and the id text made on its first request.
struct EntNameRow {
    char* id;
    const char* name;
};

// Both end with a row without a name.
extern EntNameRow EntNameTable[];
extern EntNameRow EntMetricTable[];

void entwrite_file(const char* path);
// The entity store's own ends: write it to path and empty it; forget the ids.
void entstore_write(const char* path);
void entstore_free_ids();
// NULL for a name the table does not hold.
const char* entwrite_name_id(EntNameRow* table, const char* name);
// Forgets the id texts, so that a later file numbers its names anew.
void entwrite_free_ids();
void entwrite_section_begin(FILE* stream, const char* name);
void entwrite_section_end(FILE* stream);
// 1 when a's file name sorts before b's.
int entwrite_component_file_order(const void* a, const void* b);

} // namespace fen
