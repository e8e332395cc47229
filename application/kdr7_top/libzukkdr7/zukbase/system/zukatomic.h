// Lock-free atomic counters and exchange. Safe on memory shared between
// processes (the debug log applies them to its shared segment).
#pragma once

#include <cstdint>

class ZUKAtomic {
public:
    static int32_t Increment(int32_t volatile* p) { return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST); }
    static uint32_t Increment(uint32_t volatile* p) { return __atomic_add_fetch(p, 1u, __ATOMIC_SEQ_CST); }
    static int64_t Increment(int64_t volatile* p) { return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST); }
    static uint64_t Increment(uint64_t volatile* p) { return __atomic_add_fetch(p, 1u, __ATOMIC_SEQ_CST); }

    static int32_t Decrement(int32_t volatile* p) { return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST); }
    static uint32_t Decrement(uint32_t volatile* p) { return __atomic_sub_fetch(p, 1u, __ATOMIC_SEQ_CST); }
    static int64_t Decrement(int64_t volatile* p) { return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST); }
    static uint64_t Decrement(uint64_t volatile* p) { return __atomic_sub_fetch(p, 1u, __ATOMIC_SEQ_CST); }

    static void* Exchange(void* volatile* p, void* v) { return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST); }
    static int32_t Exchange(int32_t volatile* p, int32_t v) { return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST); }
    static uint32_t Exchange(uint32_t volatile* p, uint32_t v) { return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST); }
    static int64_t Exchange(int64_t volatile* p, int64_t v) { return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST); }
    static uint64_t Exchange(uint64_t volatile* p, uint64_t v) { return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST); }

    // Plain sequentially consistent load and store, for fields that other
    // threads or processes change with the operations above.
    template <typename T>
    static T Load(T volatile* p) { return __atomic_load_n(p, __ATOMIC_SEQ_CST); }
    template <typename T>
    static void Store(T volatile* p, T v) { __atomic_store_n(p, v, __ATOMIC_SEQ_CST); }
};

static_assert(__atomic_always_lock_free(sizeof(uint64_t), 0), "64-bit atomics must be lock-free");
