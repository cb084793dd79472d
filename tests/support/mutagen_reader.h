#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// What python3-mutagen, a tag reader independent of ours, reads from files.
namespace zv::test {

// The Python that has mutagen (Debian's python3-mutagen lives beside the system's Python, which
// need not be the first python3 on the path); empty when none has it.
QString MutagenPython();

// For each file of `folder` mutagen knows, by file name: the first value of each of its "easy"
// keys (e.g. "artist", "title", "tracknumber"), empty where the file has none. Empty when the
// reader fails; its error is printed.
QMap<QString, QStringList> MutagenEasyFields(const QString& python, const QString& folder,
                                             const QStringList& keys);

// The front cover's bytes and the lyrics mutagen reads from an MP3 (ID3v2 APIC of type 3,
// the first USLT) or a WMA file ("WM/Picture" of type 3, "WM/Lyrics"); ok false when the reader
// fails (its error is printed).
struct MutagenPictureAndLyrics {
    bool ok = false;
    QByteArray picture;
    QString lyrics;
};
MutagenPictureAndLyrics MutagenFrontCoverAndLyrics(const QString& python, const QString& file);

}  // namespace zv::test
