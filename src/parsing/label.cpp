/*
 * Creates labels and goto statements and links labels to the instructions they mark. A named label
 * exists once per function scope: its first mention, be it a goto or the definition, creates it,
 * and later mentions find it there. Case and default labels have no name and are made anew each
 * time.
 */
#include "parsing/label.h"

#include "lexing/lex.h"
#include "model/model.h"
#include "parsing/scope.h"
#include "support/err.h"
#include "support/strpool.h"

namespace fen {

namespace {

void place(Origin* object, File* file, int32_t line) {
    Origin_set_place(object, file, static_cast<uint32_t>(line));
}

// Labels belong to the function, whatever block they stand in.
Scope* function_scope() {
    // Walks from the innermost scope outward, so the nearest enclosing function owns the label.
    for (StackNode* node = sema.scopes != nullptr ? sema.scopes->top : nullptr; node != nullptr; node = node->next) {
        auto* scope = static_cast<Scope*>(node->value);
        if (scope->kind == KIND_ScopeFunction) return scope;
    }
    return nullptr;
}

} // namespace

LabelIdent* label_of_name(const char* name, File* file, int32_t line) {
    Scope* scope = function_scope();
    if (scope != nullptr && scope_lookup(scope, symbol_match_label, strpool_intern(nullptr, name))) {
        SymbolLabel* symbol = sema.found_label;
        if (file != nullptr) {
            place(symbol, file, line);
            place(symbol->labelIdent, file, line);
        }
        return symbol->labelIdent;
    }
    // After the report the label is still made, in the global scope, so the callers, which use the
    // result unchecked, get one.
    if (scope == nullptr) {
        lex_report(SEV_SYNTAX, "Label outside function.\n");
        scope = model_builtins.scope_global;
    }
    SymbolLabel* symbol = SymbolLabel_new();
    LabelIdent* label = LabelIdent_new();
    if (file != nullptr) {
        place(symbol, file, line);
        place(label, file, line);
    }
    Symbol_set_name(symbol, name);
    LabelIdent_link_symbol(label, symbol);
    Scope_link_symbolDef(scope, symbol);
    Application_add_label(model_builtins.application, label);
    return label;
}

InstructionGoto* stmt_goto_new(const char* name, File* file, int32_t line) {
    InstructionGoto* statement = InstructionGoto_new();
    place(statement, file, line);
    InstructionGoto_set_target(statement, label_of_name(name, nullptr, 0));
    Application_add_instruction(model_builtins.application, statement);
    return statement;
}

// A label defined twice keeps its first statement but moves to the second.
Instruction* stmt_label(const char* name, Instruction* statement, File* file, int32_t line) {
    Label_link_instruction(label_of_name(name, file, line), statement);
    return statement;
}

// Hands back the statement it was given, so the labels of case 1: case 2: can be linked to the
// same statement one after the other.
Instruction* stmt_case_label(Expression* expression, Instruction* statement, File* file, int32_t line) {
    LabelCase* label = LabelCase_new();
    place(label, file, line);
    LabelCase_set_target(label, expression);
    Label_link_instruction(label, statement);
    Application_add_label(model_builtins.application, label);
    return statement;
}

Instruction* stmt_default_label(Instruction* statement, File* file, int32_t line) {
    LabelDefault* label = LabelDefault_new();
    place(label, file, line);
    Label_link_instruction(label, statement);
    Application_add_label(model_builtins.application, label);
    return statement;
}

} // namespace fen
