#pragma once

// Key schemes: the 58 functions a key combination can run, the two bindings each function may
// have, and the scheme files that hold them. Pure functions and plain files; any thread.
//
// A scheme file holds one binding a line: the function key (any case), "=", then the hotkey,
// either "##" and its decimal value or its text ("Ctrl+Alt+P", in any case). Lines without "=",
// with an unknown function, or whose hotkey is 0 or does not parse are skipped. The first
// binding of a function takes its first slot; a line for the same function as the line accepted
// just before it takes the second slot, so the two bindings of a function stand on consecutive
// lines. Written files use the "##" form.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

inline constexpr int kHotkeyFunctionCount = 58;

// The functions' keys in table order ("play", "pause", ..., "toggle autoamp"); also the
// captions the key grids show when no language replaces them.
extern const std::array<const char*, kHotkeyFunctionCount> kHotkeyFunctionKeys;

// 0..57 for a function key in any case, -1 for any other text.
int HotkeyFunctionIndex(const QString& key);

// Each function's two hotkey values (0: none), in table order.
using THotkeyBindings = std::array<std::array<int, 2>, kHotkeyFunctionCount>;

// The first function (0..57) bound to `hotKey` in table order, either slot; -1 for none and
// for 0.
int FindHotkeyFunction(const THotkeyBindings& bindings, int hotKey);

THotkeyBindings ParseHotkeyScheme(const QByteArray& text);
// One "key=##value" line for each non-empty slot, function by function, first slot first.
QByteArray HotkeySchemeText(const THotkeyBindings& bindings);

// Nothing when the file cannot be read.
std::optional<THotkeyBindings> ReadHotkeyScheme(const QString& path);
// Writes the file whole or not at all.
bool WriteHotkeyScheme(const QString& path, const THotkeyBindings& bindings);

// The global schemes' folder "Keys" of the program folder and the in-window schemes' folder,
// its subfolder "Shortcuts".
QString GlobalKeySchemeFolder(const QString& programFolder);
QString ShortcutSchemeFolder(const QString& programFolder);

// Where the schemes of one kind lie: the program folder's, delivered with the program and only
// read, and the same folder below the user's data folder, where new and edited schemes go (an
// installed program's folder belongs to the system, and one user's edits are not another's).
struct TKeySchemeFolders {
    QString Delivered;
    QString Writable;
};
TKeySchemeFolders KeySchemeFolders(const QString& programFolder, const QString& userDataFolder,
                                   bool shortcuts);
// The scheme names of both folders ("*.txt" base names), each once, sorted.
QStringList KeySchemeNames(const TKeySchemeFolders& folders);
// The scheme's file: the writable folder's when it holds one, else the delivered folder's when
// that does, else (a new scheme) the writable folder's.
QString KeySchemeFile(const TKeySchemeFolders& folders, const QString& scheme);
