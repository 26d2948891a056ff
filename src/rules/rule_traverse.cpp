#include "rules/rule_traverse.h"

#include "rules/rule_callback.h"
#include "rules/rule_class_filter.h"
#include "rules/rule_command.h"
#include "rules/rule_error.h"
#include "rules/rule_name_types.h"
#include "rules/vdms_obj.h"
#include "support/crash_release.h"
#include "support/err.h"

#include <cstdlib>
#include <cstring>

namespace fen {

namespace {

struct Traversal {
    Tcl_Interp* interp;
    int code;     // of the whole command, shared by all steps
    long counter; // objects that passed every filter
};

struct RuleStep;
// Runs a step with the current object value: nonzero stops the enclosing iteration.
using StepFunction = int (*)(Traversal* traversal, const RuleStep* step, Tcl_Obj* current);

struct RuleStep {
    StepFunction run;
    // Role steps: the role name; script steps: the command captured when the
    // chain was built (a script that shimmers its value cannot free it while
    // it runs); class-filter steps: the filter. One reference held.
    Tcl_Obj* value;
    const char* what; // script steps: how the error information names the script
    const RuleStep* next;
};

int run_next(Traversal* traversal, const RuleStep* step, Tcl_Obj* current) {
    return step->next->run(traversal, step->next, current);
}

// Puts the object into the traversal variable of the current frame (in place
// when its value is not shared) and runs the next step on that value.
int bind_and_run(Traversal* traversal, const RuleStep* step, void* object, uint32_t class_code) {
    Tcl_Interp* interp = traversal->interp;
    Tcl_Obj* bound = Tcl_GetVar2Ex(interp, RULE_TRAVERSAL_VARIABLE, nullptr, 0);
    if (bound && !Tcl_IsShared(bound)) {
        vdmsObj_set(bound, object, class_code);
    } else {
        bound =
            Tcl_SetVar2Ex(interp, RULE_TRAVERSAL_VARIABLE, nullptr, vdmsObj_new(object, class_code), TCL_LEAVE_ERR_MSG);
        if (!bound) {
            traversal->code = TCL_ERROR;
            return 1;
        }
    }
    // Later steps' scripts may set the variable: the value stays alive for them.
    Tcl_IncrRefCount(bound);
    int stop = run_next(traversal, step, bound);
    Tcl_DecrRefCount(bound);
    return stop;
}

struct RoleVisit {
    Traversal* traversal;
    const RuleStep* step;
    uint32_t target_class;
};

int32_t visit_role_object(void* object, void* data) {
    auto* visit = static_cast<RoleVisit*>(data);
    return bind_and_run(visit->traversal, visit->step, object, visit->target_class);
}

int run_role(Traversal* traversal, const RuleStep* step, Tcl_Obj* current) {
    RuleHandle handle{};
    const RoleRecord* role = nullptr;
    if (rule_lookup_role(traversal->interp, step->value, current, &handle, &role) != TCL_OK) {
        traversal->code = TCL_ERROR;
        return 1;
    }
    if (!handle.object) return 0;
    if (role->get) {
        void* target = role->get(handle.object);
        return target ? bind_and_run(traversal, step, target, role->target_class) : 0;
    }
    RoleVisit visit{traversal, step, role->target_class};
    return role->iterate(handle.object, visit_role_object, &visit);
}

// Evaluates the script with the object in the traversal variable: 1 when it
// answered true, 0 when false, -1 when it failed (the code is kept).
int answer_of_script(Traversal* traversal, const RuleStep* step) {
    Tcl_Interp* interp = traversal->interp;
    int code = rule_eval_nested(interp, step->value);
    traversal->code = code;
    if (code == TCL_ERROR) {
        Tcl_AppendObjToErrorInfo(interp, Tcl_ObjPrintf("\n    (in %s line %d)", step->what, Tcl_GetErrorLine(interp)));
        return -1;
    }
    if (code != TCL_OK) return -1;
    int truth = 0;
    if (Tcl_GetBooleanFromObj(interp, Tcl_GetObjResult(interp), &truth) != TCL_OK) {
        Tcl_AppendObjToErrorInfo(interp,
                                 Tcl_ObjPrintf("\n    (returned by %s line %d)", step->what, Tcl_GetErrorLine(interp)));
        traversal->code = TCL_ERROR;
        return -1;
    }
    return truth ? 1 : 0;
}

int run_filter_script(Traversal* traversal, const RuleStep* step, Tcl_Obj* current) {
    int answer = answer_of_script(traversal, step);
    if (answer < 0) return 1;
    return answer ? run_next(traversal, step, current) : 0;
}

int run_action_script(Traversal* traversal, const RuleStep* step, Tcl_Obj* current) {
    int answer = answer_of_script(traversal, step);
    return answer > 0 ? run_next(traversal, step, current) : 1;
}

int run_class_filter(Traversal* traversal, const RuleStep* step, Tcl_Obj* current) {
    RuleHandle handle{};
    const ClassFilter* filter = nullptr;
    if (vdmsObj_get(traversal->interp, current, &handle) != TCL_OK) {
        traversal->code = TCL_ERROR;
        return 1;
    }
    if (!handle.object) return 0;
    if (rule_get_class_filter(traversal->interp, step->value, &filter) != TCL_OK) {
        traversal->code = TCL_ERROR;
        return 1;
    }
    return filter->members[handle.class_code] ? run_next(traversal, step, current) : 0;
}

int run_count(Traversal* traversal, const RuleStep* step, Tcl_Obj* current) {
    ++traversal->counter;
    return run_next(traversal, step, current);
}

int run_end(Traversal*, const RuleStep*, Tcl_Obj*) {
    return 0;
}

constexpr const char* FilterOption = "-filter";
constexpr const char* FilterClassOption = "-filterclass";

// The chain's steps sit behind this header in one heap block, released when
// the command returns, or by the command wrapper when it recovers from a crash.
struct HeldChain {
    CrashRelease held;
    size_t size;
};

RuleStep* steps_of(HeldChain* chain) {
    return reinterpret_cast<RuleStep*>(chain + 1);
}

void release_chain(CrashRelease* held) {
    auto* chain = reinterpret_cast<HeldChain*>(held);
    RuleStep* steps = steps_of(chain);
    for (size_t i = 0; i < chain->size; ++i)
        if (steps[i].value) Tcl_DecrRefCount(steps[i].value);
    std::free(chain);
}

class Chain {
public:
    explicit Chain(size_t capacity) {
        chain_ = static_cast<HeldChain*>(std::malloc(sizeof(HeldChain) + capacity * sizeof(RuleStep)));
        if (!chain_) err_fatal("Insufficient memory allocation.");
        chain_->held.release = release_chain;
        chain_->size = 0;
        crash_release_hold(&chain_->held);
    }
    ~Chain() {
        crash_release_drop(&chain_->held);
        release_chain(&chain_->held);
    }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    void add(StepFunction run, Tcl_Obj* value, const char* what = nullptr) {
        if (value) Tcl_IncrRefCount(value);
        RuleStep* steps = steps_of(chain_);
        size_t size = chain_->size;
        steps[size] = RuleStep{run, value, what, nullptr};
        if (size > 0) steps[size - 1].next = &steps[size];
        chain_->size = size + 1;
    }
    const RuleStep* first() const { return steps_of(chain_); }

private:
    HeldChain* chain_;
};

// Builds the steps for words first..last: roles, each followed by its filters.
int build_chain(ClientData spec, Tcl_Interp* interp, Tcl_Obj* const objv[], int first, int last, Chain* chain) {
    chain->add(run_role, objv[first]);
    for (int i = first + 1; i <= last; ++i) {
        const char* word = Tcl_GetString(objv[i]);
        bool script_filter = std::strcmp(word, FilterOption) == 0;
        bool class_filter = std::strcmp(word, FilterClassOption) == 0;
        if (!script_filter && !class_filter) {
            chain->add(run_role, objv[i]);
            continue;
        }
        if (i == last) return rule_command_usage_error(spec, interp, objv);
        Tcl_Obj* argument = objv[++i];
        if (script_filter) {
            chain->add(run_filter_script, rule_get_callback_command(argument), "-filter script");
        } else {
            const ClassFilter* filter = nullptr;
            if (rule_get_class_filter(interp, argument, &filter) != TCL_OK)
                return rule_command_usage_error_because(spec, interp, objv);
            chain->add(run_class_filter, argument);
        }
    }
    return TCL_OK;
}

} // namespace

int rule_cmd_map_role(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc < 3) return rule_command_usage_error(spec, interp, objv);
    int last = objc - 1;
    Tcl_Obj* action = nullptr;
    if (objc > 3 && std::strncmp(Tcl_GetString(objv[objc - 2]), FilterOption, std::strlen(FilterOption)) != 0) {
        last = objc - 2;
        action = objv[objc - 1];
    }
    Chain chain(static_cast<size_t>(objc) + 3);
    if (build_chain(spec, interp, objv, 2, last, &chain) != TCL_OK) return TCL_ERROR;
    chain.add(run_count, nullptr);
    if (action) chain.add(run_action_script, rule_get_callback_command(action), "script");
    chain.add(run_end, nullptr);

    Traversal traversal{interp, TCL_OK, 0};
    chain.first()->run(&traversal, chain.first(), objv[1]);
    if (traversal.code == TCL_OK) Tcl_SetObjResult(interp, Tcl_NewLongObj(traversal.counter));
    return traversal.code;
}

int rule_cmd_get_role(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3) return rule_command_usage_error(spec, interp, objv);
    RuleHandle handle{};
    const RoleRecord* role = nullptr;
    if (rule_lookup_role(interp, objv[2], objv[1], &handle, &role) != TCL_OK) return TCL_ERROR;
    if (!handle.object) {
        Tcl_ResetResult(interp);
        return TCL_OK;
    }
    if (!role->get)
        return rule_set_error_result(interp, Tcl_GetString(objv[2]),
                                     ": multiplicity > 1 (a role to many objects, even when it holds one:"
                                     " follow it with MapRole)",
                                     nullptr);
    Tcl_SetObjResult(interp, vdmsObj_new(role->get(handle.object), role->target_class));
    return TCL_OK;
}

} // namespace fen
