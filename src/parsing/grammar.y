/* The LALR(1) grammar of C shared by every dialect. The rule numbers in the
   action comments are the numbers by which the semantic actions are known:
   rule 1 is the start rule, and a mid-rule action takes the number just
   before the rule that holds it. */

%require "3.8"
%define api.value.type {struct yystype}
// The lookahead, its value and the error count are the parser's own: the
// lexer fills the value it is handed, and the actions pass on what their
// builders need of them.
%define api.pure full
%define api.header.include {"parsing/grammar.tab.h"}

// The token codes and the semantic value are the lexer's: the parser takes
// them from there, and run_bison.cmake checks the codes against bison's.
%code requires {
#include "lexing/tokens.h"
#include "lexing/yystype.h"
}

%code {
#include "instrument/instgen.h"
#include "lexing/typedef_scope.h"
#include "metrics/control_counters.h"
#include "metrics/metrics.h"
#include "model/model.h"
#include "model/model_create.h"
#include "parsing/decl_declarator.h"
#include "parsing/decl_definition.h"
#include "parsing/decl_function.h"
#include "parsing/decl_spec.h"
#include "parsing/decl_state.h"
#include "parsing/decl_type_name.h"
#include "parsing/declarator.h"
#include "parsing/enum_spec.h"
#include "parsing/enumerator.h"
#include "parsing/expr_action.h"
#include "parsing/expr_build.h"
#include "parsing/expr_init.h"
#include "parsing/init_decl.h"
#include "parsing/member.h"
#include "parsing/namelist.h"
#include "parsing/param_list.h"
#include "parsing/parse.h"
#include "parsing/parse_recovery.h"
#include "parsing/stmt_block.h"
#include "parsing/stmt_build.h"
#include "parsing/stmt_if.h"
#include "parsing/stmt_jump.h"
#include "parsing/stmt_list.h"
#include "parsing/stmt_loop.h"
#include "parsing/stmt_simple.h"
#include "parsing/stmt_steps.h"
#include "parsing/stmt_switch.h"
#include "parsing/struct_spec.h"
#include "parsing/tag.h"
#include "parsing/type_name.h"
#include "parsing/type_qualify.h"

using namespace fen;

// Tokens come through the driver, which tests may point at a token list, and
// the trace (off unless asked for) goes to the driver's trace sink. The
// driver also reports the errors, and bounds the stacks by the memory only.
#define yylex parse_next_token
#define yyerror(message) parse_report_error((message), yychar != YYEMPTY)
#define YYMAXDEPTH parse_max_depth()
#define YYFPRINTF parse_trace_print

// A function definition's head that cannot begin one is an error after its
// declarator.
#define BEGIN_FUNCTION(result, specifiers, declarator) \
    do { \
        switch (decl_function_begin(&(result), (specifiers), &(declarator), yychar)) { \
        case FUNCTION_HEAD_DECLARATIONS_AFTER_PROTOTYPE: \
            SYNTAX_ERROR(); \
        case FUNCTION_HEAD_NO_FUNCTION: \
            YYERROR; \
        case FUNCTION_BEGUN: \
            break; \
        } \
    } while (0)
}

// A lookahead that cannot be shifted is an error in the state that read it,
// before any reduction it would have made: the error is recovered from in
// the construct it stands in, not in the one around it.
%define parse.lac full
%define parse.trace
%printer { parse_trace_token(yyo, &$$); } IDENTIFICATEUR MIDENTIFICATEUR NOM_DE_TYPE CONSTANT STRING

%token IDENTIFICATEUR 258
%token MIDENTIFICATEUR 259
%token BASED 260
%token TRY 261
%token FINALLY 262
%token EXCEPT 263
%token LEAVE 264
%token NOM_DE_TYPE 265
%token SPECIFICATEUR_DE_STORAGE 266
%token SPECIFICATEUR_DE_TYPE 267
%token QUALIFICATEUR_DE_TYPE 268
%token CONSTANT 269
%token STRING 270
%token POINT_POINT_POINT 271
%token SIZEOF 272
%token ENUM 273
%token STRUCT 274
%token UNION 275
%token IF 276
%token ELSE 277
%token WHILE 278
%token DO 279
%token FOR 280
%token SWITCH 281
%token CASE 282
%token DEFAULT 283
%token BREAK 284
%token CONTINUE 285
%token RETURN 286
%token GOTO 287
%token ASM 288
%token TYPEOF 289
%token ALIGNOF 290
%token ATTRIBUTE 291
%token ASM_MCC68K 292
%token kwCONST 293
%token kwRESTRICT 294
%token VOLATILE 295
%token INTERRUPT 296
%token ASSIGNMENT 297
%token OROR 298
%token ANDAND 299
%token NEQ 300
%token EQ 301
%token GT 302
%token LT 303
%token GOET 304
%token LOET 305
%token RSHIFT 306
%token LSHIFT 307
%token MINUSMINUS 308
%token PLUSPLUS 309
%token UNARY 310
%token GESTION_PRIORITE 311
%token ACCES_CHAMP 312

%nonassoc IF
%nonassoc ELSE
%right '=' ASSIGNMENT
%right '?' ':'
%left OROR
%left ANDAND
%left '|'
%left '^'
%left '&'
%left NEQ EQ
%left GT LT GOET LOET
%left RSHIFT LSHIFT
%left '+' '-'
%left '*' '/' '%'
%right MINUSMINUS PLUSPLUS UNARY
%left GESTION_PRIORITE '.' '(' '[' ACCES_CHAMP

%start program

/* Every file starts from a clean declaration state, whatever the last one
   ended in. */
%initial-action { decl_state_reset(); }

%%

/* Empty rules and mid-rule actions start from the empty value (EMPTY) rather
   than from whatever the stack slot above the top still holds. Every error
   alternative ends the recovery (RECOVERED). The actions hold the typedef-name
   bookkeeping and the value copies that carry names; each group says which
   model-building side is still waiting. */

/* Definitions (1-32). A function definition's begin keeps the function
   scope it entered in its mid-rule value, where the end finds it. */
program
    : %empty                        { /* 2 */ EMPTY($$); }
    | definitions                   /* 3 */
    ;

/* No empty rule stands before a definition: the error alternatives of a
   definition are open in the state that follows the one before it. */
definitions
    : definition                    /* 5 */
    | definitions definition        /* 7 */
    ;

definition
    : definition_de_fonction
        { /* 8 */ function_metrics.param_count = 0; }
    | definition_de_donnee
        { /* 9 */ function_metrics.param_count = 0; metrics_reset_comments(); }
    | ASM '(' string ')' ';'
        { /* 10 */ metrics_reset_comments(); decl_definition_release_conditions(&$3); }
    | string ';'
        { /* 11 */ decl_definition_release_conditions(&$1); }
    ;

