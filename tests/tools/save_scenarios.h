#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the tag-writing tests of tests/tools share with their long runs in tests/tools/slow:
// zv-tagedit runs, MP3 fixtures, and the two scenarios that are run short in the default run
// and long under the "slow" label.

// Runs zv-tagedit to its end: 0 when every file was saved, 1 when one failed, 2 for a usage
// error (-1 when it did not end by itself); the lines of its standard output into `lines`.
int TagEdit(const QStringList& arguments, QStringList* lines = nullptr);

// An MP3 tone (LAME, 128 kbit/s) of `seconds`, cached by name.
QString Mp3Tone(const QString& name, int seconds);
// A private MP3 file: `head` (an ID3v2 tag), a 2-second tone, `tail` (end tags).
QString Mp3Around(const QString& name, const QByteArray& head, const QByteArray& tail);
// The bytes between an MP3's ID3v2 tag and its end tags (Lyrics3, ID3v1).
QByteArray Mp3Audio(const QString& path);

// Two zv-tagedit processes save one file `rounds` times each, with titles that make the tag
// grow and shrink (up to the 2,000 bytes the reader decodes): afterwards the file holds one whole version (a title of one writer), its
// audio is unchanged and no copy of a save is left beside it.
void CheckTwoSavers(int rounds);

// `kills` runs of zv-tagedit killed with SIGKILL at a random moment while saving (a tag that
// fits, a tag that grows, a picture with lyrics): each time the file is the old file or the new
// one, and the next saves remove every copy and backup the killed ones left beside it.
void CheckKilledSaves(int kills);
