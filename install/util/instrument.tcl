# Instrumentation script: writes the probe header that every instrumented copy
# includes. The analyser sets zpv_header (the header's path), zpv_header_file
# (the file the header is written into; the analyser puts it in place with the
# copy once both are whole), zpv_date (the source's date stamp) and zpv_func
# (one element per function of the source: name, number, nodes, calls,
# distinct callees, MC/DC row count, rows, largest condition count, highest
# decision number), then calls Instrument.
#
# The probes call hooks that a coverage runtime provides:
#   void zpv_hook_enter(const char *function, int number);
#   void zpv_hook_exit(const char *function, int number);
#   void zpv_hook_branch(const char *function, int number, int node);
#   void zpv_hook_call(const char *function, int number, int call, int callee, int index);
#   int  zpv_hook_condition(int decision, int term, int value);
#   int  zpv_hook_decision(int decision, const char *function, int number, int line,
#                          int context, int conditions, int id, int value);
# The header is plain C89, so copies build with -std=c89 -pedantic as well.

proc zpv_guard {path} {
    set name [file tail [zpv_file $path]]
    regsub -all {[^A-Za-z0-9]} $name _ name
    return "ZPV_HEADER_[string toupper $name]"
}

proc zpv_function_sizes {functions} {
    set lines {}
    foreach function $functions {
        if {[llength $function] < 9} continue
        set number [lindex $function 1]
        set conditions [lindex $function 7]
        set decisions [lindex $function 8]
        # Array sizes must be positive in C89.
        lappend lines "#define ZPV_CM_NEST_COMP$number [expr {$decisions + 1}]"
        lappend lines "#define ZPV_SZ_VECT_COMP$number [expr {$conditions + 1}]"
    }
    return [join $lines "\n"]
}

# The file a path names: Tcl's open would run a name beginning with '|' as a
# pipeline, and its file commands take a leading '~' as a home folder.
proc zpv_file {path} {
    if {[string index $path 0] in {| ~}} {
        return ./$path
    }
    return $path
}

# A header that cannot be written whole fails with its name and the system's
# reason; the analyser then leaves neither it nor the copy.
proc Instrument {} {
    global zpv_header zpv_header_file
    if {[catch {
        set out [open [zpv_file $zpv_header_file] w]
        try {
            zpv_write_header $out
        } on error {message options} {
            catch {close $out}
            return -options $options $message
        }
        # The close writes what is buffered: its failure is a failed write.
        close $out
    } message options]} {
        error "$zpv_header: [zpv_reason $message [dict get $options -errorcode]]"
    }
}

# The system's reason as the C library words it, or Tcl's message.
proc zpv_reason {message errorCode} {
    if {[lindex $errorCode 0] eq "POSIX"} {
        return [string toupper [lindex $errorCode 2] 0 0]
    }
    return $message
}

proc zpv_write_header {out} {
    global zpv_header zpv_date zpv_func
    set guard [zpv_guard $zpv_header]
    puts $out "/* Coverage probes of an instrumented source; date stamp: $zpv_date */"
    puts $out "#ifndef $guard"
    puts $out "#define $guard"
    puts $out {
#ifdef __cplusplus
extern "C" {
#endif
void zpv_hook_enter(const char *function, int number);
void zpv_hook_exit(const char *function, int number);
void zpv_hook_branch(const char *function, int number, int node);
void zpv_hook_call(const char *function, int number, int call, int callee, int index);
int zpv_hook_condition(int decision, int term, int value);
int zpv_hook_decision(int decision, const char *function, int number, int line,
                      int context, int conditions, int id, int value);
#ifdef __cplusplus
}
#endif

/* The copy holds the analyser's rendering of the system headers. va_arg is a call of
   __builtin_va_arg_incr with a null pointer to the argument's type, the type comparison a call
   of __builtin_types_compatible_ptr with null pointers to its two types, and the C library,
   read without the compiler's version, declares the _FloatN types as typedefs of the basic
   ones: give them back to the compiler. */
#ifdef __GNUC__
#define __builtin_va_arg_incr(ap, pointer) __builtin_va_arg(ap, __typeof__(*(pointer)))
#define __builtin_types_compatible_ptr(first, second) \
    __builtin_types_compatible_p(__typeof__(*(first)), __typeof__(*(second)))
#if __GNUC__ >= 7
#define _Float32 zpv_float32
#define _Float64 zpv_float64
#define _Float32x zpv_float32x
#define _Float64x zpv_float64x
#endif
#endif

#define ZPV_CD1(f, n) zpv_hook_enter(#f, n);
#define ZPV_CDF(f, n) zpv_hook_exit(#f, n);
#define ZPV_CDX(f, n, node) zpv_hook_branch(#f, n, node);
#define ZPV_CALL(f, n, call, callee, index) zpv_hook_call(#f, n, call, callee, index)
#define ZPV_MCDC_DEF_0(nest, size) (void)0
#define ZPV_EVAL_0(decision, term, condition) zpv_hook_condition(decision, term, (condition) != 0)
#define ZPV_CM_0(decision, f, n, line, context, conditions, id, value) \
    zpv_hook_decision(decision, #f, n, line, context, conditions, id, (value) != 0)}
    set sizes [zpv_function_sizes $zpv_func]
    if {$sizes ne ""} {
        puts $out $sizes
    }
    puts $out "\n#endif"
}
