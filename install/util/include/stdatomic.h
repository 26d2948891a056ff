/* <stdatomic.h> as the analyser reads it, found before the compiler's own,
   whose atomic types and type-generic macros no analysed dialect parses.
   Each atomic type is its plain type and each generic operation a function
   declared without a prototype, since its argument types follow those of
   the atomic object: every use stays a call of the name written. Operations
   that give the object's value are declared to give a long. */
#ifndef FEN_STDATOMIC_H
#define FEN_STDATOMIC_H

#include <stddef.h>
#include <stdint.h>

typedef enum {
    memory_order_relaxed,
    memory_order_consume,
    memory_order_acquire,
    memory_order_release,
    memory_order_acq_rel,
    memory_order_seq_cst
} memory_order;

typedef _Bool atomic_bool;
typedef char atomic_char;
typedef signed char atomic_schar;
typedef unsigned char atomic_uchar;
typedef short atomic_short;
typedef unsigned short atomic_ushort;
typedef int atomic_int;
typedef unsigned int atomic_uint;
typedef long atomic_long;
typedef unsigned long atomic_ulong;
typedef long long atomic_llong;
typedef unsigned long long atomic_ullong;
typedef uint_least16_t atomic_char16_t;
typedef uint_least32_t atomic_char32_t;
typedef wchar_t atomic_wchar_t;
typedef int_least8_t atomic_int_least8_t;
typedef uint_least8_t atomic_uint_least8_t;
typedef int_least16_t atomic_int_least16_t;
typedef uint_least16_t atomic_uint_least16_t;
typedef int_least32_t atomic_int_least32_t;
typedef uint_least32_t atomic_uint_least32_t;
typedef int_least64_t atomic_int_least64_t;
typedef uint_least64_t atomic_uint_least64_t;
typedef int_fast8_t atomic_int_fast8_t;
typedef uint_fast8_t atomic_uint_fast8_t;
typedef int_fast16_t atomic_int_fast16_t;
typedef uint_fast16_t atomic_uint_fast16_t;
typedef int_fast32_t atomic_int_fast32_t;
typedef uint_fast32_t atomic_uint_fast32_t;
typedef int_fast64_t atomic_int_fast64_t;
typedef uint_fast64_t atomic_uint_fast64_t;
typedef intptr_t atomic_intptr_t;
typedef uintptr_t atomic_uintptr_t;
typedef size_t atomic_size_t;
typedef ptrdiff_t atomic_ptrdiff_t;
typedef intmax_t atomic_intmax_t;
typedef uintmax_t atomic_uintmax_t;

typedef struct {
    _Bool __val;
} atomic_flag;

#define ATOMIC_BOOL_LOCK_FREE 2
#define ATOMIC_CHAR_LOCK_FREE 2
#define ATOMIC_CHAR16_T_LOCK_FREE 2
#define ATOMIC_CHAR32_T_LOCK_FREE 2
#define ATOMIC_WCHAR_T_LOCK_FREE 2
#define ATOMIC_SHORT_LOCK_FREE 2
#define ATOMIC_INT_LOCK_FREE 2
#define ATOMIC_LONG_LOCK_FREE 2
#define ATOMIC_LLONG_LOCK_FREE 2
#define ATOMIC_POINTER_LOCK_FREE 2

#define ATOMIC_FLAG_INIT { 0 }
#define ATOMIC_VAR_INIT(value) (value)
#define kill_dependency(y) (y)

extern void atomic_thread_fence(memory_order order);
extern void atomic_signal_fence(memory_order order);

extern void atomic_init();
extern _Bool atomic_is_lock_free();
extern void atomic_store();
extern void atomic_store_explicit();
extern long atomic_load();
extern long atomic_load_explicit();
extern long atomic_exchange();
extern long atomic_exchange_explicit();
extern _Bool atomic_compare_exchange_strong();
extern _Bool atomic_compare_exchange_strong_explicit();
extern _Bool atomic_compare_exchange_weak();
extern _Bool atomic_compare_exchange_weak_explicit();
extern long atomic_fetch_add();
extern long atomic_fetch_add_explicit();
extern long atomic_fetch_sub();
extern long atomic_fetch_sub_explicit();
extern long atomic_fetch_or();
extern long atomic_fetch_or_explicit();
extern long atomic_fetch_xor();
extern long atomic_fetch_xor_explicit();
extern long atomic_fetch_and();
extern long atomic_fetch_and_explicit();

extern _Bool atomic_flag_test_and_set(volatile atomic_flag *object);
extern _Bool atomic_flag_test_and_set_explicit(volatile atomic_flag *object, memory_order order);
extern void atomic_flag_clear(volatile atomic_flag *object);
extern void atomic_flag_clear_explicit(volatile atomic_flag *object, memory_order order);

#endif
