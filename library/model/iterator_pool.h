#pragma once

#include <memory>
#include <thread>
#include <vector>

// Pools of short-lived iterator copies. A taker holds its copy in a TPooled handle; the copy
// goes back to its pool when the handle dies, and the pool hands out only copies that nobody
// holds (a new one when all are taken), so no two takers ever share a copy. Each pool belongs to
// the thread that first used it (the window thread): a use from another thread is a programming
// error and ends the process. FreeIteratorPools, at the model's shutdown, frees the idle copies.
class TListIterator;

struct TPoolReturn {
    void operator()(TListIterator* iterator) const;
};

template <typename T>
using TPooled = std::unique_ptr<T, TPoolReturn>;

namespace iterator_pool_detail {
// The free copies of one iterator class; copies are created by `make`.
class Pool {
public:
    explicit Pool(TListIterator* (*make)());
    // Out of line: the idle copies are deleted where their class is complete.
    ~Pool();
    TListIterator* Take();
    void Give(TListIterator* iterator);
    void FreeIdle();
    int IdleCount() const { return static_cast<int>(idle_.size()); }

private:
    void checkThread();
    TListIterator* (*make_)();
    std::vector<std::unique_ptr<TListIterator>> idle_;
    std::thread::id owner_;
    bool owned_ = false;
};

template <typename T>
Pool& poolOf()
{
    static Pool pool([]() -> TListIterator* { return new T(); });
    return pool;
}

void registerPool(Pool& pool);
}  // namespace iterator_pool_detail

// A copy from T's pool (default-constructed state; the caller sets it up).
template <typename T>
TPooled<T> TakePooled()
{
    auto& pool = iterator_pool_detail::poolOf<T>();
    iterator_pool_detail::registerPool(pool);
    return TPooled<T>(static_cast<T*>(pool.Take()));
}

// The number of idle copies in T's pool (tests).
template <typename T>
int IdlePooledCount()
{
    return iterator_pool_detail::poolOf<T>().IdleCount();
}

void FreeIteratorPools();