definition_de_donnee
    : fin_specificateurs declarations_initialisation_nt ';'
        { /* 12 */ decl_definition_end(nullptr, $2.node, &$2, nullptr); }
    | declaration_avec_modificateur fin_specificateurs declarations_initialisation_nt ';'
        { /* 13 */ decl_definition_end(type_apply_qualifiers(static_cast<Qualifier*>($1.node), nullptr), $3.node, &$1, &$3); }
    | specificateurs_de_declaration_type fin_specificateurs_type declarations_initialisation ';'
        { /* 14 */ decl_definition_end(static_cast<Type*>($1.node), $3.node, &$1, &$3); }
    | declaration_avec_modificateur ';'
        { /* 15 */ decl_state_end_keep_struct(); decl_definition_release_conditions(&$1); }
    | specificateurs_de_declaration_type ';'
        { /* 16 */ decl_state_end_keep_struct(); decl_state.typedef_pending = 0; decl_definition_release_conditions(&$1); }
    | error recover_construct
        { /* 17 */ struct_bodies_abandon(); RECOVERED($$); decl_state_reset(); }
    | ';'                           /* 18 */
    ;

definition_de_fonction
    : specificateurs_de_declaration_type fin_specificateurs_type declarateur
        { /* 21 */ EMPTY($$); BEGIN_FUNCTION($$, static_cast<Type*>($1.node), $3); }
      declarations_ou_rien
        { /* 22 */ EMPTY($$); decl_function_head_done(); }
      instr_bloc_ou_erreur
        { /* 23 */ decl_function_end(&$$, &$4, &$7); }
    | declaration_avec_modificateur fin_specificateurs declarateur_nt
        { /* 24 */ EMPTY($$);
          $3.node = declarator_apply_qualifiers_deep(static_cast<Qualifier*>($1.node), static_cast<Variable*>($3.node));
          BEGIN_FUNCTION($$, nullptr, $3); }
      declarations_ou_rien
        { /* 25 */ EMPTY($$); decl_function_head_done(); }
      instr_bloc_ou_erreur
        { /* 26 */ decl_function_end(&$$, &$4, &$7); }
    | fin_specificateurs declarateur_nt
        { /* 27 */ EMPTY($$); BEGIN_FUNCTION($$, nullptr, $2); }
      declarations_ou_rien
        { /* 28 */ EMPTY($$); decl_function_head_done(); }
      instr_bloc_ou_erreur
        { /* 29 */ decl_function_end(&$$, &$3, &$6); }
    | declaration_avec_modificateur fin_specificateurs declarateur_nt error recover_construct
        { /* 30 */ RECOVERED($$); decl_function_abandon(&$3); }
    | specificateurs_de_declaration_type fin_specificateurs_type declarateur error recover_construct
        { /* 31 */ RECOVERED($$); decl_function_abandon(&$3); }
    | fin_specificateurs declarateur_nt error recover_construct
        { /* 32 */ RECOVERED($$); decl_function_abandon(&$2); }
    ;

/* Expressions (33-101): every expression enters the model through its
   builder; the values keep the instrumentation span, the construct's text and
   the macro flag. */
identificateur
    : lex_identificateur            { /* 33 */ expr_action_identifier(&$$); }
    | NOM_DE_TYPE                   { /* 34 */ expr_action_identifier(&$$); }
    ;

operateurs_unaires
    : '&'                           { /* 35 */ expr_action_unary_token(&$$, "&", model_builtins.FunctionAddress); }
    | '-'                           { /* 36 */ expr_action_unary_token(&$$, "-", model_builtins.FunctionMinus); }
    | '+'                           { /* 37 */ expr_action_unary_token(&$$, "+", model_builtins.FunctionPlus); }
    | PLUSPLUS                      { /* 38 */ expr_action_unary_token(&$$, "++", model_builtins.FunctionPreInc); }
    | MINUSMINUS                    { /* 39 */ expr_action_unary_token(&$$, "--", model_builtins.FunctionPreDec); }
    | '~'                           { /* 40 */ expr_action_unary_token(&$$, "~", model_builtins.FunctionBnot); }
    | '!'                           { /* 41 */ expr_action_unary_token(&$$, "!", model_builtins.FunctionNot); }
    ;

expr
    : expr_simple                   { /* 42 */ instgen_decision_read(); }
    | expr ',' expr_simple          { /* 43 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionSequence); }
    ;

list_expr
    : %empty                        { /* 44 */ EMPTY($$); instgen_end_decisions(); }
    | list_expr_pas_vide            /* 45 */
    ;

list_expr_pas_vide
    : expr_simple                   /* 46 */
    | list_expr_pas_vide ',' expr_simple    { /* 47 */ expr_action_join(&$$, &$1, &$3); }
    ;

sizeof_params
    : nom_de_type                   { /* 48 */ $$.node = expr_type_new(static_cast<Type*>($1.node), $1.file, $1.line); }
    | sizeof_params ',' expr        { /* 49 */ expr_action_join(&$$, &$1, &$3); }
    ;

expr_unaire
    : expr_primaire                 { /* 50 */ $$.name = nullptr; $$.text = nullptr; }
    | '*' expr_castee               { /* 51 */ expr_action_prefix(&$$, &$1, &$2, model_builtins.FunctionRef); }
    | operateurs_unaires expr_castee        { /* 52 */ expr_action_unary(&$$, &$1, &$2); }
    | SIZEOF expr_unaire            { /* 53 */ expr_action_sizeof(&$$, &$1, &$2, &yylval); }
    | SIZEOF '(' sizeof_params ')'  { /* 54 */ expr_action_sizeof_list(&$$, &$3, &$4, &yylval); }
    | ALIGNOF expr_unaire           { /* 55 */ expr_action_alignof(&$$, &$1, &$2, &yylval); }
    | ALIGNOF '(' nom_de_type ')'   { /* 56 */ expr_action_alignof_type(&$$, &$2, &$3, &$4, &yylval); }
    ;

expr_castee
    : expr_unaire                   /* 57 */
    | '(' nom_de_type ')' expr_castee       { /* 58 */ expr_action_cast(&$$, &$2, &$4); }
    | '(' nom_de_type ')' '{' { /* 59 */ EMPTY($$); expr_action_compound_begin(&$$, &$2); } initializer.. maybecomma '}'
        { /* 60 */ expr_action_compound_end(&$$, &$2, &$4, &$5, &$6, &$8); }
    | '(' nom_de_type ')' '{' '}'
        { expr_action_compound_empty(&$$, &$2, &$4, &$5); }
    ;

expr_simple
    : expr_castee                   /* 61 */
    | expr_simple '+' expr_simple   { /* 62 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionAdd); }
    | expr_simple '-' expr_simple   { /* 63 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionSub); }
    | expr_simple '*' expr_simple   { /* 64 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionMul); }
    | expr_simple '/' expr_simple   { /* 65 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionDiv); }
    | expr_simple '%' expr_simple   { /* 66 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionMod); }
    | expr_simple LSHIFT expr_simple        { /* 67 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionLsh); }
    | expr_simple RSHIFT expr_simple        { /* 68 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionRsh); }
    | expr_simple LOET expr_simple  { /* 69 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionLe); }
    | expr_simple GOET expr_simple  { /* 70 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionGe); }
    | expr_simple LT expr_simple    { /* 71 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionLt); }
    | expr_simple GT expr_simple    { /* 72 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionGt); }
    | expr_simple EQ expr_simple    { /* 73 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionEq); }
    | expr_simple NEQ expr_simple   { /* 74 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionNe); }
    | expr_simple '&' expr_simple   { /* 75 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionBand); }
    | expr_simple '|' expr_simple   { /* 76 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionBor); }
    | expr_simple '^' expr_simple   { /* 77 */ expr_action_binary(&$$, &$1, &$2, &$3, model_builtins.FunctionBxor); }
    | expr_simple ANDAND expr_simple
        { /* 78 */ expr_action_logical(&$$, &$1, &$2, &$3, model_builtins.FunctionAnd, CTR_ANDTHEN); }
    | expr_simple OROR expr_simple
        { /* 79 */ expr_action_logical(&$$, &$1, &$2, &$3, model_builtins.FunctionOr, CTR_ORELSE); }
    | expr_simple '?' expression_ou_rien ':' expr_simple    { /* 80 */ expr_action_ternary(&$$, &$1, &$2, &$3, &$5); }
    | expr_simple '=' expr_simple
        { /* 81 */ expr_action_binary(&$$, &$1, &$2, &$3, static_cast<Function*>($2.node)); }
    | expr_simple ASSIGNMENT expr_simple
        { /* 82 */ expr_action_binary(&$$, &$1, &$2, &$3, static_cast<Function*>($2.node)); }
    ;

