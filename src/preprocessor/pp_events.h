// No layer installs the six extension points: their defaults do nothing.
// What the preprocessor tells the layers above it: a table of callbacks they
// install, so that the preprocessor includes nothing of theirs. Every slot is
// set (the defaults do nothing, or what the preprocessor alone would do),
// but for the newline count, which is null while nobody listens: it would be
// a call for every line read.
#pragma once

namespace fen {

struct PpCommand;

struct PpEvents {
    // Extension points for a client observing the preprocessor.
    void (*macro_defined)(const char* name);
    void (*macro_body)(void* model_slot, const char* text);
    void (*expansion_nested)(void* outer_slot, void* inner_slot);
    void (*macro_used)(void* model_slot);
    void (*include_begin)(const char* name, int quoted);
    void (*include_end)(const char* name);

    // Annotations of the full preprocessor's output: a definition (parameters
    // only for a function-like macro) and a use, with the text it reads as.
    void (*annotated_object_macro)(const char* name);
    void (*annotated_function_macro)(const char* name, char** parameters, int count);
    void (*annotated_macro_use)(const char* text, int with_arguments);
    // Whether the -cb counting counts a use read now.
    int (*use_counted_here)();
    // An include record names a file the source depends on.
    void (*include_recorded)(const char* name);

    // Newlines read (below 0: given back); null while nobody counts them.
    void (*newlines_read)(int delta);
    // The file name messages are reported under.
    const char* (*message_file)();
    // Runs the outside preprocessor; the wait status.
    int (*run_full_preprocessor)(const PpCommand& command, const char* output_name);
};

extern PpEvents pp_events;

PpEvents pp_default_events();
void pp_set_events(const PpEvents& events);

} // namespace fen
