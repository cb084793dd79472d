// zv-tagdump [--direct] [--bench] <file or folder>...
//
// For each file (folders are walked recursively) reads the tags through ReadTagFromFile, or
// with --direct through TMP3Tag::LoadFromFile alone (no size floor, no filter list, no
// file-name fallback), and prints one JSON object per line. A file that gives no record is
// printed with "ok": false and "error", and named with the reason on standard error; the run
// then ends with 1. With --bench only a last line "files=N seconds=S files_per_second=R" is
// printed; the time covers reading (the stat of each file included), not the folder walk.
#include "foundation/files/file_finder.h"
#include "foundation/files/find_search.h"
#include "tags/facade/audio_types.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"
#include "tests/tools/cli/tool_cli.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

const char kUsage[] = "usage: zv-tagdump [--direct] [--bench] <file or folder>...\n"
                      "  prints the tags of each file (folders walked) as one JSON object a line\n"
                      "  --direct  reads every file as it is (no size floor, no name guesses)\n"
                      "  --bench   prints only the count of files and the reading speed\n";

// The folder's files, its subfolders' included (hidden ones too), sorted; the argument itself
// when it is no folder. False for a folder that holds no file (links that lead nowhere or
// round in a loop are none).
bool Collect(const QString& argument, QStringList& files)
{
    TWin32FindDataW data;
    if (!TWinExtW::GetFileFindData(argument, data) || !data.IsFolder()) {
        files.append(argument);
        return true;
    }
    QStringList found;
    TFileFinderW::ListNamesInTree(argument, QStringLiteral("*"), &found, 0, true, 0, true, 1000, 0);
    found.sort();
    files.append(found);
    return !found.isEmpty();
}

std::unique_ptr<TMP3Tag> Read(const QString& path, bool direct)
{
    if (direct) {
        auto tag = std::make_unique<TMP3Tag>();
        tag->LoadFromFile(path);
        return tag;
    }
    TWin32FindDataW findData;
    if (!TWinExtW::GetFileFindData(path, findData))
        return nullptr;
    return std::unique_ptr<TMP3Tag>(ReadTagFromFile(path, false, findData.ftCreationTime,
                                                    static_cast<int64_t>(findData.Size()),
                                                    findData.ftLastWriteTime));
}

// Direct reads always give a record: "ok" then says whether ReadTagFromFile would accept it
// (tags found, or audio properties found).
bool Accepted(const TMP3Tag* tag, bool direct)
{
    return tag && (!direct || tag->Valid || (tag->Bitrate != 0 && tag->Duration != 0));
}

void Print(const QString& path, const TMP3Tag* tag, const QString& error)
{
    QJsonObject o;
    o.insert(QStringLiteral("path"), path);
    o.insert(QStringLiteral("ok"), error.isEmpty());
    if (!error.isEmpty())
        o.insert(QStringLiteral("error"), error);
    o.insert(QStringLiteral("type"), AudioFileType(path));
    if (tag) {
        o.insert(QStringLiteral("artist"), tag->Artist());
        o.insert(QStringLiteral("title"), tag->Title());
        o.insert(QStringLiteral("album"), tag->Album());
        o.insert(QStringLiteral("genre"), tag->GetGenreText());
        o.insert(QStringLiteral("year"), tag->Year());
        o.insert(QStringLiteral("comment"), tag->Comment());
        o.insert(QStringLiteral("track"), tag->TrackNumber);
        o.insert(QStringLiteral("duration"), qint64(tag->Duration));
        o.insert(QStringLiteral("bitrate"), qint64(tag->Bitrate));
        o.insert(QStringLiteral("filesize"), qint64(tag->FileSize));
        o.insert(QStringLiteral("has_id3v1"), tag->HasID3v1);
        o.insert(QStringLiteral("has_id3v2"), tag->HasID3v2);
    }
    const QByteArray line = QJsonDocument(o).toJson(QJsonDocument::Compact);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    // No application object: reading tags needs none, and making one costs a start-up that a
    // tool run once per file pays every time.
    TToolCli cli("zv-tagdump", kUsage, argc, argv);
    if (cli.HelpAsked())
        return cli.Help();
    bool direct = false;
    bool bench = false;
    QStringList files;
    bool named = false;
    for (const QString& arg : cli.Arguments()) {
        if (arg == QLatin1String("--direct"))
            direct = true;
        else if (arg == QLatin1String("--bench"))
            bench = true;
        else if (arg.startsWith(QLatin1String("--")))
            return cli.UsageError(QStringLiteral("unknown option ") + arg);
        else {
            named = true;
            if (!Collect(arg, files))
                cli.Fail(arg, QStringLiteral("the folder holds no music"));
        }
    }
    if (!named)
        return cli.UsageError(QStringLiteral("no file or folder given"));
    if (bench) {
        int valid = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const QString& path : files)
            valid += Read(path, direct) != nullptr;
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("files=%lld seconds=%.3f files_per_second=%.0f\n", static_cast<long long>(files.size()),
                    seconds, seconds > 0 ? files.size() / seconds : 0.0);
        return valid > 0 ? 0 : 1;
    }
    for (const QString& path : files) {
        const auto tag = Read(path, direct);
        const QString error = Accepted(tag.get(), direct) ? QString() : NoRecordReason(path, !direct);
        Print(path, tag.get(), error);
        if (!error.isEmpty())
            cli.Fail(path, error);
    }
    return cli.ExitCode();
}
