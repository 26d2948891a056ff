/*
 * Writes the entity store as an entities result file: the definitions, the declarations, then the
 * class, attribute, metric and relation instances, and END. Each part opens a Section, which sets
 * the separators between rows and closes the braces. Files and components bring their own ids,
 * while names and the other rows draw theirs from idseq_next. write_declarations runs first among
 * the row writers and gives the names their ids, which the later parts only look up. The relation
 * part comes last because it sorts the store's component list in place.
 */
#include "results/entwrite.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "metrics/entstore.h"
#include "metrics/idseq.h"
#include "results/entmetric.h"
#include "results/entresult.h"
#include "support/entdef.h"
#include "support/err.h"
#include "support/path.h"
#include "support/slist.h"

namespace fen {

EntNameRow EntNameTable[] = {
    {nullptr, "FILE"},   {nullptr, "COMPONENT"}, {nullptr, "LANG"},  {nullptr, "NOM"},    {nullptr, "NUM_LIG"},
    {nullptr, "STRING"}, {nullptr, "INTEGER"},   {nullptr, "FLOAT"}, {nullptr, "FATHER"}, {nullptr, nullptr},
};

// The order of the rows fixes the order in which metrics draw their ids. N1 and n1 are separate
// metrics, which works because entwrite_name_id compares with case.
EntNameRow EntMetricTable[] = {
    {nullptr, "STMT"},
    {nullptr, "CALL_PATHS"},
    {nullptr, "CALL"},
    {nullptr, "VG"},
    {nullptr, "LEVL"},
    {nullptr, "GOTO"},
    {nullptr, "RETU"},
    {nullptr, "N_OUT"},
    {nullptr, "PARA"},
    {nullptr, "LVAR"},
    {nullptr, "UPRO"},
    {nullptr, "MACP"},
    {nullptr, "MACC"},
    {nullptr, "N1"},
    {nullptr, "n1"},
    {nullptr, "N2"},
    {nullptr, "n2"},
    {nullptr, "BCOM"},
    {nullptr, "lc_comm"},
    {nullptr, "CCOM"},
    {nullptr, "BCOB"},
    {nullptr, "LCOB"},
    {nullptr, "CCOB"},
    {nullptr, "PATH"},
    {nullptr, "COND_STRUCT"},
    {nullptr, "lc_line"},
    {nullptr, "ct_andthen"},
    {nullptr, "ct_orelse"},
    {nullptr, "ct_ternary"},
    {nullptr, "ct_switch"},
    {nullptr, "ct_case"},
    {nullptr, "ct_for"},
    {nullptr, "ct_while"},
    {nullptr, "ct_dowhile"},
    {nullptr, "ct_if"},
    {nullptr, "ct_casepath"},
    {nullptr, "ct_break_inloop"},
    {nullptr, "ct_continue"},
    {nullptr, "ct_break_inswitch"},
    {nullptr, "ct_bran"},
    {nullptr, "ct_decis"},
    {nullptr, "ct_nest"},
    {nullptr, "ct_loop"},
    {nullptr, "lc_parse"},
    {nullptr, nullptr},
};

namespace {

// Rows are separated by "," and each ends with a newline.
class Section {
public:
    Section(FILE* stream, const char* name) : stream_(stream) { entwrite_section_begin(stream, name); }
    ~Section() {
        // Without rows there is no line to end, and the section is just its opening and closing
        // lines.
        if (rows_) std::fputc('\n', stream_);
        entwrite_section_end(stream_);
    }
    // A copy would write the end of the section a second time.
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    // Writes the separator owed to the previous row before handing out the stream, so call it once
    // per row and only when the row will really be written.
    FILE* row() {
        if (rows_++) std::fputs(",\n", stream_);
        return stream_;
    }

private:
    FILE* stream_;
    int rows_ = 0;
};

const char* id_of(const char* name) {
    return entwrite_name_id(EntNameTable, name);
}

void quad(Section& section, const char* a, const char* b, const char* c, const char* d) {
    std::fprintf(section.row(), "{\"%s\",\"%s\",\"%s\",\"%s\"}", a, b, c, d);
}

template <class T>
T* element_of(SListCell* cell) {
    return static_cast<T*>(cell->element);
}

SListCell* first_cell(SList* list) {
    return list ? list->head : nullptr;
}

// The result is never NULL, so the sort can compare components that have neither a file nor a file
// text; those count as having an empty name.
const char* file_name_of(const EntComponent* component) {
    if (component->file && component->file->name) return component->file->name;
    return component->file_text ? component->file_text : "";
}

// With no ids given yet, the draws run COMPONENT, FILE, STRING, LANG, INTEGER, NUM_LIG, FLOAT,
// then the 44 metrics and FATHER, 52 in all. The inner blocks matter too: each ends its Section
// before the next one begins.
void write_declarations(FILE* stream) {
    // Ids are requested in this order, which fixes their numbers.
    const char* component = id_of("COMPONENT");
    const char* file = id_of("FILE");
    {
        Section section(stream, "class");
        std::fprintf(section.row(), "{\"%s\",\"%s\"}", file, "FILE");
        std::fprintf(section.row(), "{\"%s\",\"%s\"}", component, "COMPONENT");
    }
    const char* string_type = id_of("STRING");
    {
        Section section(stream, "attribute");
        quad(section, id_of("LANG"), "LANG", file, string_type);
        // Requested before the call below, because C++ leaves the evaluation order of arguments
        // open and two new ids in one call could swap numbers.
        const char* integer_type = id_of("INTEGER");
        quad(section, id_of("NUM_LIG"), "NUM_LIG", component, integer_type);
    }
    {
        Section section(stream, "type");
        for (const char* type : {"INTEGER", "FLOAT", "STRING"})
            std::fprintf(section.row(), "{\"%s\",\"%s\"}", id_of(type), type);
    }
    {
        Section section(stream, "metric");
        // FLOAT already has its id from the type section, so each row draws at most the metric's
        // id.
        for (EntNameRow* metric = EntMetricTable; metric->name; ++metric)
            quad(section, entwrite_name_id(EntMetricTable, metric->name), metric->name, component, id_of("FLOAT"));
    }
    Section section(stream, "relation");
    quad(section, id_of("FATHER"), "FATHER", component, file);
}

void write_class_instances(FILE* stream) {
    Section section(stream, "class_instance");
    for (SListCell* cell = first_cell(entity_store.files); cell; cell = cell->next) {
        const EntFile* file = element_of<EntFile>(cell);
        std::fprintf(section.row(), "{\"%u\",", file->id);
        entdef_write_string(stream, file->name);
        std::fprintf(stream, ",\"%s\"}", id_of("FILE"));
    }
    for (SListCell* cell = first_cell(entity_store.components); cell; cell = cell->next) {
        const EntComponent* component = element_of<EntComponent>(cell);
        std::fprintf(section.row(), "{\"%u\",", component->id);
        entdef_write_string(stream, component->name);
        std::fprintf(stream, ",\"%s\"}", id_of("COMPONENT"));
    }
}

void write_attribute_instances(FILE* stream) {
    Section section(stream, "attribute_instance");
    for (SListCell* cell = first_cell(entity_store.files); cell; cell = cell->next) {
        // LANG was given its id by the declarations, so idseq_next makes the only draw in this
        // call and the order of evaluation cannot change the numbers.
        std::fprintf(section.row(), "{\"%u\",\"C\",\"%s\",\"%u\"}", idseq_next(), id_of("LANG"),
                     element_of<EntFile>(cell)->id);
    }
    for (SListCell* cell = first_cell(entity_store.components); cell; cell = cell->next) {
        const EntComponent* component = element_of<EntComponent>(cell);
        std::fprintf(section.row(), "{\"%u\",\"%u\",\"%s\",\"%u\"}", idseq_next(), component->line, id_of("NUM_LIG"),
                     component->id);
    }
}

void write_metric_instances(FILE* stream) {
    Section section(stream, "metric_instance");
    for (SListCell* cell = first_cell(entity_store.components); cell; cell = cell->next) {
        const EntComponent* component = element_of<EntComponent>(cell);
        for (const EntMetricValue& value : entmetric_values(component)) {
            const char* metric = entwrite_name_id(EntMetricTable, value.metric.c_str());
            // A value whose metric is not in the table is left out. The test stands before row()
            // and idseq_next(), so it leaves neither a stray comma nor a gap in the ids.
            if (!metric) continue;
            // The width pads inside the quotes: 3.5 becomes "   3.50". The reader's conversion of
            // FLOAT values skips those blanks.
            std::fprintf(section.row(), "{\"%u\",\"%7.2f\",\"%s\",\"%u\"}", idseq_next(),
                         static_cast<double>(value.value), metric, component->id);
        }
    }
}

// One row per file: the ids of its components, in the order they were met.
void write_relation_instances(FILE* stream) {
    Section section(stream, "relation_instance");
    // The Section is already open, so a store without components still gets an empty
    // relation_instance section.
    if (!entity_store.components) return;
    // Brings the components of one file next to each other, which the grouping loop below relies
    // on.
    slist_sort(entity_store.components, entwrite_component_file_order);
    for (SListCell* cell = entity_store.components->head; cell;) {
        const EntFile* file = element_of<EntComponent>(cell)->file;
        if (!file) {
            cell = cell->next;
            continue;
        }
        std::fprintf(section.row(), "{\"%u\",\"%s\",\"%u\",{", idseq_next(), id_of("FATHER"), file->id);
        const char* separator = "";
        // Moves the outer loop's cell on to the first component of another file. Components 11 and
        // 12 of file 3 followed by 13 of file 4 give one row with "11","12" and one with "13".
        for (; cell && element_of<EntComponent>(cell)->file == file; cell = cell->next) {
            std::fprintf(stream, "%s\"%u\"", separator, element_of<EntComponent>(cell)->id);
            separator = ",";
        }
        std::fputs("} }", stream);
    }
}

} // namespace

// The id text is made on the first request and kept in the table, so later requests, even for
// another file, return the same pointer. The table owns it; callers must not free it.
const char* entwrite_name_id(EntNameRow* table, const char* name) {
    for (EntNameRow* row = table; row->name; ++row) {
        if (std::strcmp(row->name, name) != 0) continue;
        if (!row->id) row->id = strdup(std::to_string(idseq_next()).c_str());
        return row->id;
    }
    return nullptr;
}

// Empties the store even when the file could not be opened.
void entstore_write(const char* path) {
    entwrite_file(path);
    entstore_free_all();
}

void entstore_free_ids() {
    entwrite_free_ids();
}

// Pointers returned earlier by entwrite_name_id are invalid after this. Clearing id is what makes
// the next request draw a new number.
void entwrite_free_ids() {
    for (EntNameRow* table : {EntNameTable, EntMetricTable}) {
        for (EntNameRow* row = table; row->name; ++row) {
            std::free(row->id);
            row->id = nullptr;
        }
    }
}

void entwrite_section_begin(FILE* stream, const char* name) {
    std::fprintf(stream, "%s ::= {\n", name);
}

void entwrite_section_end(FILE* stream) {
    std::fputs("}\n\n", stream);
}

// A yes or no answer, not the three-way result qsort expects: equal names give 0 whichever comes
// first.
int entwrite_component_file_order(const void* a, const void* b) {
    return std::strcmp(file_name_of(static_cast<const EntComponent*>(a)),
                       file_name_of(static_cast<const EntComponent*>(b))) < 0;
}

void entwrite_file(const char* path) {
    FILE* stream = path_open(path, "w", SEV_ERROR);
    if (!stream) return;
    entdef_write_definitions(stream, ResultEntityTable);
    write_declarations(stream);
    write_class_instances(stream);
    write_attribute_instances(stream);
    write_metric_instances(stream);
    write_relation_instances(stream);
    std::fputs("END\n", stream);
    std::fclose(stream);
}

} // namespace fen
