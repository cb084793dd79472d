/*
 * Recycles list iterators so that frequent clones need no new allocation. Take marks an iterator
 * with its pool, and TPoolReturn uses that mark to give it back. A pool belongs to the first
 * thread that takes from it or gives to it.
 */
#include "library/model/iterator_pool.h"

#include "library/model/list_iterator.h"

#include <QtGlobal>

#include <algorithm>

namespace iterator_pool_detail {
namespace {
std::vector<Pool*>& registeredPools()
{
    // A function-local static exists from the first call on, so pools can register during static
    // initialization in any order.
    static std::vector<Pool*> pools;
    return pools;
}
}  // namespace

Pool::Pool(TListIterator* (*make)()) : make_(make)
{}

Pool::~Pool() = default;

void Pool::checkThread()
{
    if (!owned_) {
        owner_ = std::this_thread::get_id();
        owned_ = true;
    } else if (owner_ != std::this_thread::get_id()) {
        qFatal("An iterator pool was used outside the thread that owns it");
    }
}

TListIterator* Pool::Take()
{
    checkThread();
    TListIterator* iterator = nullptr;
    if (idle_.empty()) {
        iterator = make_();
    } else {
        iterator = idle_.back().release();
        idle_.pop_back();
    }
    iterator->Pooled = true;
    iterator->Pool = this;
    return iterator;
}

void Pool::Give(TListIterator* iterator)
{
    checkThread();
    // Resetting before storing keeps idle iterators from holding pointers to lists that may be
    // freed meanwhile.
    iterator->ResetForPool();
    idle_.emplace_back(iterator);
}

void Pool::FreeIdle()
{
    // Iterators still lent out are not in idle_ and can be given back later.
    idle_.clear();
}

void registerPool(Pool& pool)
{
    auto& pools = registeredPools();
    if (std::find(pools.begin(), pools.end(), &pool) == pools.end())
        pools.push_back(&pool);
}
}  // namespace iterator_pool_detail

void TPoolReturn::operator()(TListIterator* iterator) const
{
    if (iterator == nullptr)
        return;
    if (iterator->Pool)
        iterator->Pool->Give(iterator);
    else
        delete iterator;
}

void FreeIteratorPools()
{
    for (iterator_pool_detail::Pool* pool : iterator_pool_detail::registeredPools())
        pool->FreeIdle();
}