expr_primaire
    : IDENTIFICATEUR                { /* 83 */ expr_action_name(&$$, 0); }
    | MIDENTIFICATEUR               { /* 84 */ expr_action_name(&$$, 1); }
    | CONSTANT                      { /* 85 */ expr_action_constant(&$$); }
    | string                        { /* 86 */ $$.text_base_len = 0; $$.macro_start = 0; }
    | '(' expr_paren placeholder    { /* 87 */ expr_action_paren(&$$, &$2); }
    | '(' error recover_paren
        { /* 88 */ RECOVERED($$); expr_action_paren_error(&$$, &$1); }
    | '(' instr_bloc ')'            { /* 89 */ expr_action_statement(&$$, &$2, &$3); }
    | expr_primaire '(' list_expr ')'       { /* 90 */ expr_action_call(&$$, &$1, &$3, &$2, &$4); }
    | expr_primaire '[' expr ']'    { /* 91 */ expr_action_index(&$$, &$1, &$2, &$3, &$4); }
    | expr_primaire '.' identificateur
        { /* 92 */ expr_action_select(&$$, &$1, &$2, &$3, model_builtins.FunctionSelect, "."); }
    | expr_primaire CONSTANT        /* 93: the constant is dropped */
    | expr_primaire '.' CONSTANT    /* 94 */
    | expr_primaire ACCES_CHAMP identificateur
        { /* 95 */ expr_action_select(&$$, &$1, &$2, &$3, model_builtins.FunctionPointerSelect, "->"); }
    | expr_primaire PLUSPLUS        { /* 96 */ expr_action_postfix(&$$, &$1, &$2, model_builtins.FunctionPostInc); }
    | expr_primaire MINUSMINUS      { /* 97 */ expr_action_postfix(&$$, &$1, &$2, model_builtins.FunctionPostDec); }
    | ASM_MCC68K '(' nom_de_type ',' list_expr ')'  { /* 98 */ expr_decide_pair(&$3, &$5); expr_action_asm(&$$); }
    | ASM_MCC68K '(' list_expr ')'  { /* 99 */ expr_decide(&$3); expr_action_asm(&$$); }
    ;

string
    : STRING                        { /* 100 */ expr_action_string(&$$); }
    | string STRING                 { /* 101 */ expr_action_concat(&$$, &$1, &$2); }
    ;

/* Declarations and specifiers (102-149): one model type per specifier
   list; storage keywords go to the declaration state. */
declarations_ou_rien
    : %empty                        { /* 102 */ EMPTY($$); }
    | declarations                  /* 103 */
    ;

declarations
    : declaration                   /* 104 */
    | instr_erreur                  /* 105 */
    | declarations declaration      /* 106 */
    | declaration instr_erreur      /* 107 */
    ;

fin_specificateurs
    : %empty
        { /* 108 */ EMPTY($$); decl_state_end_specifiers(nullptr); }
    ;

/* The same after a type: $0 is always the specifiers' value, whose type the
   declarators of a plain name need to know when it is a function typedef. */
fin_specificateurs_type
    : %empty
        { EMPTY($$); decl_state_end_specifiers(static_cast<Type*>($0.node)); }
    ;

declaration
    : specificateurs_de_declaration_type fin_specificateurs_type declarations_initialisation ';'
        { /* 109 */ decl_spec_declaration(&$1, &$3); }
    | declaration_avec_modificateur fin_specificateurs declarations_initialisation_nt ';'
        { /* 110 */ decl_spec_modifier_declaration(&$1, &$3); }
    | specificateurs_de_declaration_type ';'
        { /* 111 */ decl_spec_specifiers_only(); }
    | declaration_avec_modificateur ';'
        { /* 112 */ decl_spec_modifiers_only(); }
    | POINT_POINT_POINT
        { /* 113 */ decl_spec_ellipsis_declaration(); }
    ;

specificateurs_de_declaration_type
    : specificateur_de_type specificateurs_de_declaration_reserve
        { /* 114 */ expr_decide_pair(&$1, &$2); decl_spec_finish(&$$, &$1, &$2); }
    | declaration_avec_modificateur specificateur_de_type specificateurs_de_declaration_reserve
        { /* 115 */ expr_decide_pair(&$2, &$3); expr_decide(&$1); decl_spec_finish_qualified(&$$, &$1, &$2, &$3); }
    ;

specificateurs_de_declaration_reserve
    : %empty                        { /* 116 */ EMPTY($$); }
    | specificateurs_de_declaration_reserve reserve_spec_de_type
        { /* 117 */ expr_decide_pair(&$1, &$2); decl_spec_merge(&$$, &$1, &$2); }
    | specificateurs_de_declaration_reserve reserve_qual_de_type
        { /* 118 */ expr_decide_pair(&$1, &$2); decl_spec_merge_qualifiers(&$$, &$1, &$2); }
    | specificateurs_de_declaration_reserve SPECIFICATEUR_DE_STORAGE
        { /* 119 */ decl_state_record_storage($2.spec_bits); }
    ;

declaration_avec_modificateur
    : kw_qualificateur_de_type      /* 120 */
    | SPECIFICATEUR_DE_STORAGE
        { /* 121 */ decl_state_record_storage($1.spec_bits); $$.node = nullptr; }
    | BASED '(' expr ')'            { /* 122 */ expr_decide(&$3); $$.node = nullptr; }
    | BASED '(' nom_de_type ')'     { /* 123 */ expr_decide(&$3); $$.node = nullptr; }
    | declaration_avec_modificateur kw_qualificateur_de_type
        { /* 124 */ expr_decide_pair(&$1, &$2); decl_spec_link_qualifiers(&$$, &$1, &$2); }
    | declaration_avec_modificateur SPECIFICATEUR_DE_STORAGE
        { /* 125 */ expr_decide_pair(&$1, &$2); decl_state_record_storage($2.spec_bits); }
    | declaration_avec_modificateur BASED '(' expr ')'             { /* 126 */ expr_decide(&$4); expr_decide_pair(&$1, &$2); }
    | declaration_avec_modificateur BASED '(' nom_de_type ')'      { /* 127 */ expr_decide(&$4); expr_decide_pair(&$1, &$2); }
    ;

specificateurs_de_type_type
    : specificateur_de_type spec_qual_de_type_reserve
        { /* 128 */ expr_decide_pair(&$1, &$2); decl_spec_finish(&$$, &$1, &$2); }
    | qualificateur_de_type_non_vide specificateur_de_type spec_qual_de_type_reserve
        { /* 129 */ expr_decide_pair(&$2, &$3); expr_decide(&$1); decl_spec_finish_qualified(&$$, &$1, &$2, &$3); }
    ;

