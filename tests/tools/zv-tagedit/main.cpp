// zv-tagedit FILE... [--artist T] [--title T] [--album T] [--track N] [--year T] [--genre T]
//                    [--comment T] [--picture JPEG] [--lyrics TEXT]
//
// Loads each file through the tag facade (without guesses from its name), sets the fields
// given, saves through TMP3Tag::SaveToFile and, with --picture or --lyrics, embeds them through
// TMP3Tag::WritePictureAndLyrics. An MP3 without any tag gets an ID3v2 tag. Prints one JSON
// object per file: {"path", "ok"} and "error" when it failed. Exit code 0 only when every file
// was saved; 2 for a usage error.
#include "tags/facade/audio_types.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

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

// The error text, empty when the file was saved.
QString Edit(const QString& path, const QMap<QString, QString>& set)
{
    const std::unique_ptr<TMP3Tag> tag(ReadTagFromPath(path, false));
    if (!tag || !tag->Valid)
        return QStringLiteral("cannot read the file's tags");
    if (AudioFileType(path) == 0 && !tag->HasID3v1 && !tag->HasID3v2)
        tag->HasID3v2 = true;
    const auto value = [&](const char* option) { return set.value(QLatin1String(option)); };
    const auto given = [&](const char* option) { return set.contains(QLatin1String(option)); };
    if (given("--artist"))
        tag->Artist = value("--artist");
    if (given("--title"))
        tag->Title = value("--title");
    if (given("--album"))
        tag->Album = value("--album");
    if (given("--track")) {
        bool number = false;
        const int track = value("--track").toInt(&number);
        if (!number || track < 0)
            return QStringLiteral("--track needs a number");
        tag->SetTrackNumber(track);
    }
    if (given("--year"))
        tag->Year = value("--year");
    if (given("--genre"))
        tag->SetGenre(value("--genre"));
    if (given("--comment"))
        tag->Comment = value("--comment");
    if (!tag->SaveToFile())
        return QStringLiteral("saving the tags failed");
    if ((given("--picture") || given("--lyrics"))
        && !TMP3Tag::WritePictureAndLyrics(path, value("--picture"), false, true, value("--lyrics")))
        return QStringLiteral("writing the picture or lyrics failed");
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QStringList files;
    QMap<QString, QString> set;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1String("--"))) {
            files.append(argument);
            continue;
        }
        if (!kOptions.contains(argument) || i + 1 >= arguments.size()) {
            std::fprintf(stderr, "zv-tagedit: unknown option or missing value: %s\n", qPrintable(argument));
            return 2;
        }
        set.insert(argument, arguments[++i]);
    }
    if (files.isEmpty()) {
        std::fprintf(stderr,
                     "usage: zv-tagedit FILE... [--artist T] [--title T] [--album T] [--track N] "
                     "[--year T] [--genre T] [--comment T] [--picture JPEG] [--lyrics TEXT]\n");
        return 2;
    }
    bool allSaved = true;
    for (const QString& file : files) {
        const QString error = Edit(file, set);
        Print(file, error);
        allSaved = allSaved && error.isEmpty();
    }
    return allSaved ? 0 : 1;
}
