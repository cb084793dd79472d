#include "studio/identification/lookup_runner.h"

#include "platform/win/messages.h"

#include <atomic>
#include <memory>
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
        for (TRequest& request : requests_)
            request.Thread.join();
    }

    void Run(std::function<TLookupAnswer()> work, std::function<void(TLookupAnswer)> done) override
    {
        std::lock_guard lock(mutex_);
        // Threads of answered requests are joined here, so their number stays that of the
        // requests still running.
        std::erase_if(requests_, [](TRequest& request) {
            if (!request.Finished->load())
                return false;
            request.Thread.join();
            return true;
        });
        auto finished = std::make_shared<std::atomic<bool>>(false);
        TRequest& request = requests_.emplace_back();
        request.Finished = finished;
        request.Thread = std::thread(
            [alive = alive_, finished, work = std::move(work), done = std::move(done)]() mutable {
                TLookupAnswer answer = work();
                finished->store(true);
                if (!alive->load())
                    return;
                win::PostToMainThread([alive, done = std::move(done), answer = std::move(answer)] {
                    if (alive->load())
                        done(answer);
                });
            });
    }

private:
    struct TRequest {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Finished;
    };

    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::mutex mutex_;
    std::vector<TRequest> requests_;
};

}  // namespace lookuprunner

std::unique_ptr<TLookupRunner> MakeThreadLookupRunner()
{
    return std::make_unique<lookuprunner::TThreadLookupRunner>();
}
