/*
 * Keeps the active callback table, which starts with the defaults. pp_set_events replaces it
 * whole, so a client starts from pp_default_events and changes the slots it wants.
 */
#include "preprocessor/pp_events.h"

#include "preprocessor/pp_input.h"
#include "preprocessor/pp_source.h"
#include "support/sys.h"

namespace fen {

PpEvents pp_events = pp_default_events();

PpEvents pp_default_events() {
    // The entries are matched to the slots by position, so their order must follow PpEvents.
    return PpEvents{
        [](const char*) {},      [](void*, const char*) {},
        [](void*, void*) {},     [](void*) {},
        [](const char*, int) {}, [](const char*) {},
        [](const char*) {},      [](const char*, char**, int) {},
        [](const char*, int) {}, [] { return 0; },
        [](const char*) {},      nullptr,
        pp_current_file_name,    [](const PpCommand& command, const char*) { return sys_run(command.words); },
    };
}

void pp_set_events(const PpEvents& events) {
    pp_events = events;
}

} // namespace fen
