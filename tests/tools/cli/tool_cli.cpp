/*
 * Gives command-line tools one way of taking arguments, reporting failures and choosing an exit
 * code, and words the reasons those reports carry. Names arrive through DecodeArguments and go
 * back through EncodeFileNameBytes before each system call or error line, so both use the name's
 * own bytes. The problem functions only look at the file system and return text; a tool hands that
 * text to Fail, whose flag ExitCode reads at the end.
 */
#include "tests/tools/cli/tool_cli.h"

#include "foundation/files/find_search.h"
#include "foundation/files/wide_paths.h"
#include "platform/files/argument_bytes.h"
#include "platform/files/file_name_bytes.h"
#include "tags/facade/audio_types.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void WriteBytes(std::FILE* out, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out);
}

// The system's answer to access(2) for the path, empty when it allows `mode`.
QString AccessProblem(const QByteArray& native, int mode)
{
    // errno is read straight after the failed call, before another call can overwrite it.
    return ::access(native.constData(), mode) == 0 ? QString() : SystemErrorText(errno);
}

}  // namespace

TToolCli::TToolCli(const char* name, const char* usage, int argc, char** argv) : name_(name), usage_(usage)
{
    // Drops the program's own name, so the list holds only what the user typed.
    arguments_ = DecodeArguments(argc, argv).mid(1);
}

bool TToolCli::HelpAsked() const
{
    return arguments_.contains(QLatin1String("--help")) || arguments_.contains(QLatin1String("-h"));
}

int TToolCli::Help() const
{
    std::fputs(usage_, stdout);
    return 0;
}

int TToolCli::UsageError(const QString& problem) const
{
    std::fprintf(stderr, "%s: ", name_);
    WriteBytes(stderr, EncodeFileNameBytes(problem));
    std::fputc('\n', stderr);
    std::fputs(usage_, stderr);
    return 2;
}

void TToolCli::Fail(const QString& file, const QString& reason)
{
    failed_ = true;
    std::fprintf(stderr, "%s: ", name_);
    WriteBytes(stderr, EncodeFileNameBytes(file));
    // Only the file name needs its original bytes; the reason is plain text and goes out as UTF-8.
    WriteBytes(stderr, ": " + reason.toUtf8() + '\n');
}

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString ReadProblem(const QString& file)
{
    const QByteArray native = EncodeFileNameBytes(file);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return SystemErrorText(errno);
    // access() with R_OK would also succeed on a readable folder, so folders are refused first.
    if (S_ISDIR(st.st_mode))
        return SystemErrorText(EISDIR);
    return AccessProblem(native, R_OK);
}

QString FolderProblem(const QString& folder)
{
    const QByteArray native = EncodeFileNameBytes(folder);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return SystemErrorText(errno);
    if (!S_ISDIR(st.st_mode))
        return SystemErrorText(ENOTDIR);
    // Listing a folder needs read permission, reaching its entries needs search permission.
    return AccessProblem(native, R_OK | X_OK);
}

QString WriteProblem(const QString& file)
{
    // A file still to be made needs only its folder.
    const QByteArray native = EncodeFileNameBytes(file);
    if (::access(native.constData(), F_OK) == 0) {
        const QString problem = AccessProblem(native, W_OK);
        if (!problem.isEmpty())
            return problem;
    }
    // Checked even when the file itself is writable, because replacing a file changes its folder's
    // entries. A bare name such as "song.mp3" has no folder part and is checked against ".".
    const QString folder = ExtractFolderW(file);
    const QString folderProblem
        = AccessProblem(EncodeFileNameBytes(folder.isEmpty() ? QStringLiteral(".") : folder), W_OK | X_OK);
    return folderProblem.isEmpty() ? QString() : QStringLiteral("the folder: ") + folderProblem;
}

QString NoRecordReason(const QString& file, bool sizeFloor)
{
    const QString problem = ReadProblem(file);
    if (!problem.isEmpty())
        return problem;
    if (AudioFileType(file) < 0)
        return QStringLiteral("not a music file (mp3, ogg, wma, flac, aac, m4a or wav)");
    TWin32FindDataW data;
    // A file of 29,999 bytes gets this reason, one of 30,000 falls through to the last.
    if (sizeFloor && TWinExtW::GetFileFindData(file, data) && data.Size() < 30000)
        return QStringLiteral("under 30,000 bytes: files this small are left out of the library");
    // Reached by elimination, not by looking for tags, so call this only once reading has given no
    // record.
    return QStringLiteral("no tags and no audio found in it");
}
