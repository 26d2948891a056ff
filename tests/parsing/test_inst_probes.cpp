// Probe writers that rewrite the function body's text buffer: call probes,
// decision probes, and the function table rows of -cond.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "instrument/cond_tree.h"
#include "instrument/instfunc.h"
#include "instrument/instgen.h"
#include "instrument/instgen_const.h"
#include "instrument/instgen_file.h"
#include "instrument/instgen_nest.h"
#include "instrument/mcdc_record.h"
#include "lexing/tokens.h"
#include "metrics/front_end_options.h"
#include "metrics/metrics.h"
#include "parsing/expr_action.h"
#include "support/strbuf.h"

namespace fen {
namespace {

std::string contents(FILE* stream) {
    std::string text(static_cast<size_t>(std::ftell(stream)), '\0');
    std::rewind(stream);
    EXPECT_EQ(std::fread(text.data(), 1, text.size(), stream), text.size());
    return text;
}

class InstProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        instfunc_tables_init();
        // The parses of other tests in this program numbered functions of their own.
        instfunc_reset_all();
        inst.function = function_table_get("main", nullptr);
        function_metrics = FunctionMetrics{};
        buffer = strbuf_new(16);
        inst_file = std::tmpfile();
        inst.decision_number = -1;
        // A parse of an earlier test may have stopped inside a constant context.
        instgen_constant_reset();
    }
    void TearDown() override {
        strbuf_free(buffer);
        std::fclose(inst_file);
        inst_file = nullptr;
        if (function_table_file) std::fclose(function_table_file);
        function_table_file = nullptr;
        inst.function = nullptr;
        mcdc_rows.count = 0;
        inst.logical_op_count = 0;
        front_end_options = FrontEndOptions{};
        instfunc_tables_free();
        instfunc_reset_all();
    }
    // The tokens of a body as the lexer leaves them: each text and a blank.
    void tokens(const char* text) { strbuf_add(buffer, text); }
    StrBuf* buffer = nullptr;
};

TEST_F(InstProbeTest, CallsAreWrappedInPlaceAndTheirOffsetsFollow) {
    InstFunc* callee = function_table_get("f", nullptr);
    tokens("x = f ( a ) ");
    int32_t begin = 4;
    int32_t end = 11;
    function_metrics.CALL = 1;
    instgen_call_probe(callee->number, buffer, &begin, &end, cond_new_leaf("unused"));
    std::string wrapped = "x = (ZPV_CALL(main,1,1,2,1),f ( a ) )";
    EXPECT_EQ(strbuf_text(buffer), wrapped);
    EXPECT_EQ(begin, 4);
    EXPECT_EQ(end, static_cast<int32_t>(wrapped.size()));
    // A second call of the same callee keeps its index; the spaced form after a macro.
    int32_t again_begin = buffer->end;
    tokens("f ( ) ");
    int32_t again_end = buffer->end - 1;
    function_metrics.CALL = 2;
    instgen_call_probe_sp(callee->number, buffer, &again_begin, &again_end, nullptr);
    EXPECT_EQ(std::string(strbuf_text(buffer)).substr(wrapped.size()), "(ZPV_CALL(main,1,2,2,1), f ( ) )");
    EXPECT_EQ(function_metrics.distinct_callees, 1);
}

TEST_F(InstProbeTest, CallsThroughPointersTakeAFreshIndex) {
    tokens("( * p ) ( ) ");
    int32_t begin = 0;
    int32_t end = 11;
    instgen_call_probe(0, buffer, &begin, &end, nullptr);
    EXPECT_STREQ(strbuf_text(buffer), "(ZPV_CALL(main,1,0,0,1),( * p ) ( ) )");
}

TEST_F(InstProbeTest, StaleOffsetsLeaveTheBufferAlone) {
    // Offsets that name no text of the buffer.
    tokens("t ; } ) ) ");
    const int32_t cases[][2] = {{40, 9}, {-1, 3}, {2, 30}};
    for (const auto& offsets : cases) {
        int32_t begin = offsets[0];
        int32_t end = offsets[1];
        instgen_call_probe(0, buffer, &begin, &end, cond_new_leaf("x"));
        EXPECT_STREQ(strbuf_text(buffer), "t ; } ) ) ");
        EXPECT_EQ(end, offsets[1]);
    }
}

TEST_F(InstProbeTest, StatementExpressionsKeepTheTextAroundThemWhole) {
    instrumenting = 1;
    in_function_body = 1;
    inst_text = buffer;
    // return f(({ t; })); with a branch probe inside: the return's text stays in the buffer.
    tokens("return f ( ( { ");
    instgen_nest_begin();
    instgen_flush(inst_text);
    tokens("t ; ");
    instgen_flush_branch_probe(inst_text, 4);
    tokens("} ) ) ; ");
    instgen_nest_end();
    EXPECT_EQ(contents(inst_file), "");
    EXPECT_STREQ(strbuf_text(buffer), "return f ( ( { \nt ; \n{\nZPV_CDX(main,1,4)\n} ) ) ; ");
    // One left open by error recovery is written out in order; the buffer is kept.
    strbuf_clear(buffer);
    tokens("a = ( { ");
    instgen_nest_begin();
    instgen_flush(inst_text);
    tokens("b ");
    instgen_nest_unwind();
    EXPECT_EQ(contents(inst_file), "a = ( { \n");
    EXPECT_STREQ(strbuf_text(buffer), "b ");
    inst_text = nullptr;
    in_function_body = 0;
    instrumenting = 0;
}

