#pragma once

// Languages and control texts. The language manager reads the installed languages from
// "Languages.ini" in the help folder, picks the stored one and loads its control texts into
// the control-text table and its help file into the help texts. Windows then translate
// themselves through the table (TranslateComponent) and read string arrays from it (GetTexts).
//
// "Languages.ini": one section per language, named after it, with the keys Short ("en"),
// Controls ("controls.txt"), OldControls (the help file, "help.txt"), QuickHelp ("help2.txt")
// and Tray ("tray_controls.txt"), defaults in brackets; file values are relative to the help
// folder.
//
// Control-text file, one entry per line: "CRLF" in a line becomes a line break, then the line
// is split at every "=" and ";" with empty parts dropped; the first part is the key, the rest
// its texts. A line without parts stays as an empty entry. More than 50 lines make a valid
// file. Keys are the window's prefix and the component's name in lower case (tgo_btnok), or
// the name of a translatable string array. Main thread only.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vcl {
class TComponent;
}

struct TLanguageInfo {
    QString Name;
    QString Short;
    QString Controls;
    QString Help;
    QString QuickHelp;
    QString Tray;
};

class TControlTextChanger {
public:
    // False, and the table unchanged, when the file does not exist; otherwise the table is
    // replaced and the result says whether it holds more than 50 lines.
    bool LoadFromFile(const QString& FileName);
    // When Key (ignoring case) has an entry with texts: its texts 0..MaxIndex go to Texts
    // (which grows as needed) and their number is returned; otherwise 0, Texts unchanged.
    int GetTexts(const QString& Key, QStringList& Texts, int MaxIndex) const;
    // The texts of Key's entry, empty when it has none.
    QStringList TextsOf(const QString& Key) const;
    int Count() const { return int(entries_.size()); }

    // Translates the component by its kind (component.h) with the key lower(Prefix + name),
    // and the components it owns, its menu items or sub-items as the rules say. Defined in
    // the GUI layer (foundation/gui/translate_component.cpp): callers link zv_foundation_gui.
    void TranslateComponent(vcl::TComponent* Component, const QString& Prefix) const;

private:
    struct Entry {
        QString key;
        QStringList texts;
    };
    const Entry* find(const QString& key) const;
    std::vector<Entry> entries_;
};

class TLanguageManager {
public:
    TLanguageManager();

    // Reads the languages of IniFile, selects the stored one (the user's "Language" value over
    // the machine's; a language's Name, else its Short) and loads its files: with ForTray the
    // tray control texts, otherwise the control texts and the help texts. Errors are
    // swallowed.
    void LoadLanguages(const QString& IniFile, bool ForTray);
    int GetCount() const { return int(languages_.size()); }
    // The built-in English default for an index out of range.
    const TLanguageInfo& GetInfo(int Index) const;
    const TLanguageInfo& GetCurrent() const { return GetInfo(current_); }
    int CurrentIndex() const { return current_; }
    int IndexOfLanguage(const QString& Text) const;
    // The built-in language or the first of the file.
    bool IsDefaultLanguage() const { return current_ <= 0; }
    // Loads the language's control and help texts and stores its Short as the user's and the
    // machine's "Language"; returns whether the control texts loaded as a valid file (false
    // for -1).
    bool SetLanguage(int Index);
    bool ForTray() const { return forTray_; }

private:
    std::vector<TLanguageInfo> languages_;
    TLanguageInfo default_;
    int current_ = -1;
    bool forTray_ = false;
};

extern std::unique_ptr<TLanguageManager> gLanguageManager;
extern std::unique_ptr<TControlTextChanger> gControlTextChanger;
