#include "kept_macros.h"

#include <clang/Lex/MacroInfo.h>
#include <clang/Lex/Preprocessor.h>

#include "directive_context.h"

namespace fen {

bool KeptMacros::is_kept(llvm::StringRef name) const {
    // _Pragma is an operator, never a use to keep.
    if (name == "_Pragma") return false;
    return listed_.count(name.str()) != expand_listed_only_;
}

void KeptMacros::defined(clang::IdentifierInfo& name, clang::MacroInfo* macro) {
    if (!is_kept(name.getName())) return;
    // A name stays watched through #undef and #pragma pop_macro: the look-up finds its current
    // definition, whichever way it came.
    watched_.try_emplace(&name, Watched{macro, macro->isEnabled()});
    name.setOutOfDate(true);
}

void KeptMacros::updateOutOfDateIdentifier(clang::IdentifierInfo& name) {
    auto it = watched_.find(&name);
    if (it == watched_.end()) return;
    // The mark is lifted for the look-up of the current definition and put back, so that every
    // look-up comes here again.
    name.setOutOfDate(false);
    clang::MacroInfo* macro = pp_.getMacroInfo(&name);
    name.setOutOfDate(true);
    if (!macro) return;
    Watched& entry = it->second;
    if (entry.macro != macro) entry = {macro, macro->isEnabled()};
    const bool wanted = fp_in_directive(pp_);
    if (entry.enabled == wanted) return;
    // A macro that the preprocessor disabled itself is being expanded: leave it to the preprocessor.
    if (wanted && !macro->isEnabled())
        macro->EnableMacro();
    else if (!wanted && macro->isEnabled())
        macro->DisableMacro();
    entry.enabled = wanted;
}

} // namespace fen
