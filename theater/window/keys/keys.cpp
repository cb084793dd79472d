/*
 * Turns the key schemes chosen in the settings into two binding tables and runs the commands bound
 * in them. The global table is also registered as system-wide hot keys, while the shortcut table
 * is only consulted when the window passes a key in. Both kinds of press end in the same
 * dispatcher_ and differ only in the table handed to it.
 */
#include "theater/window/keys/keys.h"

#include "foundation/files/wide_paths.h"
#include "foundation/system/settings_store.h"

QString ActiveHotkeyScheme(TkxIniFile& settings, const QString& section)
{
    settings.SetSection(section);
    const QString scheme = settings.ReadStringValue(QStringLiteral("Scheme"), QString());
    if (scheme.isEmpty() && settings.ReadBoolValue(QStringLiteral("Enabled"), false))
        return QStringLiteral("Zorvane");
    return scheme;
}

TWindowKeys::TWindowKeys(THotkeyHost& host, std::unique_ptr<vcl::THotKeyGrabber> grabber)
    : dispatcher_(host), hotKeys_(std::move(grabber))
{
    // global_ is read at the moment of the press, so a newly loaded scheme needs no new callback.
    // The captured this ties the callback to this object's address.
    hotKeys_.OnHotKeyPressed = [this](int hotKey, int) { dispatcher_.ExecuteHotkey(hotKey, global_); };
}

void TWindowKeys::LoadActiveSchemes(TkxIniFile& settings, const TKeySchemeFolders& global,
                                    const TKeySchemeFolders& shortcuts)
{
    const auto schemeFile = [&](const TKeySchemeFolders& folders, const QString& section) {
        const QString scheme = ActiveHotkeyScheme(settings, section);
        // An empty path still reaches the loader, which then clears the previous scheme's
        // bindings.
        return scheme.isEmpty() ? QString() : KeySchemeFile(folders, scheme);
    };
    LoadGlobalScheme(schemeFile(global, QStringLiteral("Keys")));
    LoadShortcutScheme(schemeFile(shortcuts, QStringLiteral("Shortcuts")));
}

void TWindowKeys::LoadGlobalScheme(const QString& path)
{
    // Every grab goes first, also for no scheme or a missing file: a combination that runs
    // nothing here must not stay taken from the other programs.
    const auto read = path.isEmpty() ? std::nullopt : ReadHotkeyScheme(path);
    SetGlobalBindings(read.value_or(THotkeyBindings {}));
}

void TWindowKeys::SetGlobalBindings(const THotkeyBindings& bindings)
{
    hotKeys_.ClearHotKeys();
    global_ = bindings;
    for (const auto& slots : global_)
        for (int hotKey : slots)
            if (hotKey)
                hotKeys_.AddHotKey(hotKey);
}

void TWindowKeys::LoadShortcutScheme(const QString& path)
{
    // Emptied before reading, so a failed read leaves no shortcuts instead of the old ones.
    shortcuts_ = {};
    if (const auto read = path.isEmpty() ? std::nullopt : ReadHotkeyScheme(path))
        shortcuts_ = *read;
}

// Only the grabs go; global_ keeps its bindings.
void TWindowKeys::UnregisterAll()
{
    hotKeys_.ClearHotKeys();
}

bool TWindowKeys::ExecuteShortcut(int hotKey)
{
    return dispatcher_.ExecuteHotkey(hotKey, shortcuts_);
}
