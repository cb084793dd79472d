/*
 * Runs short mutagen scripts in a Python interpreter and parses what they print. The caller gets
 * the interpreter from MutagenPython and passes it to the two readers. One reads tab-separated
 * lines for a whole folder, the other a JSON object for a single file.
 */
#include "tests/support/mutagen_reader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cstdio>

namespace zv::test {

QString MutagenPython()
{
    for (const QString& python : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import mutagen")});
        // waitForFinished is also false when the program could not be started, so a missing
        // interpreter is passed over like one whose import of mutagen fails with a nonzero exit
        // code.
        if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit
            && probe.exitCode() == 0)
            return python;
    }
    return {};
}

QMap<QString, QStringList> MutagenEasyFields(const QString& python, const QString& folder,
                                             const QStringList& keys)
{
    static const char* const script = R"(import sys, os, mutagen
folder, keys = sys.argv[1], sys.argv[2:]
for name in sorted(os.listdir(folder)):
    f = mutagen.File(os.path.join(folder, name), easy=True)
    if f is None:
        continue
    fields = [(f.get(key) or [''])[0] for key in keys]
    sys.stdout.write('\t'.join([name] + fields) + '\n')
)";
    QProcess reader;
    reader.start(python, QStringList {QStringLiteral("-c"), QString::fromUtf8(script), folder} + keys);
    QMap<QString, QStringList> files;
    // After a time-out the script may still be running; it is killed when reader goes out of
    // scope.
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit
        || reader.exitCode() != 0) {
        std::printf("mutagen: %s\n", reader.readAllStandardError().constData());
        return files;
    }
    for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n')) {
        const QStringList parts = line.split(u'\t');
        // With two keys a line must split into three parts, the name and two values. The empty
        // piece after the last newline has one part and is dropped.
        if (parts.size() == keys.size() + 1)
            files.insert(parts[0], parts.mid(1));
    }
    return files;
}

// For a WMA cover the script skips two UTF-16 strings from offset 5, two bytes at a time to stay
// aligned: "image/png" takes 18 bytes and its end mark 2, an empty description 2, so the picture
// starts at 27. It travels as base64 because JSON holds only text.
MutagenPictureAndLyrics MutagenFrontCoverAndLyrics(const QString& python, const QString& file)
{
    // An ASF picture attribute: type, 32-bit little-endian size, MIME type and description as
    // UTF-16 ending in two zero bytes, then the bytes.
    static const char* const script = R"(import sys, json, base64
from mutagen.id3 import ID3
from mutagen.asf import ASF
path = sys.argv[1]
picture, lyrics = b'', ''
if path.lower().endswith('.wma'):
    tags = ASF(path).tags
    for value in tags.get('WM/Picture', []):
        data = value.value
        size, at = int.from_bytes(data[1:5], 'little'), 5
        for _ in range(2):
            while data[at:at + 2] != b'\0\0':
                at += 2
            at += 2
        if data[0] == 3:
            picture = data[at:at + size]
            break
    found = tags.get('WM/Lyrics', [])
    lyrics = str(found[0]) if found else ''
else:
    tags = ID3(path)
    for frame in tags.getall('APIC'):
        if frame.type == 3:
            picture = frame.data
            break
    found = tags.getall('USLT')
    lyrics = found[0].text if found else ''
print(json.dumps({'picture': base64.b64encode(picture).decode(), 'lyrics': lyrics}))
)";
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), file});
    MutagenPictureAndLyrics result;
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit
        || reader.exitCode() != 0) {
        std::printf("mutagen: %s\n", reader.readAllStandardError().constData());
        return result;
    }
    const QJsonObject read = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    // The script prints both keys even for a file with neither cover nor lyrics, so ok is then
    // still true; an empty object means the output did not parse.
    result.ok = !read.isEmpty();
    result.picture = QByteArray::fromBase64(read.value(QStringLiteral("picture")).toString().toLatin1());
    result.lyrics = read.value(QStringLiteral("lyrics")).toString();
    return result;
}

}  // namespace zv::test
