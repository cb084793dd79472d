/*
 * Turns a configured command line and one value, a file name or a player command, into a program
 * with an argument list, and starts it detached. The line is split first, then variables are
 * expanded, and the value goes in last, so neither spaces in a variable nor a "$" in a file name
 * are interpreted again. A separate helper prepares a private place for a playlist.
 */
#include "audio/external_player.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kPlaylistName = QStringLiteral("OpenWithPlaylist.m3u");

QString ExpandEnvironment(const QString& word)
{
    static const QRegularExpression variable(
        QStringLiteral("\\$(?:\\{([A-Za-z_][A-Za-z0-9_]*)\\}|([A-Za-z_][A-Za-z0-9_]*))"));
    QString result;
    qsizetype at = 0;
    // Text between matches is copied as it stands, so "$5" survives, while an unset variable
    // becomes empty. Inserted values are not scanned again.
    for (auto match = variable.globalMatch(word); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        result += word.mid(at, m.capturedStart() - at);
        const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        result += qEnvironmentVariable(name.toLocal8Bit().constData());
        at = m.capturedEnd();
    }
    return result + word.mid(at);
}

// Splits once and puts value in: in place of the placeholder (the first "%" and the one
// character after it) inside its word, or, without a placeholder, as a word of its own
// (none when value is empty).
TExternalCommand Build(const QString& commandLine, const QString& value)
{
    QStringList words = QProcess::splitCommand(commandLine);
    for (QString& word : words)
        word = ExpandEnvironment(word);
    TExternalCommand command;
    if (words.isEmpty())
        return command;
    bool placed = false;
    // The search starts after the program word and stops at the first hit. With "player -f %1" the
    // value replaces "%1" whole, and a later "%" is left alone.
    for (qsizetype i = 1; i < words.size() && !placed; ++i) {
        const qsizetype p = words[i].indexOf(QLatin1Char('%'));
        if (p >= 0) {
            words[i].replace(p, 2, value);
            placed = true;
        }
    }
    // An empty value still replaces a placeholder, so a word that was just "%1" stays as an empty
    // argument.
    if (!placed && !value.isEmpty())
        words << value;
    command.Program = words.takeFirst();
    command.Arguments = words;
    return command;
}

}  // namespace

TExternalCommand BuildPlayCommand(const QString& commandLine, const QString& fileName)
{
    const QFileInfo file(fileName);
    TExternalCommand command = Build(commandLine, file.absoluteFilePath());
    command.WorkingFolder = file.absolutePath();
    return command;
}

TExternalCommand BuildPlayerCommand(const QString& commandLine, const QString& command)
{
    return Build(commandLine, command);
}

bool StartExternalCommand(const TExternalCommand& command)
{
    if (command.Program.isEmpty())
        return false;
    return QProcess::startDetached(command.Program, command.Arguments, command.WorkingFolder);
}

bool OpenWithExternalPlayer(const QString& program, const QString& fileName)
{
    return StartExternalCommand(BuildPlayCommand(program, fileName));
}

bool SendExternalPlayerCommand(const QString& program, const QString& command)
{
    return StartExternalCommand(BuildPlayerCommand(program, command));
}

QString NewPrivatePlaylistPath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath();
    QTemporaryDir folder(base + QStringLiteral("/zorvane-player-XXXXXX"));
    if (!folder.isValid())
        return {};
    // Without this the folder would be deleted when the local object goes out of scope, before the
    // caller could use the path. The playlist file itself is not created here.
    folder.setAutoRemove(false);
    QFile::setPermissions(folder.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder.path() + QLatin1Char('/') + kPlaylistName;
}
