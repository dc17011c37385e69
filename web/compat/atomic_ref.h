#pragma once

// Emscripten 3.1.6's C++ library has no std::atomic_ref. The wasm modules
// run on one thread, where the compiler's atomic builtins on the referenced
// object do all that the solver asks of it. Included ahead of every source
// of the wasm builds only.
#include <atomic>
#include <version>

#if !defined(__cpp_lib_atomic_ref)
namespace std {

template <typename T>
class atomic_ref {
  public:
    explicit atomic_ref(T& object) : object_(&object) {}

    T load(memory_order = memory_order_seq_cst) const {
        return __atomic_load_n(object_, __ATOMIC_SEQ_CST);
    }

    void store(T value, memory_order = memory_order_seq_cst) const {
        __atomic_store_n(object_, value, __ATOMIC_SEQ_CST);
    }

    bool compare_exchange_strong(T& expected, T desired,
                                 memory_order = memory_order_seq_cst) const {
        return __atomic_compare_exchange_n(object_, &expected, desired, false, __ATOMIC_SEQ_CST,
                                           __ATOMIC_SEQ_CST);
    }

    T fetch_add(T value, memory_order = memory_order_seq_cst) const {
        return __atomic_fetch_add(object_, value, __ATOMIC_SEQ_CST);
    }

  private:
    T* object_;
};

}  // namespace std
#endif
