/*
 * Lowers the soft file size limit and puts it back; the hard limit stays untouched, so raising it
 * again needs no privilege.
 */
#include "tests/support/file_size_limit.h"

#include <csignal>

namespace zv::test {

FileSizeLimit::FileSizeLimit(std::int64_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0)
        return;
    rlimit limited = saved_;
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    active_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (active_)
        ::setrlimit(RLIMIT_FSIZE, &saved_);
}

}  // namespace zv::test
