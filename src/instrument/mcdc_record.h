// Only tests fill these rows: no grammar action builds a condition tree.
// MC/DC rows: one per condition vector of a decision. While a function is
// parsed they stand in a growable row array; at its end they move into pooled
// records on the function's record.
#pragma once

#include <cstdint>

namespace fen {

struct McdcRecord {
    int32_t line;    // line of the decision
    int32_t outcome; // 1 for a vector of the true list, 0 for the false list
    char* vector;    // owned: "1" true, "0" false, "-" don't care per condition
    int32_t decision_id;
    int32_t condition_count;
};

struct McdcRowArray {
    McdcRecord* rows;
    int32_t count;
    int32_t capacity;
};

extern McdcRowArray mcdc_rows;

McdcRecord* mcdc_record_new();
// Frees the vector text too; the element destructor of MC/DC lists.
void mcdc_record_free(void* record);
// The vector text is handed over.
void mcdc_record_append(int32_t outcome, char* vector, int32_t line, int32_t decision_id, int32_t condition_count);

} // namespace fen
