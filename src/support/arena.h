// The model arena: one range of address space reserved at the first use, from
// which the model's pools take their blocks. Objects in it refer to each other
// by Ref, a 32-bit offset in units of 4 bytes, half a pointer: the model is
// mostly references, so it takes about half the memory it would with
// pointers. The range holds at most 16 GiB of objects.
//
// With FEN_POOL_MALLOC every element is its own malloc'd block (the pools'
// sanitizer mode): a Ref then holds the plain pointer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fen {

inline constexpr unsigned ArenaUnitShift = 2;

// The arena's first byte; none before the first arena_take.
extern unsigned char* arena_base;

// `size` zeroed bytes aligned to `align` (at most 16), never given back; the
// fatal "Insufficient memory allocation." when the range or the system has no
// more (then nullptr, if the exit handler returns).
void* arena_take(size_t size, size_t align);
// Bytes of the range taken so far.
size_t arena_used();

// The fatal error of a Ref given an object outside the arena.
[[noreturn]] void arena_foreign(const void* object);

#ifdef FEN_POOL_MALLOC

template <class T>
struct Ref {
    T* pointer;
    Ref() = default;
    constexpr Ref(std::nullptr_t) : pointer(nullptr) {}
    T* get() const { return pointer; }
    void set(T* object) { pointer = object; }
    uintptr_t bits() const { return reinterpret_cast<uintptr_t>(pointer); }
#else

inline uint32_t arena_offset(const void* object) {
    if (!object) return 0;
    const uintptr_t distance = reinterpret_cast<uintptr_t>(object) - reinterpret_cast<uintptr_t>(arena_base);
    if (distance >> (32 + ArenaUnitShift)) arena_foreign(object);
    return static_cast<uint32_t>(distance >> ArenaUnitShift);
}

inline void* arena_object(uint32_t offset) {
    return offset ? arena_base + (static_cast<uintptr_t>(offset) << ArenaUnitShift) : nullptr;
}

// A reference from one arena object to another; zeroed memory is none.
template <class T>
struct Ref {
    uint32_t offset;
    Ref() = default;
    // So that `c ? ref : nullptr` is a Ref.
    constexpr Ref(std::nullptr_t) : offset(0) {}
    T* get() const { return static_cast<T*>(arena_object(offset)); }
    void set(T* object) { offset = arena_offset(object); }
    // Equal for the same object, 0 for none: a key for tables of objects.
    uintptr_t bits() const { return offset; }
#endif
    operator T*() const {
        return get();
    }
    T* operator->() const {
        return get();
    }
    // A static_cast to a derived class, as from the pointer.
    template <class U>
    explicit operator U*() const {
        return static_cast<U*>(get());
    }
    Ref& operator=(T* object) {
        set(object);
        return *this;
    }
};

// A Ref at any place, read and written without its type (the generic walks
// over the model's records).
inline void* ref_load(const void* slot) {
    return static_cast<const Ref<void>*>(slot)->get();
}
inline void ref_store(void* slot, void* object) {
    static_cast<Ref<void>*>(slot)->set(object);
}

} // namespace fen
