// No run calls it: only its unit tests do.
// The entity descriptions of the entities result files: nine entities that
// declare the classes, attributes, metrics, types and relations of the
// results and their instances. The writer takes the definitions part from
// this table; the reader model loads the rows through it.
#pragma once

#include "support/entdef.h"

namespace fen {

// Positions of the entities in ResultEntityTable.
enum ResultEntity : int {
    RESULT_CLASS = 0,
    RESULT_ATTRIBUTE = 1,
    RESULT_METRIC = 2,
    RESULT_TYPE = 3,
    RESULT_RELATION = 4,
    RESULT_CLASS_INSTANCE = 5,
    RESULT_ATTRIBUTE_INSTANCE = 6,
    RESULT_METRIC_INSTANCE = 7,
    RESULT_RELATION_INSTANCE = 8,
    RESULT_ENTITY_COUNT = 9,
};

// Ends with the entry whose name is NULL; every entity's row callback is the reader model's.
extern EntityDescription ResultEntityTable[RESULT_ENTITY_COUNT + 1];

} // namespace fen
