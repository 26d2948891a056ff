// The state of the declaration being parsed: storage bits and the typedef
// flags that decide whether declarators declare typedef names or hide them.
// Saved and cleared around parameter and member lists, reset at the end of
// every declaration, in the error alternatives and at the start of a file.
#pragma once

#include <cstdint>

struct yystype;

namespace fen {

struct Type;

// The bits of a specifier list: type words and storage keywords carry them
// from the keyword table; the qualifier bits and long long are made here.
inline constexpr uint32_t SPEC_CHAR = 0x1;
inline constexpr uint32_t SPEC_INT = 0x2;
inline constexpr uint32_t SPEC_LONG = 0x4;
inline constexpr uint32_t SPEC_SHORT = 0x8;
inline constexpr uint32_t SPEC_SIGNED = 0x10;
inline constexpr uint32_t SPEC_UNSIGNED = 0x20;
inline constexpr uint32_t SPEC_FLOAT = 0x40;
inline constexpr uint32_t SPEC_DOUBLE = 0x80;
inline constexpr uint32_t SPEC_VOID = 0x100;
inline constexpr uint32_t SPEC_CONST = 0x200;
inline constexpr uint32_t SPEC_VOLATILE = 0x400;
inline constexpr uint32_t SPEC_EXTERN = 0x800;
inline constexpr uint32_t SPEC_STATIC = 0x1000;
inline constexpr uint32_t SPEC_TYPEDEF = 0x2000;
inline constexpr uint32_t SPEC_BOOL = 0x4000;
inline constexpr uint32_t SPEC_COMPLEX = 0x8000;
inline constexpr uint32_t SPEC_IMAGINARY = 0x10000;
inline constexpr uint32_t SPEC_INLINE = 0x20000;
inline constexpr uint32_t SPEC_LONG_LONG = 0x40000;
inline constexpr uint32_t SPEC_RESTRICT = 0x80000;
inline constexpr uint32_t SPEC_QUALIFIERS = SPEC_CONST | SPEC_VOLATILE | SPEC_RESTRICT;

struct DeclState {
    uint32_t decl_storage_bits;
    int32_t typedef_pending;    // the specifiers read so far held typedef
    int32_t typedef_decl;       // the declarators declare typedef names
    int32_t decl_static_seen;   // static or inline among the specifiers
    int32_t hide_typedef_names; // declared names hide outer typedef names
    void* last_struct_type;
    char* last_tag_name; // a token text of the parse, not owned
    Type* declared_type; // the type of the declaration's specifiers, when one was written
};

extern DeclState decl_state;

void decl_state_reset();
void decl_state_record_storage(uint32_t bits);
// The specifiers of a declaration end; type is what they name (none for
// qualifiers or storage classes alone).
void decl_state_end_specifiers(Type* type);
void decl_state_end();
void decl_state_end_keep_struct();
void decl_state_end_specifiers_only();
void decl_state_note_tag(char* name);

void decl_state_name_declared(const char* name);
void decl_state_name_redeclared(const char* name);

// Around a parameter list: the flags go into the mid-rule value, the storage
// bits into the '(' token's value (none for abstract declarators).
void decl_state_save_for_parameters(yystype* saved, yystype* paren);
void decl_state_restore_after_parameters(const yystype* saved, const yystype* paren);
void decl_state_save_for_members(yystype* saved, char* tag_name);
void decl_state_restore_after_members(const yystype* saved);

// The typedef-name scope of a function body holds its parameters' names.
void decl_state_function_begin(yystype* declarator);
void decl_state_function_end();

} // namespace fen
