/*
 * Keeps a model object inside a Tcl value as a pointer plus one number that packs class code and
 * model epoch. While type and epoch match, vdmsObj_get answers straight from that pair; otherwise
 * it reads the value again from its text. New handles start without text, and making the text
 * records the address and class, which is what a later reading of that text is checked against. A
 * handle of a released model therefore has to pass the same check as any other text.
 */
#include "rules/vdms_obj.h"

#include "model/metamodel.h"
#include "model/model_create.h"
#include "model/model_object.h"
#include "model/tcl_constants.h"
#include "rules/rule_error.h"
#include "rules/rule_handles.h"
#include "rules/rule_obj.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace fen {

namespace {

constexpr std::string_view ApplicationText = "application";

// The internal representation: the object, and the class code with the
// epoch of the model it belongs to, so that a value kept from a released
// model is read again from its text.
constexpr unsigned EpochShift = 8;

// Class 5 in epoch 3 packs to 3 * 256 + 5 = 773; shifting right by 8 gives back 3 and masking with
// 255 gives back 5. Class codes must stay below 256 or they would run into the epoch.
unsigned long pack(uint32_t class_code) {
    return (static_cast<unsigned long>(rule_handles_epoch()) << EpochShift) | class_code;
}

// Overwrites the internal representation without releasing the old one: callers free it first or
// pass a fresh value. The text is left alone.
void store(Tcl_Obj* value, void* object, uint32_t class_code) {
    value->internalRep.ptrAndLongRep.ptr = object;
    value->internalRep.ptrAndLongRep.value = pack(class_code);
    value->typePtr = &vdmsObj_type;
}

bool current(const Tcl_Obj* value) {
    return (value->internalRep.ptrAndLongRep.value >> EpochShift) == rule_handles_epoch();
}

uint32_t class_of(const Tcl_Obj* value) {
    return value->internalRep.ptrAndLongRep.value & ((1u << EpochShift) - 1);
}

// The epoch is copied along, so a copy of an outdated handle is outdated too.
void dup_handle(Tcl_Obj* source, Tcl_Obj* copy) {
    copy->internalRep.ptrAndLongRep = source->internalRep.ptrAndLongRep;
    copy->typePtr = &vdmsObj_type;
}

void update_handle_string(Tcl_Obj* value) {
    void* object = value->internalRep.ptrAndLongRep.ptr;
    uint32_t class_code = class_of(value);
    if (!object) {
        rule_obj_set_string(value, "", 0);
        return;
    }
    if (object == model_builtins.application) {
        rule_obj_set_string(value, ApplicationText.data(), ApplicationText.size());
        return;
    }
    char text[48];
    int length = std::snprintf(text, sizeof text, "i.%u.%lx", class_code, reinterpret_cast<unsigned long>(object));
    rule_obj_set_string(value, text, static_cast<size_t>(length));
    // Without this record set_handle_from_any would refuse the text. An outdated handle is not
    // recorded, since its address belongs to no object of the present model.
    if (current(value)) rule_handles_record(object, class_code);
}

// "i.<decimal>.<hex>" and nothing else; 0 when the text is not of that form.
bool parse_handle_text(std::string_view text, uint32_t* class_code, uintptr_t* address) {
    if (!text.starts_with("i.")) return false;
    const char* end = text.data() + text.size();
    auto [after_code, code_error] = std::from_chars(text.data() + 2, end, *class_code);
    // For "i.12" the number ends at the end of the text, so that test must come before the
    // character is read.
    if (code_error != std::errc() || after_code == end || *after_code != '.') return false;
    const char* digits = after_code + 1;
    auto [after_address, address_error] = std::from_chars(digits, end, *address, 16);
    return address_error == std::errc() && after_address == end && after_address != digits;
}

int set_handle_from_any(Tcl_Interp* interp, Tcl_Obj* value) {
    int length = 0;
    // An outdated handle that never had a text gets it here, while its old representation is still
    // in place.
    const char* bytes = Tcl_GetStringFromObj(value, &length);
    std::string_view text(bytes, static_cast<size_t>(length));
    void* object = nullptr;
    uint32_t class_code = 0;
    // With no application loaded, the word falls through to the handle form and is refused there.
    if (text == ApplicationText && model_builtins.application) {
        object = model_builtins.application;
        class_code = CLASS_Application;
    } else if (!text.empty()) {
        uintptr_t address = 0;
        // The recorded class must equal the one in the text: "i.3.7f00" fails if that address was
        // recorded under class 7.
        if (!parse_handle_text(text, &class_code, &address) || class_code < 1 || class_code > CLASS_COUNT ||
            address == 0 || rule_handles_lookup(reinterpret_cast<void*>(address)) != class_code) {
            if (interp) rule_set_error_result(interp, bytes, ": ill formed object id", nullptr);
            return TCL_ERROR;
        }
        object = reinterpret_cast<void*>(address);
    }
    // The old representation is dropped only after every check has passed, so a refused value
    // keeps the type it had.
    rule_obj_free_intrep(value);
    store(value, object, class_code);
    return TCL_OK;
}

} // namespace

// The null entry is the release function: a handle owns nothing of its model object, so there is
// nothing to free.
const Tcl_ObjType vdmsObj_type = {"vdmsObj", nullptr, dup_handle, update_handle_string, set_handle_from_any};

// Each turn asks the model for a narrower class and goes on from the answer. It stops at a class
// without class_of, or when the answer is 0 or the same class.
uint32_t vdmsObj_refine(void* object, uint32_t class_code) {
    for (;;) {
        const ClassRecord& row = class_table[class_code];
        if (!row.class_of) return class_code;
        uint32_t concrete = model_object_class(object, class_code);
        if (concrete == 0 || concrete == class_code) return class_code;
        class_code = concrete;
    }
}

Tcl_Obj* vdmsObj_new(void* object, uint32_t class_code) {
    if (!object) return rule_constants.ready ? rule_constants.null_object : Tcl_NewObj();
    Tcl_Obj* value = Tcl_NewObj();
    // A new Tcl value starts with an empty text, which would make this handle read as the null
    // object if it stayed.
    Tcl_InvalidateStringRep(value);
    store(value, object, vdmsObj_refine(object, class_code));
    return value;
}

void vdmsObj_set(Tcl_Obj* value, void* object, uint32_t class_code) {
    uint32_t refined = object ? vdmsObj_refine(object, class_code) : 0;
    // The old representation must be freed before store overwrites it, and the old text dropped
    // because it describes the former content.
    rule_obj_free_intrep(value);
    Tcl_InvalidateStringRep(value);
    store(value, object, refined);
}

int vdmsObj_get(Tcl_Interp* interp, Tcl_Obj* value, RuleHandle* handle) {
    // The type is tested first, because the epoch can be read only from a representation of this
    // type. On failure the caller's handle is left unchanged.
    if (value->typePtr != &vdmsObj_type || !current(value)) {
        if (set_handle_from_any(interp, value) != TCL_OK) return TCL_ERROR;
    }
    handle->object = value->internalRep.ptrAndLongRep.ptr;
    handle->class_code = class_of(value);
    return TCL_OK;
}

} // namespace fen
