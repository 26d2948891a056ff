/*
 * Builds one table that serves both scanning and #if operators. It is filled at compile time, so
 * it is usable before any dynamic initialization, and '$' is the one entry changed here at run
 * time.
 */
#include "preprocessor/pp_charclass.h"

namespace fen {

namespace {

// Code 29 (do not expand the next name) travels inside identifiers.
constexpr uint8_t NoExpandMark = 29;

constexpr std::array<uint8_t, 256> initial_classes() {
    // Codes not set below stay PPC_OTHER. Newline is one of them, so skipping by PPC_BLANK stops
    // at a line end.
    std::array<uint8_t, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = PPC_IDENT;
    for (int c = 'a'; c <= 'z'; ++c) t[c] = PPC_IDENT;
    t['_'] = PPC_IDENT;
    t[NoExpandMark] = PPC_IDENT;
    for (int c = '0'; c <= '9'; ++c) t[c] = PPC_DIGIT;
    t['\t'] = PPC_BLANK;
    t[31] = PPC_BLANK;
    t[' '] = PPC_BLANK;
    t['"'] = PPC_QUOTE;
    t['\''] = PPC_QUOTE;
    t['.'] = PPC_DOT;
    t['\\'] = PPC_BACKSLASH;
    t[0] = PPC_NUL;
    struct Op {
        char c;
        uint8_t code;
    };
    // The operator codes run from 3 to 29, clear of 1 and 2 for digits and identifiers and of the
    // classes from 'A' (65) up.
    constexpr Op ops[] = {{'+', 3},  {'-', 4},  {'*', 5},  {'/', 6},  {'%', 7},  {'&', 10},
                          {'|', 11}, {'^', 12}, {'=', 13}, {'<', 15}, {'>', 18}, {'?', 21},
                          {':', 22}, {'(', 28}, {')', 29}, {'~', 26}, {'!', 27}};
    for (const Op& op : ops) t[static_cast<unsigned char>(op.c)] = op.code;
    return t;
}

constexpr std::array<uint8_t, 256> InitialClasses = initial_classes();

bool dollar_allowed = false;

} // namespace

constinit std::array<uint8_t, 256> PpCharClass = InitialClasses;

void pp_allow_dollar() {
    PpCharClass[static_cast<unsigned char>('$')] = PPC_IDENT;
    dollar_allowed = true;
}

bool pp_dollar_allowed() {
    return dollar_allowed;
}

void pp_charclass_reset_for_tests() {
    PpCharClass = InitialClasses;
    dollar_allowed = false;
}

} // namespace fen
