/*
 * Turns a Tcl list of class names and glob patterns into a membership table cached inside the
 * value, so that repeated lookups need no new matching. Conversion feeds each list element to the
 * pattern matcher, which marks classes in one shared table, so the filter is the union of its
 * patterns.
 */
#include "rules/rule_class_filter.h"

#include "model/metamodel.h"
#include "rules/rule_error.h"
#include "rules/rule_name_index.h"
#include "rules/rule_name_types.h"
#include "rules/rule_obj.h"

#include <cstring>

namespace fen {

namespace {

ClassFilter* filter_of(Tcl_Obj* value) {
    return static_cast<ClassFilter*>(value->internalRep.otherValuePtr);
}

void free_filter(Tcl_Obj* value) {
    Tcl_Free(reinterpret_cast<char*>(filter_of(value)));
}

ClassFilter* new_filter() {
    auto* filter = reinterpret_cast<ClassFilter*>(Tcl_Alloc(sizeof(ClassFilter)));
    // Tcl_Alloc does not clear memory, and a zero byte is what marks a class as left out.
    std::memset(filter, 0, sizeof(ClassFilter));
    return filter;
}

void dup_filter(Tcl_Obj* source, Tcl_Obj* copy) {
    // Each value owns its table, because free_filter releases it without any count of users.
    ClassFilter* filter = new_filter();
    *filter = *filter_of(source);
    copy->internalRep.otherValuePtr = filter;
    copy->typePtr = &vdmsClassFilter_type;
}

void update_filter_string(Tcl_Obj* value) {
    const ClassFilter* filter = filter_of(value);
    Tcl_Obj* names = Tcl_NewListObj(0, nullptr);
    // Class codes start at 1. Text rebuilt here lists the matched classes in code order, not the
    // patterns that were first given.
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code)
        if (filter->members[code]) Tcl_ListObjAppendElement(nullptr, names, rule_class_name(code));
    rule_obj_set_string_from_list(value, names);
}

int set_filter_from_any(Tcl_Interp* interp, Tcl_Obj* value) {
    Tcl_Obj* list = rule_obj_text_copy(value);
    int count = 0;
    Tcl_Obj** elements = nullptr;
    ClassFilter* filter = new_filter();
    int code = Tcl_ListObjGetElements(interp, list, &count, &elements);
    // Stops at the first pattern that fails. An empty list passes and gives a filter without
    // members.
    for (int i = 0; i < count && code == TCL_OK; ++i)
        code = rule_match_class_pattern(interp, elements[i], filter->members);
    // The elements belong to the list, so it is released only after the loop.
    Tcl_DecrRefCount(list);
    if (code != TCL_OK) {
        Tcl_Free(reinterpret_cast<char*>(filter));
        return code;
    }
    // Reached only when every pattern matched, so a failed conversion never installs a partial
    // filter.
    rule_obj_install(value, &vdmsClassFilter_type, filter);
    return TCL_OK;
}

} // namespace

const Tcl_ObjType vdmsClassFilter_type = {"vdmsClassFilter", free_filter, dup_filter, update_filter_string,
                                          set_filter_from_any};

int rule_match_class_pattern(Tcl_Interp* interp, Tcl_Obj* pattern, uint8_t matched[CLASS_COUNT + 1]) {
    uint32_t exact = 0;
    // No interpreter is passed, because failing here is normal for a glob pattern and must not
    // leave a message.
    if (rule_get_class(nullptr, pattern, &exact) == TCL_OK) {
        matched[exact] = 1;
        return TCL_OK;
    }
    const char* text = Tcl_GetString(pattern);
    bool any = false;
    // Text without a glob character could only match a name exactly, which has already been tried.
    if (std::strpbrk(text, "*?[\\")) {
        for (uint32_t code = 1; code <= CLASS_COUNT; ++code) {
            if (Tcl_StringMatch(class_table[code].name, text)) {
                // Marks are only added, so overlapping patterns do no harm and the caller has to
                // clear the table first.
                matched[code] = 1;
                any = true;
            }
        }
    }
    if (!any && interp) rule_set_error_result(interp, text, ": no such class", nullptr);
    return any ? TCL_OK : TCL_ERROR;
}

// The filter returned lies inside the value and lasts only while the value keeps this type. On
// failure the output pointer is left as it was.
int rule_get_class_filter(Tcl_Interp* interp, Tcl_Obj* value, const ClassFilter** filter) {
    if (Tcl_ConvertToType(interp, value, &vdmsClassFilter_type) != TCL_OK) return TCL_ERROR;
    *filter = filter_of(value);
    return TCL_OK;
}

} // namespace fen
