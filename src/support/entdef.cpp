/*
 * Reads entity definitions and rows of values from text into a caller's table, with one callback
 * per row. entdef_read_stream loads the input, resets the table, skips to the section word and
 * calls read_section, whose parsers each look at one token already scanned by next_token. Errors
 * pass through entdef_raise, which throws EntdefStop; entdef_read_stream turns that into a return
 * code. current_reader is the innermost read, saved and restored so that a callback can read
 * another table. An entity must be defined before its values, since the definition sets which
 * attribute each column fills.
 */
#include "support/entdef.h"

#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/err.h"
#include "support/path.h"

namespace fen {

namespace {

enum class Tok {
    End,
    Identifier,
    Integer,
    Real,
    String,
    Character,
    Null,
    True,
    False,
    TypeWord,
    Begin,
    Definitions,
    Section, // entities_definitions, entities_values
    ExternReferences,
    EndWord,
    Sequence,
    Of,
    Assign, // ::=
    LeftParen,
    RightParen,
    Comma,
    Semicolon,
    LeftBracket,
    RightBracket,
    LeftBrace,
    RightBrace,
};

struct Keyword {
    std::string_view word;
    Tok token;
    int32_t type; // for type words
};

// Words are compared in lower case, so entries must be written that way. A keyword cannot name an
// attribute: a column called t ends the attribute list and stops the read with code 29.
constexpr Keyword Keywords[] = {
    {"null", Tok::Null, 0},
    {"f", Tok::False, 0},
    {"t", Tok::True, 0},
    {"false", Tok::False, 0},
    {"true", Tok::True, 0},
    {"oid", Tok::TypeWord, ATTR_OID},
    {"string", Tok::TypeWord, ATTR_STRING},
    {"text", Tok::TypeWord, ATTR_STRING},
    {"boolean", Tok::TypeWord, ATTR_BOOLEAN},
    {"integer", Tok::TypeWord, ATTR_INTEGER},
    {"real", Tok::TypeWord, ATTR_REAL},
    {"character", Tok::TypeWord, ATTR_CHARACTER},
    {"meta_entity", Tok::TypeWord, ATTR_META_ENTITY},
    {"bits", Tok::TypeWord, ATTR_BITS},
    {"begin", Tok::Begin, 0},
    {"definitions", Tok::Definitions, 0},
    {"entities_definitions", Tok::Section, 0},
    {"entities_values", Tok::Section, 0},
    {"extern_references", Tok::ExternReferences, 0},
    {"end", Tok::EndWord, 0},
    {"sequence", Tok::Sequence, 0},
    {"of", Tok::Of, 0},
};

struct CodeMessage {
    int code;
    const char* message;
};

constexpr CodeMessage Messages[] = {
    {1, "extension expected"},
    {10, "illegal character"},
    {11, "unexpected end of file"},
    {12, "illegal backslash character (\\)"},
    {13, "Syntax in MC/DC description line (probably too many colons)"},
    {21, "'definitions' expected"},
    {22, "'::=' expected"},
    {23, "'begin' expected"},
    {24, "'end' expected"},
    {25, "syntax error bad type declaration"},
    {26, "'of' expected"},
    {27, "'{' expected"},
    {28, "'sequence' expected"},
    {29, "'}' expected"},
    {30, "',' expected"},
    {31, "bad attribute name"},
    {32, "bad entity name"},
    {33, "logic reference expected"},
    {34, "file name expected"},
    {40, "bad attribute type"},
    {41, "missing entity definition"},
    {42, "too much attributes"},
    {43, "type mismatch"},
    {44, "missing values"},
    {45, "too many values"},
    {46, "bad constructor"},
    {47, "constructor mistmatch"},
    {48, "bad description"},
};

// The smallest slot, and the exact size that entdef_slot_alloc hands out.
constexpr size_t SlotSize = 256;

// Thrown to end a read; never leaves the reader.
struct EntdefStop {
    int code;
};

// One attribute of the file's definition of an entity.
struct FileAttribute {
    int32_t type;
    int32_t constructor;
};

// The state of one read, held on the stack of entdef_read_stream. The fields text, integer, real
// and token_type keep old contents after tokens that do not set them, so check token before using
// them.
struct EntdefReader {
    EntdefReader* previous;
    std::string file_name; // base name, for messages
    std::string input;
    size_t position;
    // Counts the newlines taken so far, so it gives the line where the current token ends.
    int line;
    Tok token;
    int32_t token_type; // of a type word
    std::string text;   // identifier, number, string or character text
    // Wide enough to hold a bits value such as 4294967295 whole before it is cast to 32 unsigned
    // bits.
    int64_t integer;
    double real;
    std::vector<std::unique_ptr<char[]>> slots;              // zeroed, valid until the row's callback returns
    std::vector<std::vector<FileAttribute>> file_attributes; // per entity of the table
};

EntdefReader* current_reader = nullptr;
std::string last_code_text;
std::string last_message_text;

[[noreturn]] void stop(int code) {
    entdef_raise(code);
}

// Returns 0 at the end of the input, which no character can be confused with because read_all cuts
// the input at the first NUL. The cast keeps bytes above 127 positive, as isalpha and its
// relatives require.
int peek(const EntdefReader& reader, size_t ahead = 0) {
    size_t at = reader.position + ahead;
    return at < reader.input.size() ? static_cast<unsigned char>(reader.input[at]) : 0;
}

int take_char(EntdefReader& reader) {
    int c = peek(reader);
    if (c == 0) return 0;
    ++reader.position;
    if (c == '\n') ++reader.line;
    return c;
}

bool is_word_start(int c) {
    return std::isalpha(c) || c == '_';
}

// Names come out in lower case and are later compared exactly, so names in the caller's table must
// be in lower case to be found.
void scan_word(EntdefReader& reader) {
    reader.text.clear();
    while (std::isalnum(peek(reader)) || peek(reader) == '_') {
        reader.text.push_back(static_cast<char>(std::tolower(take_char(reader))));
    }
    reader.token = Tok::Identifier;
    for (const Keyword& keyword : Keywords) {
        if (keyword.word == reader.text) {
            reader.token = keyword.token;
            reader.token_type = keyword.type;
            return;
        }
    }
}

void scan_digits(EntdefReader& reader) {
    while (std::isdigit(peek(reader))) reader.text.push_back(static_cast<char>(take_char(reader)));
}

// Accepts 12, -3, 4., .5 and 2.5e-3. A leading dot is allowed only without a sign, so -.5 stops
// with code 10. An exponent counts only after a dot: 1e5 scans as the integer 1 and then the word
// e5.
void scan_number(EntdefReader& reader) {
    reader.text.clear();
    if (peek(reader) == '+' || peek(reader) == '-') reader.text.push_back(static_cast<char>(take_char(reader)));
    if (!std::isdigit(peek(reader)) && !(peek(reader) == '.' && std::isdigit(peek(reader, 1)) && reader.text.empty())) {
        stop(10);
    }
    scan_digits(reader);
    reader.token = Tok::Integer;
    if (peek(reader) == '.') {
        reader.text.push_back(static_cast<char>(take_char(reader)));
        scan_digits(reader);
        reader.token = Tok::Real;
        int sign = peek(reader, 1) == '+' || peek(reader, 1) == '-' ? 1 : 0;
        // The e is taken only when a digit follows it or its sign; otherwise it is left to start
        // the next token.
        if ((peek(reader) == 'e' || peek(reader) == 'E') && std::isdigit(peek(reader, 1 + sign))) {
            reader.text.push_back(static_cast<char>(take_char(reader)));
            if (sign) reader.text.push_back(static_cast<char>(take_char(reader)));
            scan_digits(reader);
        }
        reader.real = std::strtod(reader.text.c_str(), nullptr);
        return;
    }
    reader.integer = std::strtoll(reader.text.c_str(), nullptr, 10);
}

// The character after a backslash; a continued line gives -1.
int escaped_char(EntdefReader& reader) {
    int c = take_char(reader);
    switch (c) {
    case 'b': return '\b';
    case 'n': return '\n';
    case 't': return '\t';
    case '"': return '"';
    case '\\': return '\\';
    case '\n': return -1;
    case 0: stop(11);
    default: stop(12);
    }
}

// Newlines between the quotes are kept, but a backslash at the end of a line joins it to the next
// without adding a character.
void scan_string(EntdefReader& reader) {
    take_char(reader);
    reader.text.clear();
    for (;;) {
        int c = take_char(reader);
        if (c == 0) stop(11);
        if (c == '"') break;
        if (c == '\\') {
            c = escaped_char(reader);
            if (c < 0) continue;
        }
        reader.text.push_back(static_cast<char>(c));
    }
    reader.token = Tok::String;
}

void scan_character(EntdefReader& reader) {
    take_char(reader);
    int c = take_char(reader);
    if (c == 0) stop(11);
    if (c == '\\') c = escaped_char(reader);
    // A continued line yields no character and is refused here, as is anything longer than one
    // character.
    if (c < 0 || take_char(reader) != '\'') stop(10);
    reader.text.assign(1, static_cast<char>(c));
    reader.token = Tok::Character;
}

struct Punctuation {
    char c;
    Tok token;
};

constexpr Punctuation Punctuations[] = {
    {'#', Tok::Null},         {'(', Tok::LeftParen}, {')', Tok::RightParen},
    {',', Tok::Comma},        {';', Tok::Semicolon}, {'[', Tok::LeftBracket},
    {']', Tok::RightBracket}, {'{', Tok::LeftBrace}, {'}', Tok::RightBrace},
};

// Space, newline and tab are the separators; another control character, a carriage return
// included, stops with code 10.
void next_token(EntdefReader& reader) {
    while (peek(reader) == ' ' || peek(reader) == '\n' || peek(reader) == '\t') take_char(reader);
    int c = peek(reader);
    if (c == 0) {
        reader.token = Tok::End;
    } else if (is_word_start(c)) {
        scan_word(reader);
    } else if (std::isdigit(c) || c == '+' || c == '-' || c == '.') {
        scan_number(reader);
    } else if (c == '"') {
        scan_string(reader);
    } else if (c == '\'') {
        scan_character(reader);
    } else if (c == ':') {
        if (peek(reader, 1) != ':' || peek(reader, 2) != '=') stop(10);
        // Moving the position directly is fine for the line count, since ::= contains no newline.
        reader.position += 3;
        reader.token = Tok::Assign;
    } else {
        for (const Punctuation& p : Punctuations) {
            if (p.c == c) {
                take_char(reader);
                reader.token = p.token;
                return;
            }
        }
        stop(10);
    }
}

// The next token is scanned as soon as the current one matches, so this can also stop with the
// scanner's own code for the text that follows.
void expect(EntdefReader& reader, Tok token, int code) {
    if (reader.token != token) stop(code);
    next_token(reader);
}

// Each slot is a block of its own, so pointers to earlier slots stay valid when the vector grows.
char* slot_of_size(EntdefReader& reader, size_t size) {
    reader.slots.push_back(std::make_unique<char[]>(size > SlotSize ? size : SlotSize));
    return reader.slots.back().get();
}

char* slot_text(EntdefReader& reader, const std::string& text) {
    char* slot = slot_of_size(reader, text.size() + 1);
    std::memcpy(slot, text.c_str(), text.size() + 1);
    return slot;
}

int hex_value(char c) {
    if (std::isdigit(static_cast<unsigned char>(c))) return c - '0';
    int lower = std::tolower(static_cast<unsigned char>(c));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    stop(43);
}

BitVector* bits_of_words(EntdefReader& reader, size_t word_count) {
    auto* bits = reinterpret_cast<BitVector*>(slot_of_size(reader, sizeof(BitVector) + word_count * sizeof(uint32_t)));
    bits->byte_count = static_cast<int32_t>(word_count * 4);
    return bits;
}

// Works from the right, eight digits to a word, so word 0 holds the lowest bits: "123456789" gives
// 0x23456789 in words[0], 1 in words[1] and a byte_count of 8. An empty text gives null.
BitVector* bits_of_hex(EntdefReader& reader, const std::string& digits) {
    if (digits.empty()) return nullptr;
    size_t word_count = (digits.size() + 7) / 8;
    BitVector* bits = bits_of_words(reader, word_count);
    size_t end = digits.size();
    for (size_t word = 0; word < word_count; ++word) {
        size_t begin = end >= 8 ? end - 8 : 0;
        uint32_t value = 0;
        for (size_t i = begin; i < end; ++i) value = value * 16 + static_cast<uint32_t>(hex_value(digits[i]));
        bits->words[word] = value;
        end = begin;
    }
    return bits;
}

// Unlike a slot, this copy survives the row. The receiver of the row must free it; free_scalar
// does so for rows that are not delivered.
char* heap_text(const std::string& text) {
    return strdup(text.c_str());
}

// The current token as a value of the type; the token is consumed.
AttrValue scalar_value(EntdefReader& reader, int32_t type) {
    AttrValue value{};
    Tok token = reader.token;
    // Null is accepted for each type and becomes 0, false, a space, a null pointer or, for a meta
    // entity, an empty text.
    bool null = token == Tok::Null;
    switch (type) {
    case ATTR_INTEGER:
        if (!null && token != Tok::Integer) stop(43);
        value.integer = null ? 0 : static_cast<int32_t>(reader.integer);
        break;
    case ATTR_REAL:
        if (!null && token != Tok::Integer && token != Tok::Real) stop(43);
        value.real =
            null ? 0.0f : static_cast<float>(token == Tok::Real ? reader.real : static_cast<double>(reader.integer));
        break;
    case ATTR_BOOLEAN:
        if (!null && token != Tok::True && token != Tok::False) stop(43);
        value.integer = token == Tok::True ? 1 : 0;
        break;
    case ATTR_CHARACTER:
        if (!null && token != Tok::Character) stop(43);
        value.integer = null ? ' ' : static_cast<unsigned char>(reader.text[0]);
        break;
    case ATTR_STRING:
    case ATTR_STRING_HEAP:
        if (!null && token != Tok::String) stop(43);
        value.text = null ? nullptr : heap_text(reader.text);
        break;
    // The texts of oid and meta entity values sit in slots and end with the row, which is why
    // free_scalar leaves them alone.
    case ATTR_OID:
        if (!null && token != Tok::String) stop(43);
        value.text = null ? nullptr : slot_text(reader, reader.text);
        break;
    case ATTR_META_ENTITY:
        if (!null && token != Tok::Identifier) stop(43);
        value.text = slot_text(reader, null ? std::string() : reader.text);
        break;
    case ATTR_BITS:
        if (token == Tok::String) {
            value.bits = bits_of_hex(reader, reader.text);
        } else if (token == Tok::Integer) {
            value.bits = bits_of_words(reader, 1);
            value.bits->words[0] = static_cast<uint32_t>(reader.integer);
        } else if (!null) {
            stop(43);
        }
        break;
    // Reached when the caller's table describes an attribute with a type that has no case here.
    default: stop(48);
    }
    // Scanning overwrites text and integer, so it has to wait until the value has been taken from
    // them.
    next_token(reader);
    return value;
}

void free_scalar(int32_t type, AttrValue value) {
    if (type == ATTR_STRING || type == ATTR_STRING_HEAP) std::free(value.text);
}

void free_list(int32_t type, EntdefCell* list) {
    while (list) {
        EntdefCell* next = list->next;
        free_scalar(type, list->value);
        std::free(list);
        list = next;
    }
}

// The elements of a SEQUENCE OF value; a type of 0 reads and drops them.
EntdefCell* read_list(EntdefReader& reader, int32_t type) {
    expect(reader, Tok::LeftBrace, 27);
    EntdefCell* head = nullptr;
    EntdefCell** tail = &head;
    try {
        for (;;) {
            // Dropped elements are not checked against a type; each is skipped as one token.
            if (type == 0) {
                next_token(reader);
            } else {
                // The zeroed cell is linked before its value is read: if scalar_value stops,
                // free_list finds the cell and frees a null text, which does nothing.
                auto* cell = static_cast<EntdefCell*>(std::calloc(1, sizeof(EntdefCell)));
                *tail = cell;
                tail = &cell->next;
                cell->value = scalar_value(reader, type);
            }
            if (reader.token != Tok::Comma) break;
            next_token(reader);
        }
        expect(reader, Tok::RightBrace, 29);
    } catch (const EntdefStop&) {
        // The list is not yet stored in the entity, so read_row could not free it.
        free_list(type, head);
        throw;
    }
    return head;
}

// A value of the attribute as the file defines it; a type of 0 reads and drops it.
AttrValue read_value(EntdefReader& reader, const FileAttribute& attribute, int32_t type) {
    AttrValue value{};
    bool sequence = attribute.constructor == ATTR_SEQUENCE_OF;
    // A null in place of a sequence is a single token and leaves the list empty.
    if (sequence && reader.token != Tok::Null) {
        value.list = read_list(reader, type);
    } else if (sequence || type == 0) {
        next_token(reader);
    } else {
        value = scalar_value(reader, type);
    }
    return value;
}

// The table ends with an entry whose name is null.
EntityDescription* find_entity(EntityDescription* table, const std::string& name) {
    for (EntityDescription* entity = table; entity->name; ++entity) {
        if (name == entity->name) return entity;
    }
    return nullptr;
}

int find_attribute(const EntityDescription& entity, const std::string& name) {
    for (int i = 0; i < entity.attr_count; ++i) {
        if (name == entity.attrs[i].name) return i;
    }
    return -1;
}

// A table that wants heap strings accepts a column declared as string, and one that wants bits
// accepts integer, which scalar_value can turn into one word. The reverse of the latter is
// refused.
bool type_matches(int32_t described, int32_t declared) {
    if (described == declared) return true;
    if (described == ATTR_STRING_HEAP) return declared == ATTR_STRING;
    return described == ATTR_BITS && declared == ATTR_INTEGER;
}

void warn_ignored(const EntdefReader& reader, const std::string& name) {
    std::string message = name + " ignore\n";
    err_report_at(SEV_WARNING, reader.file_name.c_str(), reader.line, message.c_str());
}

// Continues after the first SEQUENCE of a definition. For an entity of the table it checks each
// column and records where its values go; without one it parses the same text and only collects
// the columns.
void read_definition(EntdefReader& reader, EntityDescription* entity, std::vector<FileAttribute>& attributes) {
    expect(reader, Tok::Of, 26);
    expect(reader, Tok::LeftBrace, 27);
    expect(reader, Tok::Sequence, 28);
    expect(reader, Tok::LeftBrace, 27);
    // A repeated definition replaces the earlier one.
    attributes.clear();
    while (reader.token == Tok::Identifier) {
        std::string name = reader.text;
        // Taken before the next token is scanned, so that the warning names the line of the
        // attribute even if its type stands on a later one.
        int line = reader.line;
        next_token(reader);
        FileAttribute attribute{0, ATTR_SCALAR};
        if (reader.token == Tok::Sequence) {
            next_token(reader);
            expect(reader, Tok::Of, 26);
            attribute.constructor = ATTR_SEQUENCE_OF;
        }
        if (reader.token != Tok::TypeWord) stop(25);
        attribute.type = reader.token_type;
        next_token(reader);
        if (entity) {
            // Keeps the index into file_map below within its bounds; columns unknown to the table
            // count too.
            if (attributes.size() >= EntdefMaxAttributes) stop(42);
            int index = find_attribute(*entity, name);
            if (index < 0) {
                err_report_at(SEV_WARNING, reader.file_name.c_str(), line, (name + " ignore\n").c_str());
            } else {
                const AttrDescription& described = entity->attrs[index];
                if (!type_matches(described.type, attribute.type)) stop(40);
                if (described.constructor != attribute.constructor) stop(46);
            }
            // Maps file order to table order. If the table has id and name and the file lists
            // name, age and id, the map is 1, -1, 0, and -1 makes the column be read and dropped.
            entity->file_map[attributes.size()] = index;
        }
        attributes.push_back(attribute);
        if (reader.token != Tok::Comma) break;
        next_token(reader);
    }
    // One brace closes the inner SEQUENCE and one the SEQUENCE OF. A comma before the first is
    // tolerated, because the loop ends at a token that is no identifier.
    expect(reader, Tok::RightBrace, 29);
    expect(reader, Tok::RightBrace, 29);
    if (entity) {
        // Set only after the closing braces, so values are accepted only for a complete
        // definition.
        entity->defined = 1;
        entity->file_attr_count = static_cast<int32_t>(attributes.size());
    }
}

void free_value(const AttrDescription& attribute) {
    if (attribute.constructor == ATTR_SEQUENCE_OF) {
        free_list(attribute.type, attribute.value.list);
    } else {
        free_scalar(attribute.type, attribute.value);
    }
}

// The values of one row into the entity's attributes; those of an unknown
// entity (none) are read and dropped.
void read_row_values(EntdefReader& reader, EntityDescription* entity, const std::vector<FileAttribute>& attributes) {
    for (size_t position = 0;; ++position) {
        // An unknown entity has no columns to go by, so the token decides: a brace opens a
        // sequence, anything else is one value.
        FileAttribute attribute{0, reader.token == Tok::LeftBrace ? ATTR_SEQUENCE_OF : ATTR_SCALAR};
        int index = -1;
        if (entity) {
            if (position >= attributes.size()) stop(45);
            attribute = attributes[position];
            index = entity->file_map[position];
        }
        int32_t type = index >= 0 ? entity->attrs[index].type : 0;
        AttrValue value = read_value(reader, attribute, type);
        // Stored at once, so that read_row can free it if a later value of the row fails.
        if (index >= 0) entity->attrs[index].value = value;
        if (reader.token != Tok::Comma) {
            // With three columns, a row that ends after position 1 stops here, as 1 + 1 < 3.
            if (entity && position + 1 < attributes.size()) stop(44);
            return;
        }
        next_token(reader);
    }
}

// One row, delivered to the callback of a known entity; the texts of a row
// that is not delivered are freed.
void read_row(EntdefReader& reader, EntityDescription* entity, const std::vector<FileAttribute>& attributes) {
    expect(reader, Tok::LeftBrace, 27);
    // Ends the life of the slots used by the previous row.
    reader.slots.clear();
    if (entity) {
        // Columns the file does not define thus reach the callback as zero or null. It also
        // forgets the previous row's pointers, which the cleanup below must not free, as they went
        // to the callback.
        for (int i = 0; i < entity->attr_count; ++i) entity->attrs[i].value = AttrValue{};
    }
    try {
        read_row_values(reader, entity, attributes);
        expect(reader, Tok::RightBrace, 29);
    } catch (const EntdefStop&) {
        for (int i = 0; entity && i < entity->attr_count; ++i) free_value(entity->attrs[i]);
        throw;
    }
    if (!entity) return;
    // Nobody takes over the row, so its strings and lists are freed here.
    if (!entity->row_callback) {
        for (int i = 0; i < entity->attr_count; ++i) free_value(entity->attrs[i]);
        return;
    }
    // Heap strings and list cells pass to the callback: nothing here frees them afterwards, and
    // the next row overwrites the pointers.
    int result = entity->row_callback(entity, nullptr);
    // Any non-zero result ends the whole read; -1 does so without a message.
    if (result != 0) entdef_raise(result);
}

// Both an empty list and a comma after the last row are accepted.
void read_value_list(EntdefReader& reader, EntityDescription* entity, const std::vector<FileAttribute>& attributes) {
    if (entity && !entity->defined) stop(41);
    expect(reader, Tok::LeftBrace, 27);
    while (reader.token == Tok::LeftBrace) {
        read_row(reader, entity, attributes);
        if (reader.token != Tok::Comma) break;
        next_token(reader);
    }
    expect(reader, Tok::RightBrace, 29);
}

// Values are overwritten, not freed, since those of delivered rows belong to their receiver.
void reset_section(EntityDescription* table) {
    for (EntityDescription* entity = table; entity->name; ++entity) {
        entity->defined = 0;
        entity->file_attr_count = 0;
        for (int32_t& index : entity->file_map) index = -1;
        for (int i = 0; i < entity->attr_count; ++i) entity->attrs[i].value = AttrValue{};
    }
}

void read_section(EntdefReader& reader, EntityDescription* table) {
    expect(reader, Tok::Definitions, 21);
    expect(reader, Tok::Assign, 22);
    expect(reader, Tok::Begin, 23);
    size_t entity_count = 0;
    while (table[entity_count].name) ++entity_count;
    // Sized once before the loop, which keeps the references taken below valid. The columns of an
    // entity are found by its index in the table.
    reader.file_attributes.assign(entity_count, {});
    std::vector<FileAttribute> unknown_attributes;
    while (reader.token == Tok::Identifier) {
        EntityDescription* entity = find_entity(table, reader.text);
        if (!entity) warn_ignored(reader, reader.text);
        next_token(reader);
        expect(reader, Tok::Assign, 22);
        std::vector<FileAttribute>& attributes =
            entity ? reader.file_attributes[static_cast<size_t>(entity - table)] : unknown_attributes;
        // After ::= the word SEQUENCE opens a definition and a brace opens rows of values.
        if (reader.token == Tok::Sequence) {
            next_token(reader);
            read_definition(reader, entity, attributes);
        } else if (reader.token == Tok::LeftBrace) {
            read_value_list(reader, entity, attributes);
        } else {
            stop(25);
        }
    }
    // The end word is required but not scanned past, so text after it is ignored.
    if (reader.token != Tok::EndWord) stop(24);
}

void read_all(EntdefReader& reader, FILE* stream) {
    char chunk[4096];
    size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, stream)) > 0) reader.input.append(chunk, count);
    // Input counts up to the first NUL, which lets peek use 0 as its end mark.
    size_t nul = reader.input.find('\0');
    if (nul != std::string::npos) reader.input.resize(nul);
}