spec_qual_de_type_reserve
    : %empty                        { /* 130 */ EMPTY($$); }
    | spec_qual_de_type_reserve reserve_spec_de_type
        { /* 131 */ expr_decide_pair(&$1, &$2); decl_spec_merge(&$$, &$1, &$2); }
    | spec_qual_de_type_reserve reserve_qual_de_type
        { /* 132 */ expr_decide_pair(&$1, &$2); decl_spec_merge_qualifiers(&$$, &$1, &$2); }
    ;

kw_qualificateur_de_type
    : QUALIFICATEUR_DE_TYPE         { /* 133 */ $$.node = nullptr; }
    | kwRESTRICT                    { /* 134 */ $$.node = QualifierRestrict_new(); }
    | kwCONST                       { /* 135 */ $$.node = QualifierConst_new(); }
    | VOLATILE                      { /* 136 */ $$.node = QualifierVolatile_new(); }
    | INTERRUPT                     { /* 137 */ $$.node = nullptr; }
    | INTERRUPT '[' expr ']'        { /* 138 */ expr_decide_pair(&$1, &$3); $$.node = nullptr; }
    ;

kw_specificateur_de_type
    : SPECIFICATEUR_DE_TYPE         { /* 139 */ $$.node = nullptr; }
    ;

specificateur_de_type
    : kw_specificateur_de_type      /* 140 */
    | specificateur_de_structure attribut_ou_rien
        { /* 141 */ $$.spec_bits = 0; }
    | NOM_DE_TYPE
        { /* 142 */ decl_spec_typedef_name(&$$, &$1); }
    | TYPEOF '(' expr ')'
        { /* 143 */ expr_decide(&$3); expr_typeof_operand(&$1, &$3, &$4, &yylval); decl_spec_typeof_expression(&$$, &$1, &$3); }
    | TYPEOF '(' nom_de_type ')'
        { /* 144 */ expr_decide(&$3); expr_typeof_type_operand(&$1, &$3, &$4, &yylval); decl_spec_typeof_type(&$$, &$1, &$2, &$3); }
    ;

reserve_spec_de_type
    : kw_specificateur_de_type      /* 145 */
    | specificateur_de_structure attribut_ou_rien
        { /* 146 */ $$.spec_bits = 0; }
    ;

reserve_qual_de_type
    : kw_qualificateur_de_type      { /* 147 */ $$.spec_bits = 0; }
    | BASED '(' expr ')'            { /* 148 */ expr_decide(&$3); $$.spec_bits = 0; $$.node = nullptr; }
    | BASED '(' nom_de_type ')'     { /* 149 */ expr_decide(&$3); $$.spec_bits = 0; $$.node = nullptr; }
    ;

/* Init-declarators, attributes, initializers (150-188). Each init-declarator
   is declared as soon as it is complete; asm labels and attributes leave
   nothing in the model. */
declarations_initialisation
    : initialisation_declaration    /* 150 */
    | declarations_initialisation ',' initialisation_declaration
        { /* 151 */ $$.node = stmt_list_join(static_cast<Instruction*>($1.node), static_cast<Instruction*>($3.node)); }
    ;

declarations_initialisation_nt
    : initialisation_declaration_nt /* 152 */
    | declarations_initialisation_nt ',' initialisation_declaration
        { /* 153 */ $$.node = stmt_list_join(static_cast<Instruction*>($1.node), static_cast<Instruction*>($3.node)); }
    ;

asm_ou_rien
    : %empty                        { /* 154 */ EMPTY($$); }
    | ASM '(' string ')'            /* 155 */
    ;

/* The declarators' parameter-name lists end here: only a function
   definition's declarator opens a scope with them. A declarator with an
   initializer is declared at its '=', so that the initializer sees it. */
initialisation_declaration
    : declarateur asm_ou_rien attribut_ou_rien '=' { /* 156 */ EMPTY($$); init_decl_initializer_begin(&$$, &$1, &$4); } initializer
        { /* 157 */ init_decl_initializer_end(&$$, &$1, &$5, &$6); }
    | declarateur asm_ou_rien attribut_ou_rien .initializer
        { /* 158 */ init_decl_declare(&$$, &$1, nullptr); }
    ;

.initializer
    : %empty                        { /* 159 */ EMPTY($$); }
    | initializer                   /* 160 */
    ;

initialisation_declaration_nt
    : declarateur_nt asm_ou_rien attribut_ou_rien '=' { /* 161 */ EMPTY($$); init_decl_initializer_begin(&$$, &$1, &$4); } initializer
        { /* 162 */ init_decl_initializer_end(&$$, &$1, &$5, &$6); }
    | declarateur_nt asm_ou_rien attribut_ou_rien
        { /* 163 */ init_decl_declare(&$$, &$1, &$1); }
    ;

attribut_ou_rien
    : %empty                        { /* 164 */ EMPTY($$); }
    | ATTRIBUTE '(' '(' list_attributs ')' ')'     /* 165 */
    | '#' ATTRIBUTE '[' list_attributs ']'         /* 166 */
    ;

list_attributs
    : attribut                      /* 167 */
    | list_attributs ',' attribut   /* 168 */
    ;

attribut
    : lex_identificateur            /* 169 */
    | kwCONST                       /* 170 */
    | lex_identificateur '(' liste_param_attributs ')'     /* 171 */
    ;

liste_param_attributs
    : CONSTANT                      /* 172 */
    | lex_identificateur            /* 173 */
    | liste_param_attributs ',' CONSTANT           /* 174 */
    | liste_param_attributs ',' lex_identificateur /* 175 */
    ;

initializer
    : expr_simple                   /* 176 */
    | '{' '}'                       { /* 177 */ expr_init_braces(&$$, nullptr); }
    | '{' initializer.. '}'         { /* 178 */ expr_init_braces(&$$, &$2); }
    | '{' initializer.. ',' '}'     { /* 179 */ expr_init_braces(&$$, &$2); }
    ;

initializer..
    : designation_initializer       /* 181 */
    | initializer.. ',' designation_initializer    { /* 182 */ expr_action_join(&$$, &$1, &$3); }
    ;

designation_initializer
    : initializer                   /* 183 */
    | designator.. '=' initializer  { /* 184 */ expr_init_designated(&$$, &$2, &$3); }
    ;

designator..
    : designator                    /* 185 */
    | designator.. designator       { /* 186 */ expr_init_chain(&$$, &$1, &$2); }
    ;

designator
    : '[' expr ']'                  { /* 187 */ expr_init_index_designator(&$$, &$2); }
    | '.' identificateur            { /* 188 */ expr_init_member_designator(&$$, &$2); }
    ;

/* Declarators (189-226) carry the holder of the declared name, the name and
   the parameter names of the first function declarator applied to it up to
   the declaration. Both typedef flags are saved and cleared around every
   parameter list, so parameter names never enter the scope of the
   declaration that holds them. Error alternatives drop what they skipped. */
declarateur
    : declarateur_apres_type        /* 189 */
    | declarateur_nt                /* 190 */
    ;

