/*
 * Turns an entities result file into a graph of linked objects. entread_load starts a load and has
 * entdef_read_file pass the rows to entread_row, which uses RowShapes to make one object per
 * accepted row and to set its references. References to rows not read yet wait on the model's
 * deferred list until the file has ended, and links are made last. The functions share the load
 * under way through current_load; its id index ends with it, so lookup by id works only during the
 * load. The model owns its objects, texts and links until entread_free.
 */
#include "results/entread.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "results/entresult.h"
#include "support/entdef.h"

namespace fen {

namespace {

constexpr const char* KindNames[ENT_KIND_COUNT] = {
    "Class",
    "Type",
    "Attribut",
    "Metric",
    "Relation",
    "Class instance",
    "Attribut instance",
    "Metric instance",
    "Relation instance",
};

// The state of the load under way: the id index and where the next deferred
// reference goes, so that they are resolved and reported in file order.
struct EntLoad {
    EntModel* model;
    // One index serves all kinds, so an id is unique in the whole file: a class 5 and a type 5
    // cannot both load.
    std::unordered_map<uint32_t, EntObject*> index;
    // Address of the slot after the last deferred reference, which spares defer a walk over the
    // list. It can point into a node that resolve_deferred frees, so nothing may be deferred once
    // resolving has begun.
    EntDeferred** deferred_tail;
    EntLoad* previous;
};

EntLoad* current_load = nullptr;

// The field is a template argument, so each use is a plain function that fits EntSetter.
template <EntObject* EntObject::*field>
void set_field(EntObject* object, EntObject* target) {
    object->*field = target;
}

// Inserts at the head, so the list runs opposite to the order of linking. There is one
// next_of_owner per object, so an object may be linked to an owner only once.
void link_owner(EntObject* object, EntObject* target) {
    object->owner = target;
    object->next_of_owner = target->first_instance;
    target->first_instance = object;
}

void link_to_instance(EntObject* object, EntObject* target, EntObject* EntObject::*list) {
    object->instance = target;
    object->next_of_instance = target->*list;
    target->*list = object;
}

void link_attribute_instance(EntObject* object, EntObject* target) {
    link_to_instance(object, target, &EntObject::first_attribute);
}

void link_metric_instance(EntObject* object, EntObject* target) {
    link_to_instance(object, target, &EntObject::first_metric);
}

// One toi element of a relation instance, made once every reference is resolved.
void make_link(EntObject* relation_instance, EntObject* to) {
    auto* link = static_cast<EntLink*>(std::calloc(1, sizeof(EntLink)));
    // Copied from the relation instance, whose fromi reference must therefore be settled first. It
    // is NULL when the row gave none; the link then stands only in the lists of its target and its
    // relation instance.
    link->from = relation_instance->instance;
    link->to = to;
    link->relation_instance = relation_instance;
    if (link->from) {
        link->next_out = link->from->first_out;
        link->from->first_out = link;
    }
    link->next_in = to->first_in;
    to->first_in = link;
    // A toi of 5, 6, 7 is linked in that order, so first_link then reads 7, 6, 5.
    link->next_of_instance = relation_instance->first_link;
    relation_instance->first_link = link;
}

struct RefField {
    int attr;
    uint32_t target_kind;
    EntSetter setter;
};

// How the rows of one entity of ResultEntityTable become objects.
struct RowShape {
    uint32_t kind;
    int text_attr; // -1: none
    RefField refs[2];
    int ref_count;
    int toi_attr; // -1: none
};

// Indexed by position in ResultEntityTable, which is not the order of EntKind: the type entity is
// at position 3 and makes objects of kind 1. The numbers in refs and toi_attr are columns of that
// entity, with the identity at 0.
constexpr RowShape RowShapes[RESULT_ENTITY_COUNT] = {
    {ENT_CLASS, 1, {}, 0, -1},
    {ENT_ATTRIBUTE,
     1,
     {{2, ENT_CLASS, set_field<&EntObject::owner>}, {3, ENT_TYPE, set_field<&EntObject::type>}},
     2,
     -1},
    {ENT_METRIC, 1, {{2, ENT_CLASS, set_field<&EntObject::owner>}, {3, ENT_TYPE, set_field<&EntObject::type>}}, 2, -1},
    {ENT_TYPE, 1, {}, 0, -1},
    {ENT_RELATION,
     1,
     {{2, ENT_CLASS, set_field<&EntObject::class_from>}, {3, ENT_CLASS, set_field<&EntObject::class_to>}},
     2,
     -1},
    {ENT_CLASS_INSTANCE, 1, {{2, ENT_CLASS, link_owner}}, 1, -1},
    {ENT_ATTRIBUTE_INSTANCE,
     1,
     {{2, ENT_ATTRIBUTE, link_owner}, {3, ENT_CLASS_INSTANCE, link_attribute_instance}},
     2,
     -1},
    {ENT_METRIC_INSTANCE, 1, {{2, ENT_METRIC, link_owner}, {3, ENT_CLASS_INSTANCE, link_metric_instance}}, 2, -1},
    {ENT_RELATION_INSTANCE,
     -1,
     {{1, ENT_RELATION, link_owner}, {2, ENT_CLASS_INSTANCE, set_field<&EntObject::instance>}},
     2,
     3},
};

constexpr int MissingValues = 44;

// An oid is empty (0) or decimal digits that fit an id; false otherwise.
bool parse_oid(const char* text, uint32_t& id) {
    id = 0;
    if (!text || !*text) return true;
    // strtoull would accept leading blanks and a sign, and turn -1 into a huge value, so the first
    // character must be a digit.
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    // strtoull leaves errno alone on success, so an old ERANGE would refuse a good id. 4294967295
    // is the largest id accepted; 4294967296 is refused by the comparison.
    errno = 0;
    unsigned long long value = std::strtoull(text, nullptr, 10);
    if (errno == ERANGE || value > UINT32_MAX) return false;
    id = static_cast<uint32_t>(value);
    return true;
}

// Checks the whole row before load_row makes anything, so a refused row leaves no half-filled
// object, and oid_of can ignore the result of parse_oid.
bool all_oids_valid(const RowShape& shape, const AttrDescription* attrs, const EntdefCell* toi) {
    uint32_t id;
    if (!parse_oid(attrs[0].value.text, id)) return false;
    for (int i = 0; i < shape.ref_count; ++i) {
        if (!parse_oid(attrs[shape.refs[i].attr].value.text, id)) return false;
    }
    for (; toi; toi = toi->next) {
        if (!parse_oid(toi->value.text, id)) return false;
    }
    return true;
}

uint32_t oid_of(const char* text) {
    uint32_t id;
    parse_oid(text, id);
    return id;
}

void free_cells(EntdefCell* cell) {
    while (cell) {
        EntdefCell* next = cell->next;
        std::free(cell);
        cell = next;
    }
}

// Appends to the model's deferred references, which keep file order.
void defer(EntModel* model, uint32_t target_id, EntObject* object, EntSetter setter, uint32_t target_kind) {
    auto* deferred = static_cast<EntDeferred*>(std::calloc(1, sizeof(EntDeferred)));
    *deferred = EntDeferred{nullptr, model, target_kind, object, target_id, setter};
    bool loading = current_load && current_load->model == model;
    EntDeferred** tail = loading ? current_load->deferred_tail : &model->deferred;
    while (*tail) tail = &(*tail)->next;
    *tail = deferred;
    if (loading) current_load->deferred_tail = &deferred->next;
}

// 0 when the row became an object, which then owns the text.
int load_row(const RowShape& shape, const AttrDescription* attrs, char* text, const EntdefCell* toi) {
    EntLoad* load = current_load;
    if (!load || !all_oids_valid(shape, attrs, toi)) return MissingValues;
    uint32_t id = oid_of(attrs[0].value.text);
    // A row without an identity has id 0, so a second one is refused as a duplicate. Thanks to
    // this test the call below makes a new object and cannot return an earlier one, whose text
    // would be overwritten.
    if (load->index.count(id)) return MissingValues;
    EntObject* object = entread_get_or_create(load->model, id, shape.kind);
    object->text = text;
    for (int i = 0; i < shape.ref_count; ++i) {
        const RefField& ref = shape.refs[i];
        if (const char* target = attrs[ref.attr].value.text)
            entread_ref(oid_of(target), object, ref.setter, ref.target_kind);
    }
    // Links wait for the end, when the from instance is known.
    for (; toi; toi = toi->next) {
        if (toi->value.text) defer(load->model, oid_of(toi->value.text), object, make_link, ENT_CLASS_INSTANCE);
    }
    return 0;
}

EntObject* new_object(EntModel* model, uint32_t kind) {
    auto* object = static_cast<EntObject*>(std::calloc(1, sizeof(EntObject)));
    object->kind = kind;
    object->model = model;
    object->next = model->first[kind];
    model->first[kind] = object;
    return object;
}

// Calls the setters whose targets exist (links only in the second pass) and
// drops those references.
void resolve_deferred(EntModel* model, bool links) {
    // slot is the address of the pointer to the current node, so unlinking needs no previous node.
    // After a removal it already leads to the next node and must not advance.
    for (EntDeferred** slot = &model->deferred; *slot;) {
        EntDeferred* deferred = *slot;
        // The setter tells links from plain references. The first pass settles fromi wherever its
        // target stands in the file, and make_link reads it in the second. A reference without a
        // target stays on the list for report_unresolved.
        EntObject* target = (deferred->setter == make_link) == links
                                ? entread_get(model, deferred->target_id, deferred->target_kind)
                                : nullptr;
        if (!target) {
            slot = &deferred->next;
            continue;
        }
        deferred->setter(deferred->object, target);
        *slot = deferred->next;
        std::free(deferred);
    }
}

void free_deferred(EntModel* model) {
    while (EntDeferred* deferred = model->deferred) {
        model->deferred = deferred->next;
        std::free(deferred);
    }
}

void report_unresolved(const EntModel* model, EntErrorPrinter printer) {
    for (const EntDeferred* deferred = model->deferred; deferred; deferred = deferred->next) {
        std::string message = "\"" + std::string(model->path) + "\": " + entread_kind_name(deferred->target_kind) +
                              " oid : " + std::to_string(deferred->target_id) + " : unresolved reference:\n";
        printer(message.c_str());
    }
}

// Goes from the value instance through its attribute or metric to the type, so the references must
// be settled first. A value with no type, or one other than FLOAT and INTEGER, keeps
// ENT_VALUE_TEXT, the zero left by calloc.
void convert_values(EntModel* model, uint32_t kind) {
    for (EntObject* object = model->first[kind]; object; object = object->next) {
        const EntObject* type = object->owner ? object->owner->type : nullptr;
        const char* type_name = type && type->text ? type->text : "";
        const char* text = object->text ? object->text : "";
        if (std::strcmp(type_name, "FLOAT") == 0) {
            object->value_type = ENT_VALUE_FLOAT;
            // Leading blanks are skipped, so "   3.50" gives 3.5; text that is no number leaves
            // real at zero.
            std::sscanf(text, "%f", &object->real);
        } else if (std::strcmp(type_name, "INTEGER") == 0) {
            object->value_type = ENT_VALUE_INTEGER;
            object->integer = static_cast<int32_t>(std::strtol(text, nullptr, 10));
        }
    }
}

void print_to_stderr(const char* message) {
    std::fputs(message, stderr);
    std::fputc('\n', stderr);
}

} // namespace

const char* entread_kind_name(uint32_t kind) {
    return kind < ENT_KIND_COUNT ? KindNames[kind] : "Unknown object";
}

int entread_row(EntityDescription* entity, void*) {
    const RowShape& shape = RowShapes[entity - ResultEntityTable];
    const AttrDescription* attrs = entity->attrs;
    char* text = shape.text_attr >= 0 ? attrs[shape.text_attr].value.text : nullptr;
    EntdefCell* toi = shape.toi_attr >= 0 ? attrs[shape.toi_attr].value.list : nullptr;
    int result = load_row(shape, attrs, text, toi);
    // Only a result of 0 means that an object took the text, so the text of a refused row is freed
    // here.
    if (result != 0) std::free(text);
    free_cells(toi);
    return result;
}

EntModel* entread_load(const char* path, EntErrorPrinter printer) {
    auto* model = static_cast<EntModel*>(std::calloc(1, sizeof(EntModel)));
    model->path = strdup(path ? path : "");
    EntLoad load{model, {}, &model->deferred, current_load};
    current_load = &load;
    int result = entdef_read_file(model->path, ResultEntityTable);
    if (result == 0) {
        resolve_deferred(model, false);
        resolve_deferred(model, true);
        if (model->deferred) {
            report_unresolved(model, printer ? printer : print_to_stderr);
            result = -1;
        }
    }
    // load is a local, so the pointer to it must be replaced before any return; restoring the
    // previous one lets loads nest.
    current_load = load.previous;
    if (result != 0) {
        free_deferred(model);
        entread_free(model);
        return nullptr;
    }
    convert_values(model, ENT_ATTRIBUTE_INSTANCE);
    convert_values(model, ENT_METRIC_INSTANCE);
    return model;
}

// An object with the right id but another kind counts as absent, so a reference to it is deferred
// and finally reported.
EntObject* entread_get(EntModel* model, uint32_t id, uint32_t kind) {
    for (EntLoad* load = current_load; load; load = load->previous) {
        if (load->model != model) continue;
        auto found = load->index.find(id);
        return found != load->index.end() && found->second->kind == kind ? found->second : nullptr;
    }
    return nullptr;
}

// The kind matters only for a new object: one found by id is returned whatever its kind. Outside
// the model's load there is no index, and each call makes another object.
EntObject* entread_get_or_create(EntModel* model, uint32_t id, uint32_t kind) {
    EntLoad* load = current_load && current_load->model == model ? current_load : nullptr;
    if (load) {
        auto found = load->index.find(id);
        if (found != load->index.end()) return found->second;
    }
    EntObject* object = new_object(model, kind);
    object->id = id;
    if (load) load->index[id] = object;
    return object;
}

void entread_ref(uint32_t target_id, EntObject* object, EntSetter setter, uint32_t target_kind) {
    EntModel* model = object->model;
    if (EntObject* target = entread_get(model, target_id, target_kind)) {
        setter(object, target);
        return;
    }
    defer(model, target_id, object, setter, target_kind);
}

// Copies only the kind and the text; the id, pointers and values stay zero. The clone belongs to
// the model passed in and is not entered in the index.
EntObject* entread_clone(EntModel* model, const EntObject* object) {
    EntObject* clone = new_object(model, object->kind);
    clone->text = object->text ? strdup(object->text) : nullptr;
    return clone;
}

void entread_free(EntModel* model) {
    if (!model) return;
    for (EntObject*& head : model->first) {
        while (EntObject* object = head) {
            head = object->next;
            // Links are freed only through their relation instance, which lists each of them once.
            // first_out and first_in lead to the same links and must not be freed as well.
            while (EntLink* link = object->first_link) {
                object->first_link = link->next_of_instance;
                std::free(link);
            }
            std::free(object->text);
            std::free(object);
        }
    }
    free_deferred(model);
    std::free(model->path);
    std::free(model);
}

void entread_write_definitions(FILE* stream) {
    entdef_write_definitions(stream, ResultEntityTable);
}

} // namespace fen
