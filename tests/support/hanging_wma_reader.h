#pragma once

// A WMA attribute reader that hangs on the file of one name until it is let go, for tests of the
// time the reading threads are given. It counts the reads the worker threads begin, by file name.
// Going out of scope lets a hanging read go and waits until it has left the hook.

#include "tags/wma/wma_tags.h"

#include <QFileInfo>
#include <QString>

#include <condition_variable>
#include <map>
#include <mutex>

namespace zv::test {

class HangingWmaReader {
public:
    explicit HangingWmaReader(QString hangingName) : hangingName_(std::move(hangingName))
    {
        SetWMABeforeReadForTests([this](const QString& fileName) { beforeRead(fileName); });
    }
    ~HangingWmaReader()
    {
        Release();
        WaitUntilNoneHangs();
        SetWMABeforeReadForTests(nullptr);
    }
    HangingWmaReader(const HangingWmaReader&) = delete;
    HangingWmaReader& operator=(const HangingWmaReader&) = delete;

    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(lock_);
            released_ = true;
        }
        changed_.notify_all();
    }
    int Reads(const QString& fileName) const
    {
        std::lock_guard<std::mutex> lock(lock_);
        const auto found = reads_.find(fileName);
        return found == reads_.end() ? 0 : found->second;
    }
    // Waits until no read hangs here any more.
    void WaitUntilNoneHangs()
    {
        std::unique_lock<std::mutex> lock(lock_);
        changed_.wait(lock, [this] { return inside_ == 0; });
    }

private:
    void beforeRead(const QString& path)
    {
        const QString name = QFileInfo(path).fileName();
        std::unique_lock<std::mutex> lock(lock_);
        ++reads_[name];
        if (name == hangingName_) {
            ++inside_;
            changed_.wait(lock, [this] { return released_; });
            --inside_;
            // Under the lock: once a waiter sees none inside, this object may be gone.
            changed_.notify_all();
        }
    }

    const QString hangingName_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool released_ = false;
    int inside_ = 0;
    std::map<QString, int> reads_;
};

}  // namespace zv::test
