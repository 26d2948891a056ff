// Rule commands over a generated application of thousands of functions and
// statements: a rule set that walks every statement and expression with
// MapRole and reads attributes, the cost of one wrapped command and of the
// class questions RolesOf and AttributesOf, and the time per violation
// written, inside functions and outside every function (whose component
// search must not walk every function of the file). Prints its measures;
// never fails.
#include "model/model.h"
#include "model/tcl_constants.h"
#include "rules/rule_register.h"
#include "rules/violation_output.h"

#include <tcl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace fen;

// 4000 functions of 25 statements give 100000 statements, the divisor of the statement violation
// measure.
constexpr int Functions = 4000;
constexpr int StatementsPerFunction = 25;
// Far fewer than the statements, yet each of these violations is reported with all 4000 functions
// already in the same file, so a search over the functions would show in the time per violation.
constexpr int FileLevelInitializers = 500;

// f_i(void) { x = a + 1; ... } in one file: one expression statement per line.
void build_application() {
    // One file object is shared by every origin set below, so all lines count within the same
    // file.
    File* file = File_new();
    File_set_pathname(file, "generated.c");
    Application_add_file(model_builtins.application, file);
    uint32_t line = 1;
    for (int f = 0; f < Functions; ++f) {
        // Function, symbol and function scope are each linked to the global scope, then to one
        // another, so the function can be reached from its scope and from its symbol.
        Scope* global = model_builtins.scope_global;
        FunctionBuiltout* function = FunctionBuiltout_new();
        Scope_link_functionDef(global, function);
        SymbolFunction* symbol = SymbolFunction_new();
        Symbol_set_name(symbol, ("f_" + std::to_string(f)).c_str());
        Function_link_symbol(function, symbol);
        Scope_link_symbolDef(global, symbol);
        ScopeFunction* scope = ScopeFunction_new();
        // The scope takes the line of the function's head and the statements take the lines after
        // it: f_0 starts at 1 and its statements are on 2 to 26.
        Origin_set_line(scope, line);
        Origin_set_file(scope, file);
        Scope_link_subScope(global, scope);
        Function_link_scopeFunction(function, scope);
        InstructionBlock* body = InstructionBlock_new();
        ScopeBlock* block = ScopeBlock_new();
        Scope_link_subScope(scope, block);
        ScopeBlock_link_instructionBlock(block, body);
        ScopeFunction_set_body(scope, body);
        // Points at the reference the next statement goes into, first the body's own and then
        // next_sequence of the last statement. Appending thus keeps source order without walking
        // the chain.
        Ref<Instruction>* tail = &body->sequence;
        for (int s = 0; s < StatementsPerFunction; ++s) {
            ++line;
            InstructionExpression* statement = InstructionExpression_new();
            Origin_set_line(statement, line);
            Origin_set_file(statement, file);
            ExpressionConstant* one = ExpressionConstant_new();
            ExpressionConstant_set_value(one, "1");
            ExpressionConstant* two = ExpressionConstant_new();
            ExpressionConstant_set_value(two, "2");
            ExpressionComplex* sum = ExpressionComplex_new();
            ExpressionComplex_set_function(sum, model_builtins.FunctionAdd);
            ExpressionComplex_add_operand(sum, two);
            ExpressionComplex_add_operand(sum, one);
            // The constants and the sum carry the line of their statement, because readOne asks
            // every expression it meets for its line.
            for (Expression* e :
                 {static_cast<Expression*>(one), static_cast<Expression*>(two), static_cast<Expression*>(sum)}) {
                Origin_set_line(e, line);
                Origin_set_file(e, file);
            }
            InstructionExpression_set_expression(statement, sum);
            *tail = statement;
            tail = &statement->next_sequence;
            // Chaining a statement into its body is a separate link from this one, which puts it
            // in the application's instruction role that the walk and the first violation measure
            // map over.
            Application_add_instruction(model_builtins.application, statement);
        }
        line += 2;
    }
    // int v_i = 1; after the functions: their violations have no component.
    for (int v = 0; v < FileLevelInitializers; ++v) {
        InstructionDefinition* definition = InstructionDefinition_new();
        Origin_set_line(definition, line);
        Origin_set_file(definition, file);
        // The definition hangs directly on the global scope, with no function scope in between,
        // which is what puts its value outside every function.
        Scope_link_instructionDef(model_builtins.scope_global, definition);
        ExpressionConstant* value = ExpressionConstant_new();
        ExpressionConstant_set_value(value, "1");
        Origin_set_line(value, line);
        Origin_set_file(value, file);
        InstructionDefinition_set_initialization(definition, value);
        // Puts the value in the application's expression role, over which the last violation
        // measure maps.
        Application_add_expression(model_builtins.application, value);
        ++line;
    }
}