// The value's text (between the markers) loses its call probes, whatever the
// literals in it hold; the text behind it and the token read ahead move back.
TEST_F(InstProbeTest, ConstantExpressionsLoseTheirCallProbes) {
    struct Case {
        const char* before;
        const char* value;
        const char* after;
        const char* unprobed;
    };
    const Case cases[] = {
        {"A = ", "(ZPV_CALL(main,1,2,3,1),g ( (ZPV_CALL(main,1,1,2,1), f ( \")\" ) ) ) ) + ')' ",
         ", B = (ZPV_CALL(main,1,3,2,1),f ( ) ) ",
         "A = g ( f ( \")\" )  )  + ')' , B = (ZPV_CALL(main,1,3,2,1),f ( ) ) "},
        {"[ ", "sizeof \"(ZPV_CALL(\" ", "] ", "[ sizeof \"(ZPV_CALL(\" ] "},
        // A probe whose wrapper does not close inside the value is left alone.
        {"[ ", "(ZPV_CALL(main,1,1,2,1),f ( ) ", "] ", "[ (ZPV_CALL(main,1,1,2,1),f ( ) ] "},
    };
    instrumenting = 1;
    inst_text = buffer;
    for (const Case& c : cases) {
        strbuf_clear(buffer);
        tokens(c.before);
        yystype value{};
        value.text_begin = buffer->end;
        tokens(c.value);
        value.text_end = buffer->end;
        yystype lookahead{};
        lookahead.text_begin = buffer->end;
        tokens(c.after);
        expr_unprobe_calls(&value, &lookahead);
        EXPECT_EQ(strbuf_text(buffer), std::string(c.unprobed)) << c.value;
        EXPECT_EQ(std::string(strbuf_text(buffer) + lookahead.text_begin, 1), std::string(c.after, 1)) << c.value;
    }
    inst_text = nullptr;
    instrumenting = 0;
}

TEST_F(InstProbeTest, CompileTimeBuiltinsAndConstantContextsGetNoCallProbe) {
    EXPECT_TRUE(instgen_call_probed("f"));
    EXPECT_TRUE(instgen_call_probed("__builtin_popcount"));
    EXPECT_TRUE(instgen_call_probed(nullptr));
    for (const char* builtin : {"__builtin_constant_p", "__builtin_choose_expr", "__builtin_types_compatible_ptr",
                                "__builtin_va_arg_incr", "__builtin_va_arg_pack"})
        EXPECT_FALSE(instgen_call_probed(builtin)) << builtin;
    instgen_constant_begin();
    instgen_constant_begin();
    instgen_constant_end();
    EXPECT_FALSE(instgen_call_probed("f"));
    instgen_constant_end();
    instgen_constant_end();
    EXPECT_TRUE(instgen_call_probed("f"));
    instgen_constant_begin();
    instgen_constant_reset();
    EXPECT_TRUE(instgen_call_probed("f"));
}

TEST_F(InstProbeTest, DecisionProbeRendersTheTermsOfTheTree) {
    tokens("if ( a && b ) ");
    int32_t begin = 5;
    int32_t end = 11;
    inst.logical_op_count = 1;
    CondNode* tree = cond_new_binary(cond_new_leaf("a"), cond_new_leaf("b"), COND_AND);
    int32_t shift = instgen_decision_probe(buffer, &begin, &end, tree, 7, 3, 2, 1);
    std::string probe = "ZPV_CM_0(0,main,1,7,3,2,1, (ZPV_EVAL_0(0, 0, a) && ZPV_EVAL_0(0, 1, b))) ";
    EXPECT_EQ(strbuf_text(buffer), "if ( " + probe + " ) ");
    int32_t growth = static_cast<int32_t>(probe.size()) - 6 - 1;
    EXPECT_EQ(end, 11 + growth);
    EXPECT_EQ(shift, growth + 1);
    EXPECT_EQ(inst.logical_op_count, 0);
    EXPECT_EQ(inst.decision_number, 0);
    EXPECT_EQ(inst.max_decision_number, 0);
    // The shift was measured in the text: writing the text out drops it.
    inst.text_shift = shift;
    instgen_flush(buffer);
    EXPECT_EQ(inst.text_shift, 0);
}

TEST_F(InstProbeTest, FunctionTableRowsTakeTheirCommaFromTheFile) {
    front_end_options.no_condition = false;
    function_table_file = std::tmpfile();
    instgen_function_begin("a/main");
    inst.function = function_table_get("odd", nullptr);
    instgen_function_begin("dir\\x\"y/odd");
    EXPECT_EQ(contents(function_table_file), "\n{1, \"a/main\"},\n{2, \"dir\\\\x\\\"y/odd\"}");
    EXPECT_EQ(contents(inst_file), "ZPV_MCDC_DEF_0(ZPV_CM_NEST_COMP1,ZPV_SZ_VECT_COMP1);\nZPV_CD1(main,1)\n {"
                                   "ZPV_MCDC_DEF_0(ZPV_CM_NEST_COMP2,ZPV_SZ_VECT_COMP2);\nZPV_CD1(odd,2)\n {");
}

TEST_F(InstProbeTest, WritersAreSilentWithoutAFile) {
    std::fclose(inst_file);
    inst_file = nullptr;
    tokens("return 0 ; ");
    instgen_flush(buffer);
    instgen_function_end();
    instgen_default_probe(4, true);
    EXPECT_EQ(buffer->end, 0);
    inst_file = std::tmpfile();
}

} // namespace
} // namespace fen
