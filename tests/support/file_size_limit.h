#pragma once

#include <cstdint>

#include <sys/resource.h>

namespace zv::test {

// Limits the size of the files this process writes (RLIMIT_FSIZE, which holds even for root)
// for the object's lifetime, so a writer meets a full disk half-way: a write past the limit
// fails with EFBIG instead of ending the process (SIGXFSZ is ignored). Not for tests that run
// threads writing elsewhere at the same time.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::int64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit was set.
    bool active() const { return active_; }

private:
    rlimit saved_ {};
    bool active_ = false;
};

}  // namespace zv::test
