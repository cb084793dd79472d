/*
 * Runs a program to its end and collects what it writes, through a fork, one or two pipes and a
 * poll loop. The public functions differ in how they turn arguments into bytes and whether errors
 * get a pipe of their own; run does the rest. It reads until the pipes close and only then waits
 * for the child, so a program that fills a pipe is not left stuck.
 */
#include "tests/support/tool_runner.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zv::test {
namespace {

// Not QProcess: Qt starts programs with vfork, whose child runs on the parent's own thread
// state unseen by ThreadSanitizer, which then loses the parent's lock history and reports races
// between accesses made under one lock. A plain fork keeps it exact. Without separateErrors the
// standard error goes into `output` in order with the standard output.
ToolRun run(const QByteArray& program, const QList<QByteArray>& arguments, bool separateErrors)
{
    ToolRun result;
    std::vector<QByteArray> args {program};
    for (const QByteArray& argument : arguments)
        args.push_back(argument);
    // Built before the fork, so the child has nothing to allocate. The pointers lead into args,
    // which must not change from here on.
    std::vector<char*> argv;
    for (QByteArray& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int outFds[2] = {-1, -1};
    int errFds[2] = {-1, -1};
    if (::pipe2(outFds, O_CLOEXEC) != 0)
        return result;
    if (separateErrors && ::pipe2(errFds, O_CLOEXEC) != 0) {
        ::close(outFds[0]);
        ::close(outFds[1]);
        return result;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Runs in the child only. If execvp returns, it failed, and _exit leaves with 127 without
        // running the exit handlers copied from the parent.
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        ::dup2(outFds[1], STDOUT_FILENO);
        ::dup2(separateErrors ? errFds[1] : outFds[1], STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(outFds[1]);
    // The parent must give up its write ends, or the reads below would never see the end of the
    // output.
    if (separateErrors)
        ::close(errFds[1]);
    struct pollfd fds[2] = {{outFds[0], POLLIN, 0}, {separateErrors ? errFds[0] : -1, POLLIN, 0}};
    QByteArray* sinks[2] = {&result.output, &result.errors};
    char buffer[4096];
    int open = separateErrors ? 2 : 1;
    while (child > 0 && open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // Tests for more than POLLIN, because a closed pipe may report only POLLHUP; the read
            // then returns 0.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, n);
            } else if (n == 0 || errno != EINTR) {
                // poll skips a negative descriptor, so a finished pipe no longer wakes the loop.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    ::close(outFds[0]);
    if (separateErrors)
        ::close(errFds[0]);
    if (child < 0)
        return result;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return result;
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace

bool runTool(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QList<QByteArray> args;
    for (const QString& argument : arguments)
        args.append(argument.toLocal8Bit());
    ToolRun result = run(program.toLocal8Bit(), args, false);
    // Appended, so text the caller already had in the array stays in front.
    if (output)
        output->append(result.output);
    return result.exitCode == 0;
}

QString toolOutput(const QString& program, const QStringList& arguments)
{
    QByteArray output;
    runTool(program, arguments, &output);
    return QString::fromUtf8(output);
}

ToolRun runToolBytes(const QString& program, const QList<QByteArray>& arguments)
{
    return run(program.toLocal8Bit(), arguments, true);
}

}  // namespace zv::test
