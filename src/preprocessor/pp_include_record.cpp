#include "preprocessor/pp_include_record.h"

#include "model/file_registry.h"
#include "model/model.h"
#include "preprocessor/pp_events.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_source_options.h"

namespace fen {

void pp_include_record(const char* name) {
    const std::optional<std::string>& source = pp_source_options().source;
    if (source && *source == name) return;
    pp_events.include_recorded(name);
    int line = pp_current_line();
    File* including = pp_current_file_object();
    // An empty source that only keeps the line of the file below while it is read next.
    PpSource* record = pp_source_new(1, name);
    record->file = file_of_path(name);
    FileInclusion* inclusion = FileInclusion_new();
    Origin_set_place(inclusion, including, static_cast<uint32_t>(line));
    FileInclusion_set_included(inclusion, record->file);
    Application_add_fileInclusion(model_builtins.application, inclusion);
}

} // namespace fen
