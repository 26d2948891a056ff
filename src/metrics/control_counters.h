// The eighteen control counters of the function being parsed, published by
// name after the function metrics at its end.
#pragma once

#include <cstdint>

namespace fen {

struct ControlCounter {
    const char* name;
    int32_t value;
};

// Row indexes; row 0 holds no counter.
inline constexpr int CTR_ANDTHEN = 1;
inline constexpr int CTR_ORELSE = 2;
inline constexpr int CTR_TERNARY = 3;
inline constexpr int CTR_SWITCH = 4;
inline constexpr int CTR_CASE = 5;
inline constexpr int CTR_FOR = 6;
inline constexpr int CTR_WHILE = 7;
inline constexpr int CTR_DOWHILE = 8;
inline constexpr int CTR_IF = 9;
inline constexpr int CTR_CASEPATH = 10;
inline constexpr int CTR_BREAK_INLOOP = 11;
inline constexpr int CTR_CONTINUE = 12;
inline constexpr int CTR_BREAK_INSWITCH = 13;
inline constexpr int CTR_BRAN = 14;
inline constexpr int CTR_DECIS = 15;
inline constexpr int CTR_NEST = 16;
inline constexpr int CTR_LOOP = 17;
inline constexpr int CTR_LC_PARSE = 18;
inline constexpr int CTR_ROWS = 19;

extern ControlCounter control_counters[CTR_ROWS];

// Indexes outside 1..18 are ignored (ctr_get gives 0 for them).
void ctr_reset_all();
void ctr_publish_all();
void ctr_increment_if(int index, int flag);
void ctr_add(int index, int32_t amount);
void ctr_set(int index, int32_t value);
int32_t ctr_get(int index);

} // namespace fen
