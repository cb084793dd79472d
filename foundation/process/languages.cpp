/*
 * Builds the list of selectable languages from an INI file and keeps the sorted table of keys and
 * texts used for translation. LoadLanguages fills languages_, turns the stored setting into
 * current_ and passes that language's files to gControlTextChanger and gHelpInfos; SetLanguage
 * does the same for a chosen index and also stores the choice. LoadFromFile replaces the table as
 * a whole, and GetTexts and TextsOf search it through find. An index of -1 stands for the built-in
 * language in default_, so GetCurrent has a result even before LoadLanguages has run.
 */
#include "foundation/process/languages.h"

#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/string_list.h"
#include "foundation/text/text_utils.h"

#include <algorithm>
#include <exception>

std::unique_ptr<TLanguageManager> gLanguageManager = std::make_unique<TLanguageManager>();
std::unique_ptr<TControlTextChanger> gControlTextChanger = std::make_unique<TControlTextChanger>();

namespace {

constexpr int kValidLineCount = 50;

struct IniSection {
    QString name;
    std::vector<std::pair<QString, QString>> values;
    QString value(const QString& key, const QString& def) const
    {
        for (const auto& [k, v] : values)
            if (k.compare(key, Qt::CaseInsensitive) == 0)
                return v;
        // Reached only when the key is absent: a line "Tray=" has an empty value, which is
        // returned instead of def.
        return def;
    }
};

// The sections of an INI file in file order, as the profile functions read it: "[name]"
// opens a section, "key=value" lines belong to the open one (the first of a key counts),
// lines beginning with ";" are comments.
std::vector<IniSection> readIni(const QString& fileName)
{
    TXStringList lines;
    lines.LoadFromFileW(fileName);
    std::vector<IniSection> sections;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = lines.Get(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line without "=" or with nothing before it is skipped, and so is a pair ahead of the
        // first section. The split is at the first "=", so "Short = de" gives "Short" and "de",
        // and later "=" signs stay in the value.
        if (equals > 0 && !sections.empty())
            sections.back().values.emplace_back(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return sections;
}

QString helpFile(const QString& name)
{
    return JoinPath(gHelpDir, name);
}

}  // namespace

bool TControlTextChanger::LoadFromFile(const QString& FileName)
{
    if (!FileExistsW(FileName))
        return false;
    TXStringList lines;
    lines.LoadFromFileW(FileName);
    std::vector<Entry> entries;
    entries.reserve(size_t(lines.Count()));
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = lines.Get(i);
        // An entry is one line of the file, so a break inside a text has to be written as a
        // marker.
        line.replace(QLatin1String("CRLF"), QLatin1String("\r\n"));
        QStringList parts;
        if (SplitAtChars(line, u"=;", parts) == 0) {
            // Keeping the line as an entry without texts makes entries_ count every line, which
            // the size test at the end relies on.
            entries.push_back({line, {}});
            continue;
        }
        // "tgo_btnok=OK;Confirm" gives the key "tgo_btnok" and the texts "OK" and "Confirm".
        const QString key = parts.takeFirst();
        entries.push_back({key, parts});
    }
    // Sorted for lookups that ignore case; equal keys keep their file order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.key.compare(b.key, Qt::CaseInsensitive) < 0;
    });
    entries_ = std::move(entries);
    // The table is already replaced here, so false can also mean a short file now in use: 50 lines
    // give false, 51 give true.
    return int(entries_.size()) > kValidLineCount;
}

const TControlTextChanger::Entry* TControlTextChanger::find(const QString& key) const
{
    // The comparison must match the one LoadFromFile sorts by, or the binary search misses
    // entries. It stops at the first of equal keys, so the earliest line in the file wins.
    const auto it
        = std::lower_bound(entries_.begin(), entries_.end(), key, [](const Entry& e, const QString& k) {
              return e.key.compare(k, Qt::CaseInsensitive) < 0;
          });
    // lower_bound yields the first key not less than the wanted one, which may be a different key.
    if (it == entries_.end() || it->key.compare(key, Qt::CaseInsensitive) != 0)
        return nullptr;
    // The pointer goes into entries_ and is valid only until the next LoadFromFile replaces the
    // table.
    return &*it;
}