// Runs a script once and returns its wall time, leaving in commands the number of Tcl commands it
// ran. A script that fails is reported on stderr and its time is still returned, so the benchmark
// goes on.
double seconds_of(Tcl_Interp* interp, const char* script, long* commands) {
    Tcl_Eval(interp, "info cmdcount");
    // Read at once, since the next evaluation replaces the interpreter's result.
    long before = std::atol(Tcl_GetStringResult(interp));
    auto start = std::chrono::steady_clock::now();
    if (Tcl_Eval(interp, script) != TCL_OK) std::fprintf(stderr, "bench_rules: %s\n", Tcl_GetStringResult(interp));
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The count includes this query itself, hence the one taken off: 10 before and 16 after mean 5
    // commands run by the script.
    Tcl_Eval(interp, "info cmdcount");
    *commands = std::atol(Tcl_GetStringResult(interp)) - before - 1;
    return elapsed;
}

} // namespace

int main(int, char** argv) {
    Tcl_FindExecutable(argv[0]);
    Tcl_Interp* interp = Tcl_CreateInterp();
    // The commands must be registered before any script below uses them, and the model must be
    // built before h is fetched from it.
    rule_register_commands(interp);
    model_create();
    rule_init_tcl_constants();
    build_application();

    // The helpers nest: visit runs for a statement, readExpression for its expression and readOne
    // for what allExpression yields. The variable h keeps the global scope's handle, written $::h
    // in the measured bodies because loop evaluates them inside a procedure, where a plain $h
    // would be a local name.
    Tcl_Eval(interp, "proc visit {o} {Get $o line; MapRole $o expression readExpression; return 1}\n"
                     "proc readExpression {e} {MapRole $e allExpression readOne; return 1}\n"
                     "proc readOne {e} {Get $e line; Class $e; return 1}\n"
                     "proc loop {n script} {for {set i 0} {$i < $n} {incr i} $script}\n"
                     "set h [GetRole application scopeGlobal]");
    long commands = 0;
    double walk = seconds_of(interp, "MapRole application instruction visit", &commands);
    std::printf("walk of %d statements: %.3f s, %ld commands, %.2f M commands/s\n", Functions * StatementsPerFunction,
                walk, commands, commands / walk / 1e6);

    // So many calls that a cost of nanoseconds adds up to a time the clock can measure.
    constexpr int Calls = 2000000;
    long loop_commands = 0;
    auto best_of_rounds = [&](const char* body) {
        // The best of a few rounds: the machine may be busy with other work.
        std::string script = "loop " + std::to_string(Calls) + " {" + body + "}";
        double best = 1e9;
        for (int round = 0; round < 3; ++round)
            best = std::min(best, seconds_of(interp, script.c_str(), &loop_commands));
        return best;
    };
    // The baseline is the same loop around a plain set, so what is left after subtraction is the
    // cost beyond the loop and the reading of h.
    double empty = best_of_rounds("set x $::h");
    auto print_cost = [&](const char* what, const char* body) {
        // With 0.2 s for the baseline and 1.2 s for the body, 1.0 s over 2000000 calls prints 500
        // ns.
        std::printf("%s: %.0f ns\n", what, (best_of_rounds(body) - empty) / Calls * 1e9);
    };
    print_cost("one wrapped command (recovery point, handle conversion, result)", "Class $::h");
    print_cost("RolesOf an object", "RolesOf $::h");
    print_cost("AttributesOf an object", "AttributesOf $::h");

    // Writing to /dev/null keeps the disk out of the measure while each violation still goes
    // through the whole output code.
    violation_output = {std::fopen("/dev/null", "w"), nullptr, nullptr, false};
    double written =
        seconds_of(interp, "MapRole application instruction {apply {{s} {Violation $s R m; return 1}}}", &commands);
    std::printf("violations: %d written, %.2f us each\n", Functions * StatementsPerFunction,
                written / (Functions * StatementsPerFunction) * 1e6);
    // Same script over the expression role, so the two times per violation can be compared
    // directly.
    written =
        seconds_of(interp, "MapRole application expression {apply {{e} {Violation $e R m; return 1}}}", &commands);
    std::printf("violations outside every function: %d written, %.2f us each\n", FileLevelInitializers,
                written / FileLevelInitializers * 1e6);
    std::fclose(violation_output.table);
    // Cleared after the close so that no pointer to the closed stream stays in the shared output
    // state.
    violation_output = {nullptr, nullptr, nullptr, false};

    // The interpreter goes before the model, because its variable h still holds a handle to a
    // model object.
    Tcl_DeleteInterp(interp);
    model_destroy();
    rule_free_tcl_constants();
    return 0;
}