declarateur_apres_type
    : '(' declarateur_apres_type ')'
        { /* 191 */ expr_decide(&$2); $$ = $2; }
    | '(' qualificateur_de_type_non_vide declarateur_apres_type ')'
        { /* 192 */ expr_decide_pair(&$2, &$3); $$ = $3; decl_declarator_qualified(&$$, &$2, &$3); }
    | declarateur_apres_type '(' { /* 193 */ EMPTY($$); decl_state_save_for_parameters(&$$, &$2); } list_parametre_ou_identificateurs
        { /* 194 */ expr_decide_pair(&$1, &$4); decl_declarator_function(&$$, &$1, &$2, &$3, &$4); }
    | declarateur_apres_type '[' expr ']'
        { /* 195 */ expr_decide_pair(&$1, &$3); decl_declarator_array(&$$, &$1, &$2, &$3, &yylval); }
    | declarateur_apres_type '[' ']'
        { /* 196 */ decl_declarator_array_decided(&$$, &$1, &$2, nullptr, &yylval); }
    | '*' qualificateurs_de_type declarateur_apres_type
        { /* 197 */ expr_decide_pair(&$2, &$3); $$ = $3; decl_declarator_pointer(&$$, &$1, &$2, &$3); }
    | NOM_DE_TYPE
        { /* 198 */ decl_declarator_typedef_name(&$$, &$1); }
    ;

declarateur_parametre
    : declarateur_parametre '(' { /* 204 */ EMPTY($$); decl_state_save_for_parameters(&$$, &$2); } list_parametre_ou_identificateurs
        { /* 205 */ expr_decide_pair(&$1, &$4); decl_declarator_parameter_function(&$$, &$1, &$2, &$3, &$4); }
    | declarateur_parametre '[' expr ']'
        { /* 206 */ expr_decide_pair(&$1, &$3); decl_declarator_array(&$$, &$1, &$2, &$3, &yylval); }
    | declarateur_parametre '[' ']'
        { /* 207 */ decl_declarator_array_decided(&$$, &$1, &$2, nullptr, &yylval); }
    | declarateur_parametre '[' qualificateurs_tableau taille_tableau
        { expr_decide_pair(&$1, &$4); decl_declarator_qualified_array(&$$, &$1, &$2, &$3, &$4); }
    | declarateur_parametre '[' etoile_tableau ']'
        { expr_decide(&$1); decl_declarator_array(&$$, &$1, &$2, nullptr, &yylval); }
    | '*' qualificateurs_de_type declarateur_parametre
        { /* 208 */ expr_decide_pair(&$2, &$3); $$ = $3; decl_declarator_pointer(&$$, &$1, &$2, &$3); }
    /* A parenthesised pointer declarator of a typedef name, as in int (*T)(void):
       a parameter's name hides the typedef name. (Without the '*' the name in
       parentheses is the typedef's, an abstract function declarator.) */
    | '(' '*' qualificateurs_de_type declarateur_parametre ')'
        { expr_decide_pair(&$3, &$4); $$ = $4; decl_declarator_pointer(&$$, &$2, &$3, &$4); }
    | NOM_DE_TYPE
        { /* 209 */ decl_declarator_typedef_name(&$$, &$1); }
    ;

declarateur_nt
    : declarateur_nt '(' { /* 214 */ EMPTY($$); decl_declarator_parameters_open(&$$, &$2, &$1); } list_parametre_ou_identificateurs
        { /* 215 */ expr_decide_pair(&$1, &$4); decl_declarator_function(&$$, &$1, &$2, &$3, &$4); }
    | '(' qualificateur_de_type_non_vide declarateur_nt ')'
        { /* 216 */ expr_decide_pair(&$2, &$3); $$ = $3; }
    | '(' declarateur_nt ')'
        { /* 217 */ expr_decide(&$2); $$ = $2; }
    | '*' qualificateurs_de_type declarateur_nt
        { /* 218 */ expr_decide_pair(&$2, &$3); $$ = $3; decl_declarator_pointer(&$$, &$1, &$2, &$3); }
    | declarateur_nt '[' expr ']'
        { /* 219 */ expr_decide_pair(&$1, &$3); decl_declarator_array(&$$, &$1, &$2, &$3, &yylval); }
    | declarateur_nt '[' ']'
        { /* 220 */ decl_declarator_array_decided(&$$, &$1, &$2, nullptr, &yylval); }
    | declarateur_nt '[' qualificateurs_tableau taille_tableau
        { expr_decide_pair(&$1, &$4); decl_declarator_qualified_array(&$$, &$1, &$2, &$3, &$4); }
    | declarateur_nt '[' etoile_tableau ']'
        { expr_decide(&$1); decl_declarator_array(&$$, &$1, &$2, nullptr, &yylval); }
    | lex_identificateur
        { /* 221 */ decl_declarator_name(&$$, &$1); }
    ;

/* Struct, union and enum specifiers (227-257). Member declarators neither
   declare typedef names nor hide them: the typedef marker and the hiding
   flag are saved and cleared for the body, whose mid-rule value also holds
   the type and so its member scope. */
specificateur_de_structure
    : STRUCT identificateur '{' { /* 227 */ EMPTY($$); struct_body_open(&$$, KIND_TypeStruct, $2.name, &$2, yychar != YYEMPTY); } list_declaration_champ '}'
        { /* 228 */ struct_body_close(&$$, &$4); }
    | STRUCT '{' { /* 229 */ EMPTY($$); struct_body_open(&$$, KIND_TypeStruct, nullptr, &$2, yychar != YYEMPTY); } list_declaration_champ '}'
        { /* 230 */ struct_body_close(&$$, &$3); }
    | STRUCT identificateur
        { /* 231 */ struct_reference(&$$, KIND_TypeStruct, &$2); }
    | UNION identificateur '{' { /* 232 */ EMPTY($$); struct_body_open(&$$, KIND_TypeUnion, $2.name, &$2, yychar != YYEMPTY); } list_declaration_champ '}'
        { /* 233 */ struct_body_close(&$$, &$4); }
    | UNION '{' { /* 234 */ EMPTY($$); struct_body_open(&$$, KIND_TypeUnion, nullptr, &$2, yychar != YYEMPTY); } list_declaration_champ '}'
        { /* 235 */ struct_body_close(&$$, &$3); }
    | UNION identificateur
        { /* 236 */ struct_reference(&$$, KIND_TypeUnion, &$2); }
    | ENUM identificateur '{' list_enum maybecomma_warn '}'
        { /* 237 */ $$.node = enum_type_new($2.name, static_cast<EnumValue*>($4.node), $2.file, $2.line); }
    | ENUM '{' list_enum maybecomma_warn '}'
        { /* 238 */ $$.node = enum_type_new(nullptr, static_cast<EnumValue*>($3.node), $1.file, $1.line); }
    | ENUM identificateur
        { /* 239 */ $$.node = tag_type_reference(KIND_TypeEnum, $2.name, $2.file, $2.line); }
    ;

maybecomma
    : %empty                        { /* 240 */ EMPTY($$); }
    | ','                           /* 241 */
    ;

maybecomma_warn
    : %empty                        { /* 242 */ EMPTY($$); }
    | ','                           /* 243 */
    ;

list_declaration_champ
    : list_declaration_champ2       /* 244 */
    | list_declaration_champ2 declaration_champ    /* 245 */
    ;

