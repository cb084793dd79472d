/*
 * Converts between scheme files and the in-memory table of two hotkey values per function, and
 * finds the files those schemes live in. Reading runs each line through HotkeyFunctionIndex and
 * hotkeyOfText into the table; writing produces lines that the same parser accepts. Zero means an
 * empty slot throughout, which is why the parser, the writer and the lookup all pass over it. The
 * folder functions treat global and in-window schemes alike, apart from the subfolder.
 */
#include "theater/window/keys/hotkey_scheme.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/files/safe_save.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/formatting.h"
#include "platform/vcl/hot_key_manager.h"

#include <QFile>

// These texts are what scheme files store, so changing one makes existing lines for that function
// unknown and they are skipped on reading. The order has to match the dispatcher's function
// numbers.
const std::array<const char*, kHotkeyFunctionCount> kHotkeyFunctionKeys = {
    "play",
    "pause",
    "play/pause",
    "next track",
    "previous track",
    "fast forward",
    "fast backward",
    "skip forward",
    "skip backward",
    "track 1",
    "track 2",
    "track 3",
    "track 4",
    "track 5",
    "track 6",
    "track 7",
    "track 8",
    "track 9",
    "track 10",
    "volume up",
    "volume down",
    "mute/unmute",
    "show theater",
    "hide theater",
    "show/hide theater",
    "launch mini-player",
    "track info",
    "delete song rating",
    "song rating 1",
    "song rating 2",
    "song rating 3",
    "song rating 4",
    "song rating 5",
    "show album",
    "show artist",
    "toggle album/artist",
    "toggle lyrics",
    "toggle artist-info",
    "next image",
    "previous image",
    "toggle image size",
    "toggle fullscreen",
    "toggle to tray",
    "artist playlist",
    "custom playlist",
    "toggle playlists",
    "shuffle on",
    "shuffle off",
    "toggle shuffle",
    "repeat on",
    "repeat off",
    "toggle repeat",
    "equalizer on",
    "equalizer off",
    "toggle equalizer",
    "autoamp on",
    "autoamp off",
    "toggle autoamp",
};

int HotkeyFunctionIndex(const QString& key)
{
    // Compares the whole text without trimming, so "Play" matches but "play " with a trailing
    // space does not.
    for (int i = 0; i < kHotkeyFunctionCount; ++i)
        if (key.compare(QLatin1StringView(kHotkeyFunctionKeys[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int FindHotkeyFunction(const THotkeyBindings& bindings, int hotKey)
{
    // Without this check a 0 would match the first function that has an empty slot.
    if (!hotKey)
        return -1;
    for (int i = 0; i < kHotkeyFunctionCount; ++i)
        if (bindings[i][0] == hotKey || bindings[i][1] == hotKey)
            return i;
    return -1;
}

namespace {

int hotkeyOfText(const QString& text)
{
    const QString upper = text.toUpper();
    // Needs at least one character after the "##". Digits that do not parse give 0, which the
    // parser treats as no binding.
    if (upper.size() > 2 && upper.startsWith(QLatin1StringView("##")))
        return TextToIntDef(QStringView(upper).mid(2), 0);
    return vcl::TextToHotKey(upper);
}

}  // namespace

THotkeyBindings ParseHotkeyScheme(const QByteArray& text)
{
    THotkeyBindings bindings {};
    int previous = -1;
    for (const QByteArray& rawLine : text.split('\n')) {
        // Files with Windows line ends leave a carriage return after the split, which would spoil
        // the hotkey text.
        const QString line = QString::fromUtf8(rawLine).remove(QLatin1Char('\r'));
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const int function = HotkeyFunctionIndex(line.left(equals));
        if (function < 0)
            continue;
        const int value = hotkeyOfText(line.mid(equals + 1));
        // A skipped line leaves `previous` unchanged: after "play=##80", "play=##0", "play=##81",
        // the 81 still lands in the second slot.
        if (!value)
            continue;
        // A third consecutive line for a function overwrites its second slot, and a line that
        // comes back to a function after another one overwrites its first.
        bindings[function][function == previous ? 1 : 0] = value;
        previous = function;
    }
    return bindings;
}

QByteArray HotkeySchemeText(const THotkeyBindings& bindings)
{
    QByteArray text;
    for (int i = 0; i < kHotkeyFunctionCount; ++i)
        for (int value : bindings[i])
            if (value)
                text += QByteArray(kHotkeyFunctionKeys[i]) + "=##" + QByteArray::number(value) + '\n';
    return text;
}

std::optional<THotkeyBindings> ReadHotkeyScheme(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file is a valid scheme with no bindings, distinct from the nullopt of a file that
    // cannot be opened.
    return ParseHotkeyScheme(file.readAll());
}

bool WriteHotkeyScheme(const QString& path, const THotkeyBindings& bindings)
{
    return SaveFileSafely(path, HotkeySchemeText(bindings), 0);
}

QString GlobalKeySchemeFolder(const QString& programFolder)
{
    return JoinPath(programFolder, QStringLiteral("Keys"));
}

QString ShortcutSchemeFolder(const QString& programFolder)
{
    return JoinPath(GlobalKeySchemeFolder(programFolder), QStringLiteral("Shortcuts"));
}

TKeySchemeFolders KeySchemeFolders(const QString& programFolder, const QString& userDataFolder,
                                   bool shortcuts)
{
    const auto folder = [shortcuts](const QString& base) {
        return shortcuts ? ShortcutSchemeFolder(base) : GlobalKeySchemeFolder(base);
    };
    return {folder(programFolder), folder(userDataFolder)};
}

QStringList KeySchemeNames(const TKeySchemeFolders& folders)
{
    QStringList names;
    // Lists plain files only and does not descend, so the global list leaves out the schemes in
    // the "Shortcuts" subfolder.
    for (const QString& folder : {folders.Delivered, folders.Writable})
        for (const QString& file : QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files))
            names << QFileInfo(file).completeBaseName();
    names.sort();
    names.removeDuplicates();
    return names;
}

QString KeySchemeFile(const TKeySchemeFolders& folders, const QString& scheme)
{
    const QString name = scheme + QStringLiteral(".txt");
    const QString own = JoinPath(folders.Writable, name);
    const QString delivered = JoinPath(folders.Delivered, name);
    // The condition groups as (own exists or delivered is missing), so a user's copy hides a
    // delivered scheme of the same name. The path returned for a new scheme does not exist yet.
    return QFileInfo::exists(own) || !QFileInfo::exists(delivered) ? own : delivered;
}
