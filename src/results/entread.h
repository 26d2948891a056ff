// No run calls it: only its unit tests do.
// The entities reader model: an entities result file loaded into memory.
// Every row becomes an object of its kind, references between rows become
// links (those to later rows are resolved at the end), and attribute and
// metric values are converted by the name of their type.
#pragma once

#include <cstdint>
#include <cstdio>

namespace fen {

struct EntityDescription;

enum EntKind : uint32_t {
    ENT_CLASS = 0,
    ENT_TYPE = 1,
    ENT_ATTRIBUTE = 2,
    ENT_METRIC = 3,
    ENT_RELATION = 4,
    ENT_CLASS_INSTANCE = 5,
    ENT_ATTRIBUTE_INSTANCE = 6,
    ENT_METRIC_INSTANCE = 7,
    ENT_RELATION_INSTANCE = 8,
    ENT_KIND_COUNT = 9,
};

// "Class", "Type", "Attribut" ... ; "Unknown object" for any other kind.
const char* entread_kind_name(uint32_t kind);

enum EntValueType : int32_t {
    ENT_VALUE_TEXT = 0,
    ENT_VALUE_INTEGER = 1,
    ENT_VALUE_FLOAT = 2,
};

struct EntModel;
struct EntObject;
struct EntLink;

// The fields of an object's kind are filled; the others stay zero.
struct EntObject {
    uint32_t id;
    uint32_t kind;
    EntModel* model;
    int32_t word;
    EntObject* next; // of the same kind
    char* text;      // the row's name or value (owned); none for a relation instance
    // Class: its class instances; attribute, metric: its value instances;
    // relation: its relation instances.
    EntObject* first_instance;
    // Attribute, metric, class instance: the class; value instance: its
    // attribute or metric; relation instance: its relation.
    EntObject* owner;
    EntObject* next_of_owner; // instances: the next one of the same owner
    EntObject* type;          // attribute, metric
    EntObject* class_from;    // relation
    EntObject* class_to;
    // Value instance: its class instance; relation instance: fromi.
    EntObject* instance;
    EntObject* next_of_instance; // value instance: the next one of the same class instance
    // Class instance: its attribute and metric instances.
    EntObject* first_attribute;
    EntObject* first_metric;
    EntLink* first_out;  // class instance: outgoing links
    EntLink* first_in;   // class instance: incoming links
    EntLink* first_link; // relation instance: one per toi element
    int32_t value_type;  // value instances, after the load
    int32_t integer;
    float real;
};

// One element of a relation instance's toi.
struct EntLink {
    EntObject* from;
    EntObject* to;
    EntObject* relation_instance;
    EntLink* next_out; // of the from instance
    EntLink* next_in;  // of the to instance
    EntLink* next_of_instance;
};

using EntSetter = void (*)(EntObject* object, EntObject* target);

struct EntDeferred {
    EntDeferred* next;
    EntModel* model;
    uint32_t target_kind;
    EntObject* object;
    uint32_t target_id;
    EntSetter setter;
};

struct EntModel {
    char* path;
    EntObject* first[ENT_KIND_COUNT]; // by kind, in reverse file order
    EntDeferred* deferred;
};

using EntErrorPrinter = void (*)(const char* message);

// NULL when the file cannot be read or a reference stays unresolved.
EntModel* entread_load(const char* path, EntErrorPrinter printer);
// The object of that id and kind; only while the model is being loaded.
EntObject* entread_get(EntModel* model, uint32_t id, uint32_t kind);
EntObject* entread_get_or_create(EntModel* model, uint32_t id, uint32_t kind);
void entread_ref(uint32_t target_id, EntObject* object, EntSetter setter, uint32_t target_kind);
EntObject* entread_clone(EntModel* model, const EntObject* object);
void entread_free(EntModel* model);
void entread_write_definitions(FILE* stream);
// The row callback of every entity of ResultEntityTable.
int entread_row(EntityDescription* entity, void* datum);

} // namespace fen
