// The record of one analyser call: the program's names, the saved arguments,
// the switches, the file lists of the line with their iterators, and the
// settings of the job that live beside the record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fen {

struct SList;

// One file list of the line and its iterator.
struct JobFileList {
    SList* files;
    char* current;
    int32_t started; // 0 until the first next after an add
};

struct AnalysisJob {
    char* program_name;
    char* platform_name;
    char* command_rest;
    int32_t saved_argc;
    char** saved_argv;
    int32_t batch;
    int32_t keep_line_comments;
    char* inst_suffix;
    char* inst_prefix;
    int32_t prefix_given;
    int32_t suffix_given;
    JobFileList sources;
    JobFileList inst_sources;
    JobFileList sta_files;
    JobFileList cb_files;
    JobFileList mtr_files;
    JobFileList dck_files;
    JobFileList objects;
    char* def_file;
    char* mac_file;
    char* compiler;
    int32_t instrument;
    int32_t no_update;
    int32_t cache_on;
    std::vector<std::string> compiler_options;
    int32_t compile_only;
    char* output_file;
    char* output_dir;
    int32_t cppopt_count;
    char** cppopt;
    char* marker_path;
    char* result_dir;
    int32_t marker_written;
};

extern AnalysisJob analysis_job;

// Settings of the job beside the record.
struct JobSettings {
    int32_t metrics;            // -nomtr clears it
    int32_t no_condition;       // 1 unless -cond was given on the line
    int32_t full_preprocessing; // -nocccp clears it
    char* tcl_script;           // NULL: "instrument.tcl"
    char* source_datestamp;     // of the source being analysed
};

extern JobSettings job_settings;

void job_set_program_path(const char* path);
void job_set_args(int argc, char** argv);
void job_free_argv();
const char* job_program_name();
const char* job_platform_name();
void job_build_command_rest(int argc, char** argv);
const char* job_command_rest();

int job_cache_on();
int job_cache_load_mode();
int job_instrument();
void job_set_instrument(int on);
int job_metrics();
void job_set_metrics(int on);
const char* job_tcl_script();
void job_set_tcl_script(const char* name);
int job_full_preprocessing();
void job_set_full_preprocessing(int on);
int job_no_condition();
void job_set_no_condition(int on);
// FEN_PROC_INST: compile flags for instrumented sources, or NULL.
const char* job_proc_inst_flags();
const char* job_source_datestamp();
void job_set_source_datestamp(const char* stamp);

void job_set_def_file(const char* path);
const char* job_def_file();
// Keeps the name only when the file is readable; warns otherwise.
void job_set_mac_file(const char* path);
const char* job_mac_file();
void job_set_compiler(const char* command);
const char* job_compiler();

// File lists: add returns the stored name (the equal one of a unique list).
const char* job_add_source(const char* name);
const char* job_next_source();
const char* job_current_source();
const char* job_add_inst_source(const char* name);
const char* job_next_inst_source();
const char* job_current_inst_source();
const char* job_add_sta(const char* name);
const char* job_next_sta();
const char* job_current_sta();
const char* job_add_cb(const char* name);
const char* job_next_cb();
const char* job_current_cb();
const char* job_add_mtr(const char* name);
const char* job_next_mtr();
const char* job_current_mtr();
const char* job_add_dck(const char* name);
const char* job_next_dck();
const char* job_current_dck();
void job_free_dck();
// Also adds the readable .sta and .mtr siblings of the object.
const char* job_add_object(const char* name);
const char* job_next_object();
const char* job_current_object();
void job_objects_use_instrumented();

// 1 when two strings are equal.
int str_equal_cb(const void* a, const void* b);

// Frees the line's part of the job.
void job_free();
// Everything back to the start of a run.
void job_reset_for_tests();

} // namespace fen