int TControlTextChanger::GetTexts(const QString& Key, QStringList& Texts, int MaxIndex) const
{
    const Entry* entry = find(Key);
    if (!entry || entry->texts.isEmpty() || MaxIndex < 0)
        return 0;
    // With two texts and MaxIndex 3 the count is min(2, 4) = 2; elements of Texts from index 2 on
    // keep what they held, so defaults survive a short translation.
    const int count = std::min(int(entry->texts.size()), MaxIndex + 1);
    while (Texts.size() < count)
        Texts.append(QString());
    for (int i = 0; i < count; ++i)
        Texts[i] = entry->texts[i];
    return count;
}

QStringList TControlTextChanger::TextsOf(const QString& Key) const
{
    const Entry* entry = find(Key);
    return entry ? entry->texts : QStringList();
}

TLanguageManager::TLanguageManager()
{
    // Bare file names for now; LoadLanguages puts the help folder in front of them.
    default_ = {QStringLiteral("English"),  QStringLiteral("en"),        QStringLiteral("controls.txt"),
                QStringLiteral("help.txt"), QStringLiteral("help2.txt"), QStringLiteral("tray_controls.txt")};
}

void TLanguageManager::LoadLanguages(const QString& IniFile, bool ForTray)
{
    forTray_ = ForTray;
    // Cleared before anything can throw, so after a failure current_ never points at a language of
    // an earlier list.
    languages_.clear();
    current_ = -1;
    // The built-in default's files lie in the help folder as it is now.
    default_ = {QStringLiteral("English"),
                QStringLiteral("en"),
                helpFile(QStringLiteral("controls.txt")),
                helpFile(QStringLiteral("help.txt")),
                helpFile(QStringLiteral("help2.txt")),
                helpFile(QStringLiteral("tray_controls.txt"))};
    try {
        if (FileExistsW(IniFile))
            for (const IniSection& section : readIni(IniFile))
                languages_.push_back(
                    {section.name, section.value(QStringLiteral("Short"), QStringLiteral("en")),
                     helpFile(section.value(QStringLiteral("Controls"), QStringLiteral("controls.txt"))),
                     helpFile(section.value(QStringLiteral("OldControls"), QStringLiteral("help.txt"))),
                     helpFile(section.value(QStringLiteral("QuickHelp"), QStringLiteral("help2.txt"))),
                     helpFile(section.value(QStringLiteral("Tray"), QStringLiteral("tray_controls.txt")))});
        const QString machine = ReadMachineSetting(QStringLiteral("Language"), QString());
        // The machine's value serves as the default of the user's: with no user value and "de" for
        // the machine, stored becomes "de".
        const QString stored = ReadUserValue(QString(), QStringLiteral("Language"), machine);
        // No match gives -1, and GetCurrent then supplies the built-in language, whose files are
        // loaded like those of a listed one.
        current_ = IndexOfLanguage(stored);
        const TLanguageInfo& info = GetCurrent();
        if (ForTray) {
            gControlTextChanger->LoadFromFile(info.Tray);
        } else {
            gControlTextChanger->LoadFromFile(info.Controls);
            gHelpInfos->LoadFromFile(info.Help);
        }
    } catch (const std::exception&) {
        // A missing or broken language file keeps the texts loaded before.
    }
}

const TLanguageInfo& TLanguageManager::GetInfo(int Index) const
{
    // Also the normal path for the built-in language, whose index is -1. The reference returned
    // below ends with the next LoadLanguages, which rebuilds the list.
    if (Index < 0 || Index >= GetCount())
        return default_;
    return languages_[size_t(Index)];
}

int TLanguageManager::IndexOfLanguage(const QString& Text) const
{
    // Names are tried over the whole list before any Short, so a language named "de" wins over an
    // earlier one whose Short is "de".
    for (int i = 0; i < GetCount(); ++i)
        if (languages_[size_t(i)].Name.compare(Text, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < GetCount(); ++i)
        if (languages_[size_t(i)].Short.compare(Text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TLanguageManager::SetLanguage(int Index)
{
    // Set before loading and kept if loading fails; -1 selects the built-in language without
    // loading texts or storing a setting.
    current_ = Index;
    if (Index == -1)
        return false;
    try {
        const TLanguageInfo& info = GetCurrent();
        const bool loaded = gControlTextChanger->LoadFromFile(info.Controls);
        gHelpInfos->LoadFromFile(info.Help);
        // Written after both loads, so an exception from them leaves the stored language as it
        // was. A false result from the control texts does not stop the writing.
        WriteUserSetting(QStringLiteral("Language"), info.Short);
        WriteMachineSetting(QStringLiteral("Language"), info.Short);
        return loaded;
    } catch (const std::exception&) {
        return false;
    }
}
