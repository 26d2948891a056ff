// The reader of the annotation comments in the full preprocessor's output:
// macro definitions, macro uses, expansion ends and include records.
#pragma once

namespace fen {

struct PpAnnotState {
    int last_key;   // key of the most recent annotation; the opening quote of an include record
    int macro_text; // the tokens come from macro expansion text
};

extern PpAnnotState pp_annot;

inline int pp_macro_text() {
    return pp_annot.macro_text;
}

// "/*", the marker and nothing else have been read; the in-string flag is set.
int pp_annotation_read();
// Every "/*" sets a neutral key; a comment that is no annotation clears it.
void pp_annot_begin_comment();
void pp_annot_not_annotation();
void pp_annot_reset();

} // namespace fen