list_declaration_champ2
    : %empty                        { /* 246 */ EMPTY($$); }
    | list_declaration_champ2 declaration_champ ';'        /* 247 */
    | list_declaration_champ2 ';'   /* 248 */
    ;

declaration_champ
    : specificateurs_de_type_type fin_specificateurs champs
        { /* 249 */ member_list_apply_type(static_cast<Type*>($1.node), static_cast<TypeField*>($3.node), nullptr); }
    | qualificateur_de_type_non_vide fin_specificateurs champs
        { /* 250 */ member_list_apply_type(nullptr, static_cast<TypeField*>($3.node), static_cast<Qualifier*>($1.node)); }
    | error recover_member
        { /* 251 */ RECOVERED($$); }
    ;

champs
    : %empty                        { /* 252 */ EMPTY($$); }
    | declarateur_de_champ          /* 253 */
    | champs ',' declarateur_de_champ
        { /* 254 */ $$.node = member_list_link(static_cast<TypeField*>($1.node), static_cast<TypeField*>($3.node)); }
    ;

declarateur_de_champ
    : declarateur attribut_ou_rien
        { /* 255 */ $$.node = member_declarator_new(static_cast<Variable*>($1.node), nullptr); namelist_free($1.names); $$.names = nullptr; }
    | declarateur ':' expr_simple attribut_ou_rien
        { /* 256 */ $$.node = member_declarator_new(static_cast<Variable*>($1.node), static_cast<Expression*>($3.node)); namelist_free($1.names); $$.names = nullptr; }
    | ':' expr_simple
        { /* 257 */ $$.node = member_declarator_new(nullptr, static_cast<Expression*>($2.node)); }
    ;

/* Enumerators (258-261): each one's symbol is declared before the next is
   read. Type names (262-285): the specifier type put into an abstract
   declarator, whose holder is released. */
list_enum
    : enumerateur                   /* 258 */
    | list_enum ',' enumerateur
        { /* 259 */ $$.node = enumerator_list_link(static_cast<EnumValue*>($1.node), static_cast<EnumValue*>($3.node)); }
    ;

enumerateur
    : identificateur
        { /* 260 */ $$.node = enumerator_new($1.name, nullptr, $1.file, $1.line); $$.name = nullptr; }
    | identificateur '=' expr_simple
        { /* 261 */ expr_unprobe_calls(&$3, &yylval); $$.node = enumerator_new($1.name, static_cast<Expression*>($3.node), $1.file, $1.line); $$.name = nullptr; }
    ;

nom_de_type
    : specificateurs_de_type_type declarateur_absolu
        { /* 262 */ expr_decide_pair(&$1, &$2); decl_type_name(&$$, &$1, &$2); }
    | qualificateur_de_type_non_vide declarateur_absolu
        { /* 263 */ expr_decide_pair(&$1, &$2); decl_type_name_qualified(&$$, &$1, &$2); }
    ;

declarateur_absolu
    : %empty                        { /* 264 */ EMPTY($$); empty_abstract_declarator = 1; }
    | declarateur_absolu1           { /* 265 */ empty_abstract_declarator = 0; }
    ;

qualificateur_de_type_non_vide
    : kw_qualificateur_de_type      /* 266 */
    | qualificateur_de_type_non_vide kw_qualificateur_de_type
        { /* 267 */ expr_decide_pair(&$1, &$2); decl_spec_link_qualifiers(&$$, &$1, &$2); }
    | BASED '(' expr ')'            { /* 268 */ expr_decide(&$3); $$.node = nullptr; }
    | BASED '(' nom_de_type ')'     { /* 269 */ expr_decide(&$3); $$.node = nullptr; }
    ;

qualificateurs_de_type
    : %empty                        { /* 270 */ EMPTY($$); }
    | qualificateurs_de_type kw_qualificateur_de_type
        { /* 271 */ expr_decide_pair(&$1, &$2); decl_spec_link_qualifiers(&$$, &$1, &$2); }
    | BASED '(' expr ')'            { /* 272 */ expr_decide(&$3); $$.node = nullptr; }
    | BASED '(' nom_de_type ')'     { /* 273 */ expr_decide(&$3); $$.node = nullptr; }
    ;

declarateur_absolu1
    : '(' declarateur_absolu1 ')'   { /* 274 */ expr_decide(&$2); $$.node = $2.node; }
    | '(' qualificateur_de_type_non_vide declarateur_absolu1 ')'
        { /* 275 */ expr_decide_pair(&$2, &$3); $$.node = $3.node; }
    | '*' qualificateurs_de_type declarateur_absolu1
        { /* 276 */ expr_decide_pair(&$2, &$3); decl_declarator_pointer(&$$, &$1, &$2, &$3); }
    | '*' qualificateurs_de_type
        { /* 277 */ expr_decide(&$2); decl_declarator_pointer(&$$, &$1, &$2, nullptr); }
    | declarateur_absolu1 '(' { /* 278 */ EMPTY($$); decl_state_save_for_parameters(&$$, nullptr); } list_parametre
        { /* 279 */ expr_decide_pair(&$1, &$4); decl_type_name_function(&$$, &$1, &$2, &$3, &$4); }
    | declarateur_absolu1 '[' expr ']'
        { /* 280 */ expr_decide_pair(&$1, &$3); decl_declarator_array(&$$, &$1, &$2, &$3, &yylval); }
    | declarateur_absolu1 '[' ']'
        { /* 281 */ decl_declarator_array_decided(&$$, &$1, &$2, nullptr, &yylval); }
    | '(' { /* 282 */ EMPTY($$); decl_state_save_for_parameters(&$$, &$1); } list_parametre
        { /* 283 */ decl_type_name_function(&$$, nullptr, &$1, &$2, &$3); }
    | '[' expr ']'
        { /* 284 */ decl_declarator_array_decided(&$$, nullptr, &$1, &$2, &yylval); }
    | '[' ']'
        { /* 285 */ decl_declarator_array(&$$, nullptr, &$1, nullptr, &yylval); }
    | declarateur_absolu1 '[' qualificateurs_tableau taille_tableau
        { expr_decide_pair(&$1, &$4); decl_declarator_qualified_array(&$$, &$1, &$2, &$3, &$4); }
    | declarateur_absolu1 '[' etoile_tableau ']'
        { expr_decide(&$1); decl_declarator_array(&$$, &$1, &$2, nullptr, &yylval); }
    | '[' qualificateurs_tableau taille_tableau
        { decl_declarator_qualified_array(&$$, nullptr, &$1, &$2, &$3); }
    | '[' etoile_tableau ']'
        { decl_declarator_array(&$$, nullptr, &$1, nullptr, &yylval); }
    ;

/* The brackets of C99's parameter arrays: qualifiers and static before the
   size, and [*]. The qualifiers go to the array type; static and the star
   leave nothing. Dialects without C99's declarators reject them as the
   syntax errors they are there. */
qualificateurs_tableau
    : qualificateur_tableau
    | qualificateurs_tableau qualificateur_tableau
        { decl_spec_link_qualifiers(&$$, &$1, &$2); }
    ;

qualificateur_tableau
    : kw_qualificateur_de_type
        { if (!decl_array_bracket_qualifier(&$$)) SYNTAX_ERROR(); }
    | SPECIFICATEUR_DE_STORAGE
        { if (!decl_array_bracket_static(&$$)) SYNTAX_ERROR(); }
    ;

