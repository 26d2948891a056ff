#include "preprocess.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <unordered_set>

#include <clang/Basic/Diagnostic.h>
#include <clang/Basic/DiagnosticOptions.h>
#include <clang/Basic/FileManager.h>
#include <clang/Basic/LangOptions.h>
#include <clang/Basic/SourceManager.h>
#include <clang/Basic/TargetInfo.h>
#include <clang/Basic/TargetOptions.h>
#include <clang/Lex/HeaderSearch.h>
#include <clang/Lex/HeaderSearchOptions.h>
#include <clang/Lex/ModuleLoader.h>
#include <clang/Lex/Preprocessor.h>
#include <clang/Lex/PreprocessorOptions.h>
#include <llvm/Support/Host.h>

#include "annotator.h"
#include "conditions.h"
#include "definitions.h"
#include "diagnostics.h"
#include "dialect.h"
#include "kept_macros.h"
#include "output_writer.h"
#include "stack_budget.h"
#include "support/err.h"
#include "support/path.h"

namespace fen {

namespace {

// The support library's path functions hand back malloc'd text.
using MallocText = std::unique_ptr<char, decltype(&std::free)>;

// The macro list is a warning when it cannot be read, as in the analyser; the definitions file an
// error.
struct Wanted {
    const char* what;
    Diagnostics::Kind missing;
};

constexpr Wanted kMacroList{"macro list", Diagnostics::Kind::Warning};
constexpr Wanted kDefinitionsFile{"definitions file", Diagnostics::Kind::Error};

void report_unreadable(Diagnostics& diags, const std::string& file, const Wanted& wanted) {
    diags.report(wanted.missing, "", 0, file + ": cannot read the " + wanted.what);
}

// The file a path names once "~", "~user" and variables are expanded; nullopt after a diagnostic
// when it cannot be expanded or is not a readable file.
std::optional<std::string> readable_file(const std::string& path, const Wanted& what, Diagnostics& diags) {
    MallocText expanded(path_expand(path.c_str(), SEV_NONE), &std::free);
    if (!expanded) {
        diags.report(what.missing, "", 0, path + ": cannot expand the name (undefined variable or unknown user)");
        return std::nullopt;
    }
    std::string file = expanded.get();
    // Already expanded: path_kind takes the name as it stands.
    if (path_kind(file.c_str()) != 2) {
        report_unreadable(diags, file, what);
        return std::nullopt;
    }
    return file;
}

// The list is looked for where the analyser looks for its own, so that both sides agree: the named
// one, else (reported when it was named) the search; none found is no list.
std::unordered_set<std::string> read_macro_list(const FpOptions& options, Diagnostics& diags) {
    std::unordered_set<std::string> names;
    std::optional<std::string> file;
    if (!options.macro_list_file.empty()) file = readable_file(options.macro_list_file, kMacroList, diags);
    if (!file) {
        MallocText found(path_find(nullptr, "FEN_CC_MAC", ".fen_cc.mac", 1, 1, "$FEN_UTIL"), &std::free);
        if (found) file = readable_file(found.get(), kMacroList, diags);
    }
    if (!file) return names;
    std::ifstream in(*file);
    if (!in) report_unreadable(diags, *file, kMacroList);
    for (std::string word; in >> word;) names.insert(word);
    return names;
}

Predefinitions read_predefinitions(const FpOptions& options, Diagnostics& diags) {
    Predefinitions predefs;
    fpdef_undefine_library_builtins(predefs);
    if (!options.definitions_file.empty()) {
        const auto file = readable_file(options.definitions_file, kDefinitionsFile, diags);
        if (file && !fpdef_read_file(*file, predefs, [&](int line, const std::string& message) {
                diags.report(Diagnostics::Kind::Warning, *file, line, message);
            }))
            report_unreadable(diags, *file, kDefinitionsFile);
    }
    fpdef_add_options(options.macros, predefs);
    return predefs;
}

// -I directories first (searched for both include forms), then the definitions file's, which are
// the compiler's own and so system directories.
void set_search_paths(clang::HeaderSearch& headers, clang::FileManager& files, const FpOptions& options,
                      const Predefinitions& predefs) {
    std::vector<clang::DirectoryLookup> dirs;
    for (const std::string& dir : options.include_dirs)
        if (auto entry = files.getOptionalDirectoryRef(dir)) dirs.emplace_back(*entry, clang::SrcMgr::C_User, false);
    const unsigned system_start = static_cast<unsigned>(dirs.size());
    for (const std::string& dir : predefs.system_dirs)
        if (auto entry = files.getOptionalDirectoryRef(dir)) dirs.emplace_back(*entry, clang::SrcMgr::C_System, false);
    headers.SetSearchPaths(std::move(dirs), 0, system_start, false, llvm::DenseMap<unsigned, unsigned>());
}

int preprocess_here(const FpOptions& options, std::FILE* err) {
    Diagnostics consumer(err);
    const std::unordered_set<std::string> listed = read_macro_list(options, consumer);
    const Predefinitions predefs = read_predefinitions(options, consumer);

    std::FILE* out = std::fopen(options.output.c_str(), "w");
    if (!out) {
        consumer.report(Diagnostics::Kind::Error, "", 0, options.output + ": cannot write the output");
        return 2;
    }
    OutputWriter writer(out);

    clang::FileSystemOptions file_options;
    clang::FileManager files(file_options);
    llvm::IntrusiveRefCntPtr<clang::DiagnosticIDs> ids(new clang::DiagnosticIDs);
    llvm::IntrusiveRefCntPtr<clang::DiagnosticOptions> diag_options(new clang::DiagnosticOptions);
    clang::DiagnosticsEngine diags(ids, diag_options, &consumer, false);
    // A missing include must not silence what follows it.
    diags.setFatalsAsError(true);
    diags.setSeverityForGroup(clang::diag::Flavor::WarningOrError, "trigraphs", clang::diag::Severity::Ignored);
    // The compiler's own headers are not the user's to mend, as with a compiler.
    diags.setSuppressSystemWarnings(true);
    clang::SourceManager sources(diags, files);

    auto target_options = std::make_shared<clang::TargetOptions>();
    target_options->Triple = llvm::sys::getDefaultTargetTriple();
    llvm::IntrusiveRefCntPtr<clang::TargetInfo> target(clang::TargetInfo::CreateTargetInfo(diags, target_options));

    clang::LangOptions lang;
    fpdial_lang_options(fpdial_family(options.dialect), options.trigraphs, options.dollar_in_identifiers, lang);
    clang::HeaderSearch headers(std::make_shared<clang::HeaderSearchOptions>(), sources, diags, lang, target.get());
    set_search_paths(headers, files, options, predefs);

    auto source = files.getFileRef(options.source);
    if (!source) {
        writer.marker(1, options.source);
        consumer.report(Diagnostics::Kind::Error, "", 0, options.source + ": cannot open the source");
        writer.flush();
        std::fclose(out);
        // An unread source is no output at all: the analyser must not take it as a mere warning.
        return 2;
    }
    auto pp_options = std::make_shared<clang::PreprocessorOptions>();
    pp_options->UsePredefines = false;
    clang::TrivialModuleLoader modules;
    clang::Preprocessor pp(pp_options, diags, lang, sources, headers, modules);
    pp.Initialize(*target);
    // Bytes that are not text pass through as they stand, as in a compiler's preprocessed output.
    pp.setPreprocessedOutput(true);
    // Includes are searched as the analyser searches them: a missing one is reported by the
    // annotator, never looked for again in another way.
    pp.SetSuppressIncludeNotFoundError(true);
    pp.setPredefines(predefs.text);

    KeptMacros kept(pp, listed, options.expand_listed_only);
    for (const auto& entry : pp.macros(false))
        if (clang::MacroInfo* macro = pp.getMacroInfo(entry.first))
            kept.defined(*const_cast<clang::IdentifierInfo*>(entry.first), macro);
    pp.setExternalSource(&kept);
    // An include guard may be a kept macro: the guard check looks it up through the same hook.
    headers.SetExternalLookup(&kept);

    auto owned_conditions = std::make_unique<Conditions>(pp);
    Conditions* conditions = owned_conditions.get();
    pp.addPPCallbacks(std::move(owned_conditions));
    conditions->prepare(source->getFileEntry());
    sources.setMainFileID(sources.createFileID(*source, clang::SourceLocation(), clang::SrcMgr::C_User));

    auto owned = std::make_unique<Annotator>(pp, writer, kept, options.source);
    Annotator* annotator = owned.get();
    pp.addPPCallbacks(std::move(owned));
    pp.addCommentHandler(annotator);
    consumer.set_annotator(annotator);
    consumer.set_conditions(conditions);
    annotator->run();
    consumer.set_annotator(nullptr);
    consumer.set_conditions(nullptr);

    writer.flush();
    const bool written = writer.ok() && std::fclose(out) == 0;
    if (!written) {
        consumer.report(Diagnostics::Kind::Error, "", 0, options.output + ": cannot write the output");
        return 2;
    }
    return consumer.errors() > 0 ? 1 : 0;
}

} // namespace

int fp_preprocess(const FpOptions& options, std::FILE* err) {
    int status = 2;
    fpstack_run([&] { status = preprocess_here(options, err); });
    return status;
}

} // namespace fen