struct TypeWord {
    int32_t type;
    const char* word;
};

// Both string types are written as one word: whether a text lives on the heap is known to the
// table and not to the file.
constexpr TypeWord TypeWords[] = {
    {ATTR_INTEGER, "integer"}, {ATTR_REAL, "real"},
    {ATTR_BOOLEAN, "boolean"}, {ATTR_CHARACTER, "character"},
    {ATTR_STRING, "string"},   {ATTR_STRING_HEAP, "string"},
    {ATTR_OID, "oid"},         {ATTR_META_ENTITY, "meta_entity"},
    {ATTR_BITS, "bits"},
};

const char* type_word(int32_t type) {
    for (const TypeWord& entry : TypeWords) {
        if (entry.type == type) return entry.word;
    }
    // Not a type word for the reader, which would stop at it with code 25.
    return "UNKNOWN";
}

} // namespace

const char* entdef_message_of(int code) {
    for (const CodeMessage& entry : Messages) {
        if (entry.code == code) return entry.message;
    }
    return "unknown error";
}

// Ends the read in progress by throwing, so it must run under entdef_read_stream, which catches.
// Code 43 is recorded as "F043" together with the file and line, and reported. With -1 the read
// ends silently and the texts of the last error remain.
void entdef_raise(int code) {
    if (code != -1 && current_reader) {
        const char* message = entdef_message_of(code);
        char code_text[16];
        std::snprintf(code_text, sizeof code_text, "F%03d", code);
        last_code_text = code_text;
        last_message_text =
            "\"" + current_reader->file_name + "\", line " + std::to_string(current_reader->line) + ": " + message;
        err_report_at(SEV_ERROR, current_reader->file_name.c_str(), current_reader->line, message);
    }
    throw EntdefStop{code};
}

