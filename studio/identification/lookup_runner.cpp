#include "studio/identification/lookup_runner.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace lookuprunner {

class TThreadLookupRunner final : public TLookupRunner {
public:
    ~TThreadLookupRunner() override
    {
        // Answers still queued for the window thread find the flag down and are dropped; the
        // threads are joined because their requests use the program's reply cache, which must
        // not vanish under them.
        alive_->store(false);
        std::lock_guard lock(mutex_);
        for (std::thread& thread : threads_)
            thread.join();
    }

    void Run(std::function<TLookupAnswer()> work, std::function<void(TLookupAnswer)> done) override
    {
        std::lock_guard lock(mutex_);
        threads_.emplace_back([alive = alive_, work = std::move(work), done = std::move(done)]() mutable {
            TLookupAnswer answer = work();
            if (!alive->load())
                return;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [alive, done = std::move(done), answer = std::move(answer)] {
                    if (alive->load())
                        done(answer);
                },
                Qt::QueuedConnection);
        });
    }

private:
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

}  // namespace lookuprunner

std::unique_ptr<TLookupRunner> MakeThreadLookupRunner()
{
    return std::make_unique<lookuprunner::TThreadLookupRunner>();
}
