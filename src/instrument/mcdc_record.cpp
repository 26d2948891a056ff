/*
 * Collects MC/DC rows in one growable array and hands out pooled records for those that outlive
 * it. A row holds a plain pointer to its vector text, so copying a row moves the pointer and not
 * the text.
 */
#include "instrument/mcdc_record.h"

#include <cstdlib>
#include <cstring>

#include "support/mem.h"

namespace fen {

McdcRowArray mcdc_rows;

namespace {

FEN_POOL(McdcRecord_pool, McdcRecord, 300);

} // namespace

McdcRecord* mcdc_record_new() {
    return pool_new<McdcRecord>(McdcRecord_pool);
}

void mcdc_record_free(void* record) {
    if (!record) return;
    // The text comes from the heap, not the pool, and must go before the record is given back.
    std::free(static_cast<McdcRecord*>(record)->vector);
    pool_free(&McdcRecord_pool, record);
}

void mcdc_record_append(int32_t outcome, char* vector, int32_t line, int32_t decision_id, int32_t condition_count) {
    if (!mcdc_rows.rows || mcdc_rows.count + 1 > mcdc_rows.capacity) {
        // Full arrays grow from 0 to 2, 6, then 14 rows.
        int32_t capacity = 2 * mcdc_rows.count + 2;
        auto* rows = static_cast<McdcRecord*>(mem_zeroed(static_cast<size_t>(capacity), sizeof(McdcRecord)));
        if (mcdc_rows.count > 0)
            std::memcpy(rows, mcdc_rows.rows, sizeof(McdcRecord) * static_cast<size_t>(mcdc_rows.count));
        // Frees only the old array; the vector texts live on through the copied pointers.
        std::free(mcdc_rows.rows);
        mcdc_rows.rows = rows;
        mcdc_rows.capacity = capacity;
    }
    mcdc_rows.rows[mcdc_rows.count++] = McdcRecord{line, outcome, vector, decision_id, condition_count};
}

} // namespace fen
