/*
 * Clock readings, sleeps and the stopwatch all rest on the class library's clock, so replacing
 * that clock moves them together. Memory figures come from the sysinfo call and are squeezed into
 * 32-bit fields. Switch lookups go through one search that yields an index, from which the
 * presence test and the text getter are derived. Launching either runs a file directly or hands it
 * to xdg-open, and reports the outcome as a number.
 */
#include "foundation/system/system_services.h"

#include "foundation/files/wide_paths.h"
#include "foundation/text/text_utils.h"
#include "platform/vcl/clock/clock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <sys/sysinfo.h>

#include <algorithm>

std::int64_t GetTimeMs64()
{
    return vcl::ClockMs();
}

// Keeps the low 32 bits of the 64-bit reading: 4294967301 reads as 5.
std::uint32_t GetTimeMs()
{
    return static_cast<std::uint32_t>(GetTimeMs64());
}

void SleepMs(std::int64_t Milliseconds)
{
    // The integer division must come first, as it drops the remainder: 7 / 2 gives 3, and 3 * 2
    // sleeps 6.
    vcl::ClockSleep(Milliseconds / kTimerGranularityMs * kTimerGranularityMs);
}

void SleepUntilMs(std::int64_t DeadlineMs)
{
    vcl::ClockSleepUntil(DeadlineMs);
}

// The start is set back in time: with the clock at 10000 and 500 already elapsed, start_ is 9500,
// and at 10200 Elapsed gives 700.
SoExactTimer::SoExactTimer(std::int64_t InitialElapsed) : start_(GetTimeMs64() - InitialElapsed)
{}

void SoExactTimer::Restart()
{
    start_ = GetTimeMs64();
}

std::int64_t SoExactTimer::Elapsed() const
{
    return GetTimeMs64() - start_;
}

namespace {

// Values that do not fit stop at the largest 32-bit number; a plain cast would make exactly 4 GB
// read as 0.
std::uint32_t clamp32(unsigned long long value)
{
    return static_cast<std::uint32_t>(std::min<unsigned long long>(value, 0xFFFFFFFFull));
}

}  // namespace

void GetMemoryStatus(TMemoryStatus& Status)
{
    Status = TMemoryStatus {};
    Status.dwLength = sizeof(TMemoryStatus);
    struct sysinfo info {};
    // On failure the caller gets a record with only dwLength filled in.
    if (sysinfo(&info) != 0)
        return;
    // sysinfo counts memory in blocks of mem_unit bytes; a unit of 0 is taken as 1 so that the
    // figures do not vanish.
    const unsigned long long unit = info.mem_unit ? info.mem_unit : 1;
    const unsigned long long total = info.totalram * unit;
    const unsigned long long avail = (info.freeram + info.bufferram) * unit;
    Status.dwTotalPhys = clamp32(total);
    Status.dwAvailPhys = clamp32(avail);
    // Worked out from the unclamped sizes: 8 GB with 6 GB available gives 100 - 75 = 25, while the
    // clamped fields would both read 0xFFFFFFFF and give 0. A total of 0 must not reach the
    // division.
    Status.dwMemoryLoad = total ? static_cast<std::uint32_t>(100 - avail * 100 / total) : 0;
    // The page file figures count physical memory and swap together.
    Status.dwTotalPageFile = clamp32(total + info.totalswap * unit);
    Status.dwAvailPageFile = clamp32(avail + info.freeswap * unit);
    // A 32-bit process's address space, as the record has always described it.
    Status.dwTotalVirtual = 0x7FFE0000u;
    Status.dwAvailVirtual = 0x7FFE0000u;
}

int FindCommandLineSwitch(const QString& Name, const QStringList& arguments)
{
    QString key = Name.toLower();
    if (key.isEmpty())
        return -1;
    const qsizetype star = key.indexOf(QLatin1Char('*'));
    const bool partial = star >= 0;
    // Text after the star is ignored unless the star comes first: "/play*" and "/play*er" both
    // search for "/play", "*list" for "list".
    if (partial)
        key = star == 0 ? key.mid(1) : key.left(star);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString arg = arguments[i].toLower();
        // A switch followed by a quoted value is compared without the value, so /open"a b" still
        // equals "/open".
        const qsizetype quote = arg.indexOf(QLatin1Char('"'));
        if (quote >= 0)
            arg.truncate(quote);
        if (arg.isEmpty() || !arg.contains(key))
            continue;
        // With a star, containing the key anywhere in the argument is enough; otherwise the whole
        // argument must equal it. The first match wins.
        if (partial || arg == key)
            return static_cast<int>(i);
    }
    return -1;
}

int FindCommandLineSwitch(const QString& Name)
{
    return FindCommandLineSwitch(Name, QCoreApplication::arguments());
}

bool HasCommandLineSwitch(const QString& Name)
{
    return FindCommandLineSwitch(Name) != -1;
}

QString GetCommandLineSwitch(const QString& Name, const QStringList& arguments)
{
    const int index = FindCommandLineSwitch(Name, arguments);
    if (index < 0)
        return {};
    // Taken from the list by index, so the lower-casing done for the search does not reach the
    // result.
    return StripEnclosed(arguments[index], QLatin1Char('"'), QLatin1Char('"'));
}

QString GetCommandLineSwitch(const QString& Name)
{
    return GetCommandLineSwitch(Name, QCoreApplication::arguments());
}

int ShellExecuteWithArgs(std::uintptr_t /*Window*/, const QString& /*Verb*/, const QString& FileName,
                         const QString& Arg1, const QString& Arg2, const QString& Arg3, const QString& Arg4,
                         const QString& Arg5)
{
    constexpr int kStarted = 33;
    constexpr int kFileNotFound = 2;
    constexpr int kNotStarted = 31;
    if (FileName.isEmpty())
        return 0;
    const QFileInfo info(FileName);
    const bool isAddress = FileName.contains(QLatin1String("://"));
    if (!isAddress && !info.exists())
        return kFileNotFound;
    QString folder = GetParentFolder(FileName, 1, false);
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    bool started = false;
    // Directories usually carry the execute permission too, so isFile keeps them out of this
    // branch; they go to the desktop's handler.
    if (!isAddress && info.isFile() && info.isExecutable()) {
        // Each non-empty argument is passed whole, as one element of the list: callers that
        // quoted an argument for a command line get their quotes taken off, and a double quote
        // or blank inside an argument never splits it, since no command line is ever parsed.
        QStringList args;
        for (const QString* arg : {&Arg1, &Arg2, &Arg3, &Arg4, &Arg5}) {
            if (arg->isEmpty())
                continue;
            // The size test keeps a lone double quote as it is. A pair with nothing between them
            // becomes an empty argument, which is still passed on.
            const bool quoted
                = arg->size() >= 2 && arg->startsWith(QLatin1Char('"')) && arg->endsWith(QLatin1Char('"'));
            args << (quoted ? arg->mid(1, arg->size() - 2) : *arg);
        }
        // The absolute path keeps a bare file name from being looked up in PATH.
        started = QProcess::startDetached(info.absoluteFilePath(), args, folder);
    } else {
        started = QProcess::startDetached(QStringLiteral("xdg-open"), {FileName}, folder);
    }
    return started ? kStarted : kNotStarted;
}
