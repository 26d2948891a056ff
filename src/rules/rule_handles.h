// The handle registry: the model objects whose handle texts the rule engine
// has handed out, with the class code each text names. A text becomes a
// pointer only when the registry holds it. The registry belongs to one model:
// it follows the shared Tcl constants, and each new set of them starts a new
// epoch with an empty registry.
#pragma once

#include <cstdint>

namespace fen {

// The epoch of the current model's constants; it changes whenever they were
// created afresh since the last call.
uint32_t rule_handles_epoch();
// Records that a handle text of the object with that class code was handed out.
void rule_handles_record(const void* object, uint32_t class_code);
// The class code recorded for the object in the current epoch, or 0.
uint32_t rule_handles_lookup(const void* object);

} // namespace fen
