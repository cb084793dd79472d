#include "tests/support/tool_runner.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zv::test {

// Not QProcess: Qt starts programs with vfork, whose child runs on the parent's own thread
// state unseen by ThreadSanitizer, which then loses the parent's lock history and reports races
// between accesses made under one lock. A plain fork keeps it exact.
bool runTool(const QString& program, const QStringList& arguments, QByteArray* output)
{
    std::vector<QByteArray> args {program.toLocal8Bit()};
    for (const QString& argument : arguments)
        args.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    while (child > 0) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0 && output)
            output->append(buffer, n);
        else if (n == 0 || (n < 0 && errno != EINTR))
            break;
    }
    ::close(pipeFds[0]);
    if (child < 0)
        return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QString toolOutput(const QString& program, const QStringList& arguments)
{
    QByteArray output;
    runTool(program, arguments, &output);
    return QString::fromUtf8(output);
}

}  // namespace zv::test