taille_tableau
    : expr ']'
    | ']'                           { EMPTY($$); }
    | etoile_tableau ']'            { EMPTY($$); }
    ;

etoile_tableau
    : '*'
        { if (!decl_array_bracket_star()) SYNTAX_ERROR(); }
    ;

/* Statements and blocks (286-360). Every block opens a typedef-name scope
   and closes it at its end. */
instructions
    : instruction                   /* 286 */
    | instructions { /* 287 */ EMPTY($$); stmt_list_mark(&$$); } instruction_ou_declaration
        { /* 288 */ stmt_list_append(&$$, &$1, &$2, &$3); }
    | instructions instr_erreur
        { /* 289 */ stmt_list_error(&$$); }
    ;

instruction_ou_declaration
    : instruction                   /* 290 */
    | declaration
        { /* 291 */ stmt_no_statement(&$$); }
    ;

instructions_ou_rien
    : %empty                        { /* 292 */ EMPTY($$); stmt_no_statement(&$$); }
    | instructions                  /* 293 */
    ;

instruction_ou_rien
    : %empty                        { /* 294 */ EMPTY($$); stmt_no_statement(&$$); }
    | instruction                   /* 295 */
    ;

instr_erreur
    : error recover_statement
        { /* 296 */ RECOVERED($$); decl_state_reset(); stmt_recovered(&$$, nullptr); }
    ;

pushlevel
    : %empty
        { /* 297 */ EMPTY($$); typedef_scope_push(); }
    ;

instr_bloc_ou_erreur
    : instr_bloc                    /* 298 */
    | error start_recovery instr_bloc
        { /* 299 */ RECOVERED($$); decl_state_reset(); stmt_recovered(&$$, $3.node); }
    ;

instr_bloc
    : open_bracket '}'
        { /* 300 */ typedef_scope_pop(); stmt_block_close_empty(&$$, &$1, &$2); }
    | open_bracket declarations instructions_ou_rien '}'
        { /* 301 */ typedef_scope_pop(); stmt_block_close(&$$, &$1, &$3, &$4); }
    | open_bracket error recover_statement '}'
        { /* 302 */ RECOVERED($$); decl_state_reset(); typedef_scope_pop(); stmt_block_close_recovered(&$$, &$1, &$4); }
    | open_bracket instructions '}'
        { /* 303 */ typedef_scope_pop(); stmt_block_close(&$$, &$1, &$2, &$3); }
    ;

open_bracket
    : '{' { /* 304 */ EMPTY($$); stmt_block_open(&$$, &$1, yychar != YYEMPTY); } pushlevel
        { /* 305 */ $$.node = $2.node; }
    ;

expr_paren
    : expr ')'
        { /* 306 */ stmt_condition_close(&$$, &$2); }
    ;

/* A statement's parenthesised condition: its '(' stands two below the error
   token, past the mid-rule value after it. */
condition_paren
    : expr_paren
    | error recover_head
        { /* 307 */ RECOVERED($$); }
    ;

expr_semicolon
    : expr ';'
        { /* 308 */ $$.from_file_text = $2.from_file_text; }
    | error recover_statement
        { /* 309 */ RECOVERED($$); }
    ;

if_sans_else
    : IF '(' { /* 310 */ EMPTY($$); stmt_if_begin(&$$); }
      condition_paren placeholder { /* 311 */ EMPTY($$); stmt_if_condition(&$$, &$1, &$3, &$4); }
      instruction
        { /* 312 */ stmt_if_then(&$$, &$1, &$4, &$6, &$7); }
    ;

instruction
    : instr_bloc                    /* 313 */
    | expr_semicolon placeholder
        { /* 314 */ stmt_expression(&$$, &$1); }
    | if_sans_else ELSE { /* 315 */ EMPTY($$); stmt_else_begin(&$$, &$1, &$2); } instruction
        { /* 316 */ stmt_if_else_end(&$$, &$1, &$3, &$4); }
    | if_sans_else
        { /* 317 */ stmt_if_end(&$$); }
    | WHILE { /* 318 */ EMPTY($$); stmt_while_begin(&$$); }
      '(' { /* 319 */ EMPTY($$); stmt_condition_begin(&$$); }
      condition_paren placeholder { /* 320 */ EMPTY($$); stmt_while_condition(&$$, &$1, &$4, &$5); }
      instruction
        { /* 321 */ stmt_while_end(&$$, &$1, &$2, &$5, &$7, &$8); }
    | DO { /* 322 */ EMPTY($$); stmt_do_begin(&$$, &$1); }
      instruction { /* 323 */ EMPTY($$); }
      WHILE '(' { /* 324 */ EMPTY($$); stmt_do_condition_begin(&$$, &$5); }
      condition_paren placeholder { /* 325 */ EMPTY($$); stmt_do_condition(&$$, &$5, &$7, &$8); }
      ';'
        { /* 326 */ stmt_do_end(&$$, &$1, &$2, &$3, &$8, &$10, &$11); }
    | FOR { /* 327 */ EMPTY($$); stmt_for_begin(&$$, &$1); }
      '(' for_clause placeholder { /* 328 */ EMPTY($$); stmt_for_clause_end(&$$, &$4); }
      expression_ou_rien ';' { /* 329 */ EMPTY($$); stmt_for_condition(&$$, &$2, &$6, &$7); }
      expression_ou_rien ')' { /* 330 */ EMPTY($$); stmt_for_body_begin(&$$, &$1, &$10); }
      instruction
        { /* 331 */ stmt_for_end(&$$, &$1, &$2, &$4, &$7, &$9, &$10, &$12, &$13); }
    | SWITCH '(' { /* 332 */ EMPTY($$); stmt_switch_begin(&$$); }
      condition_paren placeholder { /* 333 */ EMPTY($$); stmt_switch_body_begin(&$$, &$1, &$3, &$4); }
      instruction
        { /* 334 */ stmt_switch_end(&$$, &$1, &$4, &$6, &$7); }
    | CASE { /* 335 */ EMPTY($$); stmt_case_begin(&$$); }
      expr ':' { /* 336 */ EMPTY($$); stmt_case_label_read(&$$, &$2, &$3); }
      instruction
        { /* 337 */ stmt_switch_label_end(&$$, &$1, &$3, &$5, &$6); }
    | DEFAULT { /* 338 */ EMPTY($$); stmt_default_label_read(&$$); }
      ':' { /* 339 */ EMPTY($$); stmt_label_colon(); }
      instruction
        { /* 340 */ stmt_switch_label_end(&$$, &$1, nullptr, &$2, &$5); }
    | BREAK ';'
        { /* 341 */ stmt_break(&$$, &$1, &$2); }
    | CONTINUE ';'
        { /* 342 */ stmt_continue(&$$, &$1, &$2); }
    | RETURN ';'
        { /* 343 */ stmt_return(&$$, &$1, nullptr, &$2); }
    | RETURN expr ';'
        { /* 344 */ stmt_return(&$$, &$1, &$2, &$3); }
    | TRY { /* 345 */ EMPTY($$); stmt_seen(); } instruction
        { /* 346 */ stmt_guarded(&$$, &$3); }
    | FINALLY { /* 347 */ EMPTY($$); stmt_seen(); } instruction
        { /* 348 */ stmt_guarded(&$$, &$3); }
    | LEAVE ';'
        { /* 349 */ stmt_leave(&$$, &$2); }
    | EXCEPT '(' { /* 350 */ EMPTY($$); stmt_except_begin(&$$); }
      condition_paren placeholder { /* 351 */ EMPTY($$); stmt_except_filter(&$$, &$3, &$4); }
      instruction
        { /* 352 */ stmt_except_end(&$$, &$6, &$7); }
    | ASM qualificateur_de_type_ou_rien '(' string ')' ';'
        { /* 353 */ stmt_asm(&$$, &$1, {&$2, &$4}); }
    | ASM qualificateur_de_type_ou_rien '(' string ':' operandes_asm ')' ';'
        { /* 354 */ stmt_asm(&$$, &$1, {&$2, &$4, &$6}); }
    | ASM qualificateur_de_type_ou_rien '(' string ':' operandes_asm ':' operandes_asm ')' ';'
        { /* 355 */ stmt_asm(&$$, &$1, {&$2, &$4, &$6, &$8}); }
    | ASM qualificateur_de_type_ou_rien '(' string ':' operandes_asm ':' operandes_asm ':' clobbers_asm ')' ';'
        { /* 356 */ stmt_asm(&$$, &$1, {&$2, &$4, &$6, &$8, &$10}); }
    | GOTO identificateur ';'
        { /* 357 */ stmt_goto(&$$, &$1, &$2, &$3); }
    | identificateur ':' { /* 358 */ EMPTY($$); stmt_label_begin(&$$); } instruction_ou_rien
        { /* 359 */ stmt_label_end(&$$, &$1, &$4); }
    | ';'
        { /* 360 */ stmt_empty(&$$, &$1); }
    ;