int entdef_read_stream(const char* path, int first_line, FILE* stream, EntityDescription* table) {
    EntdefReader reader{};
    reader.previous = current_reader;
    reader.file_name = path_last_component(path ? path : "");
    // Lets text embedded in a larger file report that file's line numbers; a value below 1 counts
    // as 1.
    reader.line = first_line > 0 ? first_line : 1;
    current_reader = &reader;
    int result = 0;
    try {
        read_all(reader, stream);
        reset_section(table);
        next_token(reader);
        while (reader.token != Tok::End && reader.token != Tok::Section) next_token(reader);
        if (reader.token == Tok::Section) {
            next_token(reader);
            read_section(reader, table);
        }
    } catch (const EntdefStop& stopped) {
        result = stopped.code;
    }
    // Reached after success and after a stop alike, so an outer read gets its place back.
    current_reader = reader.previous;
    return result;
}

int entdef_read_file(const char* path, EntityDescription* table) {
    FILE* stream = path_open(path, "r", SEV_ERROR);
    // The offset keeps system errors apart from the reader's own codes: a missing file, ENOENT or
    // 2, gives 102.
    if (!stream) return errno + 100;
    int result = entdef_read_stream(path, 1, stream, table);
    std::fclose(stream);
    return result;
}

// Gives a zeroed block from the innermost read, or null when none is running.
char* entdef_slot_alloc() {
    return current_reader ? slot_of_size(*current_reader, SlotSize) : nullptr;
}

