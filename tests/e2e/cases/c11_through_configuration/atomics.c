/*
 * The flag serves as a lock that does not wait: bump returns -1 while it is held.
 */
#include <stdatomic.h>

atomic_int counter = ATOMIC_VAR_INIT(0);
atomic_flag busy = ATOMIC_FLAG_INIT;

int bump(int by)
{
    if (atomic_flag_test_and_set(&busy))
        return -1;
    /* Load and store are separate steps; the flag keeps other callers of bump from coming between
       them. */
    atomic_store(&counter, atomic_load(&counter) + 1);
    atomic_fetch_add(&counter, by);
    atomic_flag_clear(&busy);
    return (int)atomic_load(&counter);
}