/* Asm operands, for clauses, optional expressions (361-375). */
qualificateur_de_type_ou_rien
    : %empty                        { /* 361 */ EMPTY($$); }
    | kw_qualificateur_de_type      /* 362 */
    | BASED '(' expr ')'
        { /* 363 */ $$.node = nullptr; }
    | BASED '(' nom_de_type ')'
        { /* 364 */ $$.node = nullptr; }
    ;

for_clause
    : expression_ou_rien ';'        /* 365 */
    | definition_de_donnee
        { /* 366 */ EMPTY($$); }
    ;

expression_ou_rien
    : %empty                        { /* 367 */ EMPTY($$); stmt_optional_expression(&$$); }
    | expr
        { /* 368 */ stmt_optional_expression(&$$); }
    ;

operandes_asm
    : %empty                        { /* 369 */ EMPTY($$); }
    | operandes_asm_pas_vide        /* 370 */
    ;

operandes_asm_pas_vide
    : operande_asm                  /* 371 */
    | operandes_asm_pas_vide ',' operande_asm      /* 372 */
    ;

operande_asm
    : STRING '(' expr ')'
        { /* 373 */ expr_decide(&$3); }
    ;

clobbers_asm
    : string                        /* 374 */
    | clobbers_asm ',' string       /* 375 */
    ;

/* Parameter lists (376-395): the chain of parameter holders and the
   parameters' names, both newest first, and the parameter count. */
list_parametre
    : list_parametre_1              /* 376 */
    ;

list_parametre_ou_identificateurs
    : list_parametre_ou_identificateurs_1          /* 377 */
    ;

list_parametre_ou_identificateurs_1
    : list_parametre_2 ')'          /* 378 */
    | identificateurs ')'
        { /* 379 */ $$.names = namelist_empty(); }
    | error recover_head
        { /* 380 */ RECOVERED($$); param_list_empty(&$$); }
    ;

list_parametre_1
    : list_parametre_2 ')'          /* 381 */
    | error recover_head
        { /* 382 */ RECOVERED($$); param_list_empty(&$$); }
    ;

list_parametre_2
    : %empty
        { /* 383 */ EMPTY($$); param_list_empty(&$$); }
    | parametres                    /* 384 */
    | parametres ',' POINT_POINT_POINT
        { /* 385 */ param_list_ellipsis(&$$, &$1, &$3); }
    | POINT_POINT_POINT
        { /* 386 */ param_list_ellipsis_only(&$$, &$1); }
    ;

parametres
    : parametre
        { /* 387 */ param_list_first(&$$, &$1); }
    | parametres ',' parametre
        { /* 388 */ param_list_append(&$$, &$1, &$3); }
    ;

parametre
    : specificateurs_de_declaration_type declarateur_parametre
        { /* 389 */ $$.node = parameter_declarator_set_type(static_cast<Variable*>($2.node), static_cast<Type*>($1.node)); $$.name = $2.name; }
    | specificateurs_de_declaration_type declarateur_nt
        { /* 390 */ $$.node = parameter_declarator_set_type(static_cast<Variable*>($2.node), static_cast<Type*>($1.node)); $$.name = $2.name; namelist_free($2.names); }
    | specificateurs_de_declaration_type declarateur_absolu
        { /* 391 */ param_note_unnamed(); $$.node = parameter_declarator_set_type(static_cast<Variable*>($2.node), static_cast<Type*>($1.node)); $$.name = nullptr; }
    | declaration_avec_modificateur declarateur_nt
        { /* 392 */ $$.node = declarator_apply_qualifiers_deep(static_cast<Qualifier*>($1.node), static_cast<Variable*>($2.node)); $$.name = $2.name; namelist_free($2.names); }
    | declaration_avec_modificateur declarateur_absolu
        { /* 393 */ $$.node = declarator_apply_qualifiers_deep(static_cast<Qualifier*>($1.node), static_cast<Variable*>($2.node)); $$.name = nullptr; }
    ;

identificateurs
    : lex_identificateur
        { /* 394 */ param_identifier_first(&$$, &$1); }
    | identificateurs ',' lex_identificateur
        { /* 395 */ param_identifier_append(&$$, &$1, &$3); }
    ;

lex_identificateur
    : IDENTIFICATEUR                /* 396 */
    | MIDENTIFICATEUR               /* 397 */
    ;

/* The empty rule after an error token (479) starts the recovery; every one
   but start_recovery also skips what is left of the broken construct, in
   the state that follows the error token, before a lookahead decides
   between the alternatives that the error token may begin. A lookahead that
   fits none after the skip is a new error. */
start_recovery
    : %empty                        { /* 479 */ START_RECOVERY($$); }
    ;

recover_construct
    : %empty                        { START_RECOVERY($$); SKIP_BROKEN(PARSE_SKIP_CONSTRUCT); SKIPPED(); }
    ;

recover_statement
    : %empty                        { START_RECOVERY($$); SKIP_BROKEN(PARSE_SKIP_STATEMENT); SKIPPED(); }
    ;

recover_member
    : %empty                        { START_RECOVERY($$); SKIP_BROKEN(PARSE_SKIP_MEMBER); SKIPPED(); }
    ;

/* A parenthesised expression: its '(' stands just below the error token. */
recover_paren
    : %empty                        { START_RECOVERY($$); SKIP_PAREN(PARSE_PAREN_EXPRESSION, $-1); SKIPPED(); }
    ;

/* A condition or a parameter list, which a body may follow: its '(' stands
   two below the error token, past the mid-rule value after it. */
recover_head
    : %empty                        { START_RECOVERY($$); SKIP_PAREN(PARSE_PAREN_HEAD, $-2); SKIPPED(); }
    ;

placeholder
    : %empty                        { /* 480 */ EMPTY($$); }
    ;

%%