// The text stays after the read ends, and a later read that succeeds does not clear it. The
// pointer holds until the next recorded error.
const char* entdef_code_text() {
    return last_code_text.c_str();
}

const char* entdef_message_text() {
    return last_message_text.c_str();
}

// Writes the form that read_section parses, except for the final end word, without which a read
// stops with code 24: the caller has to add it.
void entdef_write_definitions(FILE* stream, const EntityDescription* table) {
    std::fputs("Entities_Definitions DEFINITIONS ::= BEGIN\n", stream);
    for (const EntityDescription* entity = table; entity->name; ++entity) {
        std::fprintf(stream, "%s ::= SEQUENCE OF {\n\tSEQUENCE {\n", entity->name);
        for (int i = 0; i < entity->attr_count; ++i) {
            const AttrDescription& attribute = entity->attrs[i];
            // The last attribute is followed by both closing braces instead of a comma; an entity
            // without attributes gets them after the loop.
            bool last = i + 1 == entity->attr_count;
            std::fprintf(stream, "\t\t%s %s%s%s\n", attribute.name,
                         attribute.constructor == ATTR_SEQUENCE_OF ? "SEQUENCE OF " : "", type_word(attribute.type),
                         last ? "\n\t}\n}" : ",");
        }
        if (entity->attr_count == 0) std::fputs("\t}\n}\n", stream);
    }
}

// Escapes just what scan_string would misread; a newline goes out as it is and is read back the
// same. A null text is written as "" and so comes back empty, not null.
void entdef_write_string(FILE* stream, const char* text) {
    std::fputc('"', stream);
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == '"' || *c == '\\') std::fputc('\\', stream);
        std::fputc(*c, stream);
    }
    std::fputc('"', stream);
}

} // namespace fen
