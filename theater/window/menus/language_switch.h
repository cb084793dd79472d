#pragma once

// Switching the theater's language while it runs, and the Help menu's items. The language menu
// holds one radio item per language, captioned with its name, its index as tag, the current one
// checked; choosing one loads that language's files and replaces every text of the window: its text arrays (base/texts.h), the program-wide
// messages, the captions of the history entries and of the four song-list histories, and the
// captions of its controls. Window thread only.

#include <QString>
#include <QStringList>

namespace vcl {
class TMenuItem;
}

class TLanguageSwitchHost {
public:
    virtual ~TLanguageSwitchHost() = default;
    virtual bool TheaterMode() const = 0;
    // The languages the language manager knows, by index, and the index of the current one.
    virtual QStringList LanguageNames() const = 0;
    virtual int CurrentLanguage() const = 0;
    // The language manager switches and stores the choice; true when the controls file loaded.
    virtual bool SetLanguage(int index) = 0;
    // The navigation history's captions: the live and current entries, then back and forward.
    virtual void RebuildHistoryCaptions() = 0;
    // The song-list histories: the artist playlist's two, then the custom playlist's two.
    virtual void RenameSongListHistories(const QString& artistFirst, const QString& artistSecond,
                                         const QString& customFirst, const QString& customSecond)
        = 0;
    // Every control of the window by its name, without prefix.
    virtual void TranslateWindow() = 0;
    // Redraw of the screen, the frame and the form.
    virtual void RepaintAll() = 0;
    // cbABPreviewTracksOnCover takes the caption of lblABRolloverDelay.
    virtual void CopyRolloverCaption() = 0;

    // The Help menu's command items run top-menu commands.
    virtual void TopMenuCommand(int command) = 0;
};

class TLanguageSwitch {
public:
    // The commands of the Help menu's items, their tags ("Splash" and "Hello" open their windows).
    static constexpr int kOnlineHelp = 98;
    static constexpr int kQuickHelp = 99;
    static constexpr int kHelp = 100;
    static constexpr int kAbout = 101;
    static constexpr int kProductPage = 102;

    explicit TLanguageSwitch(TLanguageSwitchHost& host) : host_(host) {}

    // Empties the language menu and fills it with the languages' radio items.
    void BuildLanguageMenu(vcl::TMenuItem* mnLanguages);
    // Every item of the language menu: checks it and switches to its language.
    void mnLanguageGermanClick(vcl::TMenuItem* item);
    void ApplyLanguage(bool Repaint);
    // The Help menu's command items hand their tag to the top-menu commands.
    void mnAboutClick(vcl::TMenuItem* item);

private:
    TLanguageSwitchHost& host_;
};
