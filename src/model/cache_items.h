// What a model cache file holds of each class: the values of its object
// record and the items of its link record, in file order, with the accessors
// the writer reads them through and the setters the reader applies.
#pragma once

#include <bitset>
#include <cstdint>

#include "model/model_classes.h"

namespace fen {

inline constexpr int CACHE_VERSION = 5;

struct CacheValue {
    uint32_t (*get)(void* object);
    void (*set)(void* object, uint32_t value);
    // Texts are written as string numbers; none reads as the empty text. The
    // reader hands set_text interned texts.
    const char* (*get_text)(void* object);
    void (*set_text)(void* object, const char* text);
    // For a text the model holds interned: its number in the run's intern
    // table (0 for none), which the writer numbers without reading the text.
    uint32_t (*get_text_number)(void* object) = nullptr;
};

// How the reader applies an item beyond a plain setter: the merge rules of
// objects that several cache files share, and the lists rebuilt in order.
enum CacheLinkRule : uint8_t {
    LINK_PLAIN,
    LINK_UNLESS_MERGED, // skipped for a merged element
    LINK_FUNCTION_SYMBOL,
    LINK_VARIABLE_SYMBOL,
    LINK_TYPE_ONCE, // a merged object keeps the type it has
    LINK_FUNCTION_SCOPE,
    LINK_SUB_SCOPE,
    LINK_APPLICATION_FILE, // the file is added when its record is read
    LINK_FILE_COMMENT,
    LINK_STATEMENT_SYMBOL,
    LINK_STATEMENT_SCOPE,
    LINK_TYPEDEF_USE,
    LINK_MEMBERS,
    LINK_ENUMERATORS,
};

// The intrusive link an element joins through a list item: an element joins
// each at most once.
enum CacheSlot : uint8_t {
    SLOT_NONE,
    SLOT_TYPE,
    SLOT_EXPRESSION,
    SLOT_LABEL,
    SLOT_INSTRUCTION,
    SLOT_FILE_INCLUSION,
    SLOT_OPERAND,
    SLOT_SEQUENCE,
    SLOT_SYMBOL_DEF,
    SLOT_SUB_SCOPE,
    SLOT_VARIABLE_DEF,
    SLOT_FUNCTION_DEF,
    SLOT_SYMBOL,
    SLOT_QUALIFIER,
    SLOT_TYPE_FIELD,
    SLOT_ENUM_VALUE,
    SLOT_INSTRUCTION_DEF,
    SLOT_SYMBOL_INSTRUCTION,
    SLOT_TYPE_SYMBOL,
};

struct CacheLink {
    bool list;
    uint32_t target;            // the class every element must be of; 0: the rule checks
    void* (*get)(void* object); // a reference
    ModelIterator iterate;      // a list, head first
    void (*apply)(void* object, void* element);
    CacheLinkRule rule;
    CacheSlot slot;
    bool owns; // an element has one owner at most
};

struct CacheClass {
    bool concrete;
    bool located; // line and file number come first
    bool runs;    // written in run records: no values
    const CacheValue* values;
    uint32_t value_count;
    const CacheLink* links; // none: the class has no link record
    uint32_t link_count;
};

// For every class code 1..CLASS_COUNT; any other code gives a class that is not concrete.
const CacheClass& cache_class(uint32_t code);
// model_class_is_a from a table: the check and the reader ask it of every link.
struct CacheClassAncestry {
    std::bitset<CLASS_COUNT + 1> is_a[CLASS_COUNT + 1];
};
extern const CacheClassAncestry cache_class_ancestry;
inline bool cache_class_is_a(uint32_t code, uint32_t ancestor) {
    return code <= CLASS_COUNT && ancestor <= CLASS_COUNT && cache_class_ancestry.is_a[code][ancestor];
}

// The members of a defining struct or union, or the one defining type of a relay copy.
int32_t cache_foreach_member(void* object, ModelCallback callback, void* client_data);

} // namespace fen
