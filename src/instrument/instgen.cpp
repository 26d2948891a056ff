/*
 * Writes the probes that count nodes, calls and decisions into the instrumented copy of a source
 * file. Node probes and the braces and labels around them go straight to the output, while call
 * and decision probes are edited into the text buffer and reach the output when it is flushed. A
 * writer that emits text standing behind buffered source therefore needs the buffer flushed first.
 * Breaks and case groups are handled with generated labels, whose pending state is kept per loop
 * and per switch. instgen_function_begin clears that state, and it needs the current function set
 * already, since the probes take its name and number.
 */
#include "instrument/instgen.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <string>
#include <vector>

#include "instrument/cond_tree.h"
#include "instrument/instfunc.h"
#include "instrument/instgen_const.h"
#include "instrument/instgen_file.h"
#include "instrument/instgen_nest.h"
#include "instrument/mcdc.h"
#include "instrument/mcdc_record.h"
#include "metrics/front_end_options.h"
#include "metrics/metrics.h"
#include "support/entdef.h"
#include "support/strbuf.h"

namespace fen {

int instrumenting = 0;
// While this is NULL, emit drops its text, which turns off the node, loop and switch writers
// without a test in each of them.
FILE* inst_file = nullptr;
StrBuf* inst_text = nullptr;

namespace {

constexpr int32_t ProbeTextCapacity = 128;

// Falls back to an empty name, as function_number does to 0, so that a probe can be formatted
// outside a function.
const char* function_name() {
    return inst.function && inst.function->name ? inst.function->name : "";
}

int32_t function_number() {
    return inst.function ? inst.function->number : 0;
}

[[gnu::format(printf, 1, 2)]] void emit(const char* format, ...) {
    if (!inst_file) return;
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    // Measuring uses up an argument list, so the first pass gets a copy and the second pass still
    // has the original.
    va_copy(measuring, arguments);
    int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    // A formatting error gives a negative length, which becomes an empty text here.
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    instgen_write(text.c_str());
}

// The format has to take a string and two integers in this order; being passed on as a variable,
// it escapes the compiler's check.
void node_probe(const char* format, int32_t node) {
    emit(format, function_name(), function_number(), node);
}

// The loops of the function whose break was written as a jump to the label
// behind the loop; each gets that label at its end. A flag set before the
// loop would be skipped by a jump into its body (a case label, a goto), so
// the loop's exit is told by where control arrives, not by a variable.
std::vector<int32_t> broken_loops;

bool take_broken(int32_t loop) {
    auto at = std::find(broken_loops.begin(), broken_loops.end(), loop);
    if (at == broken_loops.end()) return false;
    // Dropping the mark makes sure the label is written once per loop; a second definition in the
    // same function would not compile.
    broken_loops.erase(at);
    return true;
}

void break_label(int32_t loop) {
    // The empty statement is needed because a closing brace follows the label, and C before C23
    // wants a statement there.
    if (take_broken(loop)) emit("zpvbrk%d: ;\n", loop);
}

// Per switch being read: whether a label was read in it, and the label that
// a jump around the probe of the current case group leads to (0 for none).
// The probe of a group counts the switch's jumps to it; control that arrives
// at the group otherwise (falling through from the statement before it, a
// loop's next round, a goto) jumps around it, so no flag is needed that a jump
// into the switch's body could skip.
struct SwitchProbes {
    bool labelled;
    int32_t around;
};

// Innermost switch last. instgen_declare_bool pushes an entry and instgen_switch_end pops it.
std::vector<SwitchProbes> switches;
// Not reset at a function's begin, so the label numbers keep rising from one function to the next.
int32_t last_around = 0;

void around_label() {
    // Zero means that no jump waits for its target, which makes extra calls harmless.
    if (switches.empty() || switches.back().around == 0) return;
    emit("zpvcase%d: ;\n", switches.back().around);
    switches.back().around = 0;
}

// Before a case group's first label: the jump around its probe when a
// statement of the switch comes before it.
void jump_around(bool after_statement) {
    if (switches.empty()) return;
    SwitchProbes& current = switches.back();
    // In "case 1: a(); case 2: b();" the first label writes nothing, as labelled is still false.
    // The second writes "goto zpvcase1;" behind a(), and the label zpvcase1 follows the probe of
    // case 2, so falling through from a() is not counted there. The test on around keeps a group
    // from getting a second jump.
    if (current.labelled && after_statement && current.around == 0) {
        current.around = ++last_around;
        emit("goto zpvcase%d;\n", current.around);
    }
    current.labelled = true;
}

void write_before_keyword(StrBuf* buffer, int32_t keyword) {
    // The keyword is an offset into the buffer: 0 means nothing stands before it, and one past the
    // end no longer fits the text.
    if (!buffer || keyword <= 0 || keyword > buffer->end) return;
    instgen_write(std::string(strbuf_text(buffer), static_cast<size_t>(keyword)).c_str());
}

void function_table_row(const char* display_name) {
    FILE* stream = function_table_file;
    if (!stream) return;
    // A stream still at position 0 gets its first row; later rows put a comma before themselves,
    // so no row needs to know whether it is the last.
    std::fprintf(stream, std::ftell(stream) == 0 ? "\n{%d, " : ",\n{%d, ", function_number());
    entdef_write_string(stream, display_name ? display_name : "");
    std::fputc('}', stream);
}

// A call's record gets its index among the function's callees at its first call.
int32_t callee_index_of(int32_t callee) {
    InstFunc* record = instfunc_nth(callee);
    // A call without a record cannot be matched with an earlier one, so each such call counts as a
    // new callee. With records and a count starting at 0, calls to f, g and f get the indexes 1, 2
    // and 1.
    if (!record) return ++function_metrics.distinct_callees;
    if (record->callee_index == -1) instfunc_set_callee_index(record, ++function_metrics.distinct_callees);
    return record->callee_index;
}

// Turns "f(1)" into "(ZPV_CALL(g,1,3,2,1),f(1))" for function g with number 1, CALL at 3, callee 2
// and index 1. The comma expression keeps the call's value. instgen_unprobe_calls searches for
// exactly this shape, so the two have to change together.
void call_probe(const char* separator, int32_t callee, StrBuf* buffer, int32_t* text_begin, int32_t* text_end,
                CondNode* probe_tree) {
    // Freed before the checks, so the caller gives up the tree even when no probe is written.
    cond_free(probe_tree);
    // Offsets taken before a flush (a statement expression among the
    // arguments) no longer name the call's text.
    if (!buffer || *text_begin < 0 || *text_begin > *text_end || *text_end > buffer->end) return;
    int32_t index = callee_index_of(callee);
    std::string prefix = "(ZPV_CALL(" + std::string(function_name()) + "," + std::to_string(function_number()) + "," +
                         std::to_string(function_metrics.CALL) + "," + std::to_string(callee) + "," +
                         std::to_string(index) + ")," + separator;
    // The closing parenthesis goes to the end of the buffer, not to *text_end, so the call has to
    // be the last text there. *text_begin stays, and the span then covers the whole wrapper.
    strbuf_insert(buffer, prefix.c_str(), *text_begin);
    *text_end = buffer->end;
    strbuf_add_char(buffer, ')');
    *text_end += 1;
}

} // namespace

void instgen_clear_text(StrBuf* buffer) {
    // The shift describes text that is about to go; kept, it would displace spans in the next
    // text.
    inst.text_shift = 0;
    strbuf_clear(buffer);
}

void instgen_flush(StrBuf* buffer) {
    // The source text is passed as an argument, so a percent sign in it is not read as a format.
    emit("%s\n", strbuf_text(buffer));
    instgen_clear_text(buffer);
}

void instgen_flush_opt(StrBuf* buffer) {
    if (buffer) instgen_flush(buffer);
}

// Drops marks left by an earlier function, for example after a syntax error, before writing the
// opening probes. The text ends with a brace that is left open for the body.
void instgen_function_begin(const char* display_name) {
    broken_loops.clear();
    switches.clear();
    instgen_constant_reset();
    mcdc_rows.count = 0;
    inst.max_conditions = 0;
    inst.max_decision_number = 0;
    // Without condition coverage neither the MC/DC definition nor the function's table row is
    // written.
    if (front_end_options.no_condition) {
        emit("ZPV_CD1(%s,%d)", function_name(), function_number());
    } else {
        emit("ZPV_MCDC_DEF_0(ZPV_CM_NEST_COMP%d,ZPV_SZ_VECT_COMP%d);", function_number(), function_number());
        emit("\nZPV_CD1(%s,%d)", function_name(), function_number());
        function_table_row(display_name);
    }
    emit("\n {");
}

void instgen_function_end() {
    emit("{ZPV_CDF(%s,%d)\n", function_name(), function_number());
}

void instgen_close_brace() {
    emit("}\n");
}

void instgen_open_brace() {
    emit("\n{\n");
}

void instgen_declare_brk() {
    emit("{\n");
}

void instgen_declare_bool() {
    switches.push_back(SwitchProbes{false, 0});
    emit("{\n");
}

void instgen_case_label(bool after_statement) {
    jump_around(after_statement);
}

// The waiting label comes behind the probe, so control that jumped around it goes on uncounted.
void instgen_once_probe(int32_t node) {
    node_probe("ZPV_CDX(%s,%d,%d)\n", node);
    around_label();
}

void instgen_branch_probe(int32_t node) {
    node_probe("{\nZPV_CDX(%s,%d,%d)\n", node);
}

void instgen_loop_probe(int32_t node) {
    instgen_branch_probe(node);
}

void instgen_flush_branch_probe(StrBuf* buffer, int32_t node) {
    instgen_flush(buffer);
    instgen_branch_probe(node);
}

// Supplies an else branch holding just the probe, so that it runs when the condition before it is
// false.
void instgen_else_probe(int32_t node) {
    node_probe("else\n ZPV_CDX(%s,%d,%d)\n", node);
}

void instgen_loop_exit_probe(int32_t node, int32_t loop) {
    node_probe("ZPV_CDX(%s,%d,%d)\n", node);
    // The label stands behind the exit probe: a break jumps past it, and only a loop that ends by
    // its condition is counted.
    break_label(loop);
    emit("}\n");
}

void instgen_break_probe(StrBuf* buffer, int32_t keyword, int32_t loop) {
    // Several breaks of one loop share a single mark and so a single label.
    if (std::find(broken_loops.begin(), broken_loops.end(), loop) == broken_loops.end()) broken_loops.push_back(loop);
    write_before_keyword(buffer, keyword);
    // The braces keep this one statement, so "if (x) break; else" stays valid once the break and
    // its semicolon are replaced.
    emit("{ goto zpvbrk%d; }\n", loop);
    instgen_clear_text(buffer);
}

// Together with instgen_do_tail and instgen_do_cond_probe, rewrites "do S while (c);" as "{ for
// (;;) { do S while (0); if (c) probe else { probe break; } } }". A continue in S still reaches
// the test of c. A plain break would leave only the inner do and reach that test too, hence the
// jump to a label.
void instgen_do_head(StrBuf* buffer, int32_t keyword) {
    // A loop pragma before the do stays right before a do.
    emit("{ for (;;)\n {\n");
    write_before_keyword(buffer, keyword);
    emit(" do\n");
    instgen_clear_text(buffer);
}

void instgen_do_tail(StrBuf* buffer, int32_t keyword) {
    write_before_keyword(buffer, keyword);
    emit("while (0);\n if (");
    instgen_clear_text(buffer);
}

void instgen_do_cond_probe(StrBuf* buffer, int32_t node_a, int32_t node_b, int32_t loop) {
    // The buffer holds the condition, which has to be written between the "if (" of
    // instgen_do_tail and the parenthesis that follows here.
    instgen_flush_opt(buffer);
    emit(")\n ZPV_CDX(%s,%d,%d)\n else {\n ZPV_CDX(%s,%d,%d) break; }\n}\n", function_name(), function_number(), node_a,
         function_name(), function_number(), node_b);
    // Placed between the end of the for loop and the outer brace, so a break leaves the whole
    // construct.
    break_label(loop);
    emit("}\n");
}

void instgen_default_probe(int32_t node, bool after_statement) {
    // A jump still waiting from an earlier label gets its target first, which clears around so
    // that the default group can write a jump of its own.
    around_label();
    jump_around(after_statement);
    node_probe("\ndefault:\n ZPV_CDX(%s,%d,%d)\n", node);
    around_label();
}

void instgen_switch_end() {
    // A group without a statement (a syntax error) still gets its label.
    around_label();
    // Makes the enclosing switch the current one again.
    if (!switches.empty()) switches.pop_back();
}

void instgen_call_probe(int32_t callee, StrBuf* buffer, int32_t* text_begin, int32_t* text_end, CondNode* probe_tree) {
    call_probe("", callee, buffer, text_begin, text_end, probe_tree);
}

void instgen_call_probe_sp(int32_t callee, StrBuf* buffer, int32_t* text_begin, int32_t* text_end,
                           CondNode* probe_tree) {
    call_probe(" ", callee, buffer, text_begin, text_end, probe_tree);
}

void instgen_decision(CondNode* conditions, CondNode** probe_tree, int32_t line, int32_t* text_begin, int32_t* text_end,
                      int32_t context) {
    inst.in_decision = 1;
    // A value without a logical operator gets no probe; its text and its tree then stay with the
    // caller.
    if (inst.logical_op_count != 0 && inst.in_decision != 0 && inst.mcdc_active != 0 && conditions) {
        // Has to come before the probe, which carries the condition count returned here.
        int32_t count = mcdc_write_description(function_number(), conditions, line, context);
        inst.text_shift = instgen_decision_probe(inst_text, text_begin, text_end, *probe_tree, line, context, count,
                                                 inst.decision_id);
        *probe_tree = nullptr;
    }
    inst.in_decision = 0;
}

void instgen_shift_behind(int32_t* text_begin, int32_t* text_end) {
    *text_begin += inst.text_shift;
    *text_end += inst.text_shift;
}

void instgen_decision_read() {
    inst.in_decision = 0;
}

void instgen_end_decisions() {
    // The number is raised before it is used, so the next decision gets 0.
    inst.decision_number = -1;
}

// Removes the buffer's text from the decision on, puts the probe in its place and adds the text
// behind it again, evening out parentheses that the replacement split. With a decision of 6
// characters and a probe of 40, the span's end moves by 33, leaving the probe's trailing blank
// outside, and the text behind moves by 34.
int32_t instgen_decision_probe(StrBuf* buffer, int32_t* text_begin, int32_t* text_end, CondNode* tree, int32_t line,
                               int32_t context, int32_t condition_count, int32_t id) {
    int32_t start = *text_begin;
    int32_t length = buffer ? buffer->end : 0;
    // The span no longer fits the buffer; the tree is freed all the same, since the caller has
    // given it up.
    if (!buffer || start < 0 || start > *text_end || *text_end > length) {
        cond_free(tree);
        return 0;
    }
    int32_t decision_length = *text_end - start;
    bool at_end = *text_end + 2 == length;
    ++inst.decision_number;
    if (inst.decision_number > inst.max_decision_number) inst.max_decision_number = inst.decision_number;
    StrBuf* probe = strbuf_new(ProbeTextCapacity);
    std::string head = "ZPV_CM_0(" + std::to_string(inst.decision_number) + "," + function_name() + "," +
                       std::to_string(function_number()) + "," + std::to_string(line) + "," + std::to_string(context) +
                       "," + std::to_string(condition_count) + "," + std::to_string(id) + ",";
    strbuf_add(probe, head.c_str());
    // Saved before the buffer is cut back, as the text behind the decision is added again from
    // here.
    std::string saved(strbuf_text(buffer), static_cast<size_t>(length));
    int32_t open = 0;
    while (buffer->end > start) {
        int c = strbuf_pop_char(buffer);
        // Leaves the closing parentheses that exceed the opening ones in the removed text. For
        // "(a) && b" with the span starting at a, open is 1: the first parenthesis stays in the
        // buffer and still needs a partner.
        open += c == ')' ? 1 : c == '(' ? -1 : 0;
    }
    int32_t term = 0;
    instgen_eval_terms(tree, probe, &term);
    strbuf_add(probe, ") ");
    cond_free(tree);
    strbuf_add(buffer, strbuf_text(probe));
    for (size_t i = static_cast<size_t>(*text_end); i < saved.size(); ++i) {
        char c = saved[i];
        if (c == '(') {
            ++open;
        } else if (c == ')') {
            if (open >= 1) {
                --open;
            } else {
                // The partner went with the replaced text, as in "(a && b)" when the span starts
                // at the parenthesis but stops before the closing one. A blank keeps the length,
                // so offsets behind it still hold.
                c = ' ';
            }
        }
        strbuf_add_char(buffer, c);
    }
    int32_t growth = probe->end - decision_length - 1;
    // Closes parentheses before the decision whose partners were replaced and not found behind it.
    for (; open >= 1; --open, ++growth) strbuf_add_char(buffer, ')');
    strbuf_free(probe);
    *text_end += growth;
    // With exactly two characters behind the span, the shift already recorded is handed back
    // unchanged.
    return at_end ? inst.text_shift : growth + 1;
}

// Walks the tree from left to right, so conditions are numbered from 0 in source order. For
// decision 0, "a && !b" gives ZPV_EVAL_0(0, 0, a) and, behind the operator and " ! ",
// ZPV_EVAL_0(0, 1, b).
void instgen_eval_terms(const CondNode* node, StrBuf* probe, int32_t* term) {
    if (!node) return;
    if (node->kind == COND_LEAF) {
        std::string text = "ZPV_EVAL_0(" + std::to_string(inst.decision_number) + ", " + std::to_string(*term) + ", " +
                           node->text + ")";
        strbuf_add(probe, text.c_str());
        ++*term;
        return;
    }
    // Takes each operator written here off the count that instgen_decision tests, so it does not
    // count for a later decision.
    --inst.logical_op_count;
    if (node->op == COND_NOT) {
        strbuf_add(probe, " ! ");
        // The single operand of a negation may hang on either side of the node.
        instgen_eval_terms(node->right ? node->right : node->left, probe, term);
        return;
    }
    // The added parentheses preserve the tree's grouping whatever the operators' precedence.
    strbuf_add(probe, " (");
    instgen_eval_terms(node->left, probe, term);
    strbuf_add(probe, cond_op_text(node->op));
    instgen_eval_terms(node->right, probe, term);
    strbuf_add(probe, ")");
}

} // namespace fen
