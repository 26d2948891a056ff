/*
 * Describes the rows of the nine result entities as attribute arrays and gathers them in the table
 * that the writer and the reader both use. Each entity carries entread_row as its callback, so
 * reading a file with this table feeds the reader model.
 */
#include "results/entresult.h"

#include "results/entread.h"

namespace fen {

namespace {

constexpr AttrDescription oid(const char* name) {
    return AttrDescription{name, ATTR_OID, ATTR_SCALAR, {}};
}

constexpr AttrDescription text(const char* name) {
    return AttrDescription{name, ATTR_STRING_HEAP, ATTR_SCALAR, {}};
}

// RowShapes in entread.cpp refers to these columns by position, so moving or inserting one means
// changing its numbers there.
AttrDescription class_attrs[] = {oid("identity"), text("name")};
AttrDescription attribute_attrs[] = {oid("identity"), text("name"), oid("class"), oid("type")};
AttrDescription metric_attrs[] = {oid("identity"), text("name"), oid("class"), oid("type")};
AttrDescription type_attrs[] = {oid("identity"), text("name")};
AttrDescription relation_attrs[] = {oid("identity"), text("name"), oid("class_from"), oid("class_to")};
AttrDescription class_instance_attrs[] = {oid("identity"), text("value"), oid("owner")};
AttrDescription attribute_instance_attrs[] = {oid("identity"), text("value"), oid("cowner"), oid("iowner")};
AttrDescription metric_instance_attrs[] = {oid("identity"), text("value"), oid("cowner"), oid("iowner")};
AttrDescription relation_instance_attrs[] = {oid("identity"), oid("cowner"), oid("fromi"),
                                             AttrDescription{"toi", ATTR_OID, ATTR_SEQUENCE_OF, {}}};

// N is deduced from the array, so the stored attribute count follows when a column is added.
template <int N>
constexpr EntityDescription entity(const char* name, AttrDescription (&attrs)[N]) {
    return EntityDescription{name, N, attrs, entread_row, 0, 0, {}};
}

} // namespace

// entread_row finds the RowShape from an entry's distance to the start of this array, so the order
// must stay that of ResultEntity and RowShapes.
EntityDescription ResultEntityTable[RESULT_ENTITY_COUNT + 1] = {
    entity("class", class_attrs),
    entity("attribute", attribute_attrs),
    entity("metric", metric_attrs),
    entity("type", type_attrs),
    entity("relation", relation_attrs),
    entity("class_instance", class_instance_attrs),
    entity("attribute_instance", attribute_instance_attrs),
    entity("metric_instance", metric_instance_attrs),
    entity("relation_instance", relation_instance_attrs),
    EntityDescription{},
};

} // namespace fen
