// zv-tagedit FILE... [--artist T] [--title T] [--album T] [--track N] [--year T] [--genre T]
//                    [--comment T] [--picture JPEG] [--lyrics TEXT]
//
// Loads each file through the tag facade (without guesses from its name), sets the fields
// given, saves through TMP3Tag::SaveToFile and, with --picture or --lyrics, embeds them through
// TMP3Tag::WritePictureAndLyrics. An MP3 without any tag gets an ID3v2 tag. Prints one JSON
// object per file: {"path", "ok"} and "error" when it failed; a failure is also named with its
// reason on standard error. Exit code 0 only when every file was saved; 2 for a usage error.
#include "foundation/files/wide_paths.h"
#include "tags/facade/audio_types.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"
#include "tests/tools/cli/tool_cli.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

const char kUsage[]
    = "usage: zv-tagedit FILE... [--artist T] [--title T] [--album T] [--track N] [--year T]\n"
      "                  [--genre T] [--comment T] [--picture JPEG] [--lyrics TEXT]\n"
      "  sets the given tags of each MP3, Ogg Vorbis or WMA file and saves it; a picture\n"
      "  (front cover) and lyrics go into MP3 and WMA files\n";

// AudioFileType's numbers of the formats whose tags are written.
enum : int { kMp3Type = 0, kOggType = 1, kWmaType = 2 };

const QStringList kOptions
    = {QStringLiteral("--artist"),  QStringLiteral("--title"),   QStringLiteral("--album"),
       QStringLiteral("--track"),   QStringLiteral("--year"),    QStringLiteral("--genre"),
       QStringLiteral("--comment"), QStringLiteral("--picture"), QStringLiteral("--lyrics")};

void Print(const QString& path, const QString& error)
{
    QJsonObject o;
    o.insert(QStringLiteral("path"), path);
    o.insert(QStringLiteral("ok"), error.isEmpty());
    if (!error.isEmpty())
        o.insert(QStringLiteral("error"), error);
    std::printf("%s\n", QJsonDocument(o).toJson(QJsonDocument::Compact).constData());
}

// Why the file cannot take the edit before anything is written, empty when it can.
QString Refusal(const QString& path, const QMap<QString, QString>& set)
{
    const int type = AudioFileType(path);
    if (type < 0 || !ReadProblem(path).isEmpty())
        return NoRecordReason(path, true);
    if (type != kMp3Type && type != kOggType && type != kWmaType)
        return QStringLiteral(
                   "%1 tags are read-only here (tags are written to MP3, Ogg Vorbis and WMA files)")
            .arg(ExtractFileExtW(path).toUpper());
    const bool embeds = set.contains(QStringLiteral("--picture")) || set.contains(QStringLiteral("--lyrics"));
    if (embeds && type == kOggType)
        return QStringLiteral("pictures and lyrics go into MP3 and WMA files only");
    const QString picture = set.value(QStringLiteral("--picture"));
    if (!picture.isEmpty()) {
        const QString pictureProblem = ReadProblem(picture);
        if (!pictureProblem.isEmpty())
            return QStringLiteral("the picture ") + picture + QStringLiteral(": ") + pictureProblem;
    }
    return {};
}

// The reason a write failed: what the system says about the file and its folder, else `what`.
QString WriteFailure(const QString& path, const QString& what)
{
    const QString problem = WriteProblem(path);
    return problem.isEmpty() ? what : what + QStringLiteral(": ") + problem;
}

// The error text, empty when the file was saved.
QString Edit(const QString& path, const QMap<QString, QString>& set)
{
    const QString refusal = Refusal(path, set);
    if (!refusal.isEmpty())
        return refusal;
    const std::unique_ptr<TMP3Tag> tag(ReadTagFromPath(path, false));
    if (!tag || !tag->Valid)
        return NoRecordReason(path, true);
    if (AudioFileType(path) == kMp3Type && !tag->HasID3v1 && !tag->HasID3v2)
        tag->HasID3v2 = true;
    const auto value = [&](const char* option) { return set.value(QLatin1String(option)); };
    const auto given = [&](const char* option) { return set.contains(QLatin1String(option)); };
    if (given("--artist"))
        tag->SetArtist(value("--artist"));
    if (given("--title"))
        tag->SetTitle(value("--title"));
    if (given("--album"))
        tag->SetAlbum(value("--album"));
    if (given("--track"))
        tag->SetTrackNumber(value("--track").toInt());
    if (given("--year"))
        tag->SetYear(value("--year"));
    if (given("--genre"))
        tag->SetGenre(value("--genre"));
    if (given("--comment"))
        tag->SetComment(value("--comment"));
    if (!tag->SaveToFile())
        return WriteFailure(path, QStringLiteral("saving the tags failed"));
    if ((given("--picture") || given("--lyrics"))
        && !TMP3Tag::WritePictureAndLyrics(path, value("--picture"), false, true, value("--lyrics")))
        return WriteFailure(path, QStringLiteral("writing the picture or lyrics failed"));
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TToolCli cli("zv-tagedit", kUsage, argc, argv);
    if (cli.HelpAsked())
        return cli.Help();
    const QStringList& arguments = cli.Arguments();
    QStringList files;
    QMap<QString, QString> set;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1String("--"))) {
            files.append(argument);
            continue;
        }
        if (!kOptions.contains(argument))
            return cli.UsageError(QStringLiteral("unknown option ") + argument);
        if (i + 1 >= arguments.size())
            return cli.UsageError(argument + QStringLiteral(" needs a value"));
        set.insert(argument, arguments[++i]);
    }
    if (files.isEmpty())
        return cli.UsageError(QStringLiteral("no file given"));
    if (set.contains(QStringLiteral("--track"))) {
        bool number = false;
        if (set.value(QStringLiteral("--track")).toInt(&number) < 0 || !number)
            return cli.UsageError(QStringLiteral("--track needs a number of 0 or more"));
    }
    for (const QString& file : files) {
        const QString error = Edit(file, set);
        Print(file, error);
        if (!error.isEmpty())
            cli.Fail(file, error);
    }
    return cli.ExitCode();
}
