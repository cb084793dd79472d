#pragma once

// The colour manager: the schemes the theater's colours come from and the 28 colour elements
// that hold the colours in use. Entry 0 of the scheme list is "Default" (the built-in colours),
// entry 1 "Custom" (the user's working scheme, kept in the settings section "Colors"), and the
// entries from 2 on are the ".mtc" files of the colours folder. Standard schemes (see
// IsStandardSchemeName) are never changed, renamed or deleted; the user copies them.
//
// The elements are the colours the window paints with. They change when a scheme is applied,
// on every step of a fade and when the options page edits one; each time the host hears
// ColorsChanged. An edit reaches the current scheme only through StoreCurrent.
//
// A change of scheme fades over 400 ms on the replaceable clock: one step at once as if 50 ms
// had passed, then one every 20 ms, each colour the per-channel blend of where it started and
// where it goes; when the time is up the target is applied exactly. Window thread only.

#include "platform/vcl/component.h"
#include "theater/window/options/color_scheme_file.h"

#include <QString>
#include <QStringList>

#include <vector>

class TkxIniFile;

namespace vcl {
class TTimer;
}

class TColorManagerHost {
public:
    virtual ~TColorManagerHost() = default;
    // The elements hold new colours: the window sets the views' colour globals from them (the
    // empty-cover placeholder's colours, the fills of clrArtistInfo and clrFrames), hands them
    // to the views (ApplyColorsToViews) and repaints the frame, the window and, while the
    // options page shows, its colour panels.
    virtual void ColorsChanged() = 0;
    // A change of scheme is done and the new scheme is current: the page shows its name and
    // controls again, and the window stores the name (WriteCurrentSchemeName).
    virtual void SchemeChanged() = 0;
};

class TColorManager : public vcl::TComponent {
public:
    static constexpr int kFadeMs = 400;
    static constexpr int kFadeStepMs = 20;
    static constexpr int kFadeHeadStartMs = 50;

    // Scheme files are read from and written to colorsDir (the graphics folder's "Colors").
    TColorManager(vcl::TComponent* owner, TColorManagerHost& host, const QString& colorsDir);
    ~TColorManager() override;

    // Builds the scheme list ("Default", "Custom" from the section "Colors" of ini, the files)
    // and applies the scheme named by "ColorScheme" ("Mirror" when there is none; "Default"
    // when no scheme has that name).
    void Create(TkxIniFile& ini);

    const TColorElements& Elements() const { return elements_; }
    // The options page's edit of one element's fill or text colour. Refused (false) while the
    // current scheme is a standard one.
    bool EditElement(int element, bool fill, vcl::TColor color);

    void ApplyScheme(const TSchemeValues& values);
    TSchemeValues CaptureScheme() const { return SchemeValuesOf(elements_); }
    // Keeps the elements' colours in the current scheme, unless it is a standard one.
    void StoreCurrent();

    int Count() const { return static_cast<int>(schemes_.size()); }
    int CurrentIndex() const { return current_; }
    QString SchemeName(int index) const;
    QStringList SchemeNames() const;
    const TSchemeValues& SchemeValues(int index) const;
    // Position of the name in any case, -1 when absent.
    int IndexOfScheme(const QString& name) const;
    // Of the scheme at index; -1 asks about the current one.
    bool IsStandardScheme(int index = -1) const;

    void SelectScheme(int index);  // only makes it current
    void ApplySchemeAt(int index);
    void ReapplyCurrent();

    // The user chose the scheme at index: the current colours are stored, the colours fade to
    // the chosen scheme, which then becomes current and is applied exactly (SchemeChanged).
    // Choosing the current scheme does nothing unless evenIfCurrent. A fade still running is
    // finished at once first.
    void ChangeScheme(int index, bool evenIfCurrent = false);
    // Fades the elements from their colours to the scheme at index over durationMs; schemes of
    // the same values change nothing. Then applies it exactly and makes it current.
    void FadeToScheme(int index, int durationMs);
    bool Fading() const;
    // Ends a running fade at its target at once.
    void FinishFade();

    // A new scheme of the elements' colours, at the end of the list; -1 when the name is
    // refused (CheckSchemeName, or the name of a standard scheme).
    int AddScheme(const QString& name);
    // "Copy": stores the current colours and adds their copy under CopySchemeName(custom), which
    // becomes current. Its index.
    int CopyScheme(const QString& custom);
    // Deletes the scheme and its file. Only schemes from 2 on that are not standard, and never
    // the last one. When it was current, the scheme at the same place (or the one before, for
    // the last) becomes current and, with apply, is applied.
    bool DeleteScheme(int index, bool apply);
    // Renames the scheme (only from 2 on, not standard, to a name CheckSchemeName allows and no
    // standard scheme has); its file follows at the next SaveSchemeFiles.
    TSchemeNameCheck RenameScheme(int index, const QString& name);

    // Every "*.mtc" of the colours folder, by name; unreadable or empty files, and files whose
    // name a scheme already has or no scheme may have, are skipped.
    void LoadSchemeFiles();
    // Writes every scheme from 2 on that is not standard to its file (errors ignored); a renamed
    // scheme's old file goes once the new one is written.
    void SaveSchemeFiles();
    // At close: stores the current colours; with two schemes or more writes "Custom" into the
    // section "Colors" and the current scheme's name; then the scheme files.
    void SaveSettings(TkxIniFile& ini);
    void WriteCurrentSchemeName(TkxIniFile& ini) const;

private:
    struct Scheme {
        QString Name;
        TSchemeValues Values {};
        QString FileName;  // the file it was read from or last written to; empty when none yet
    };

    bool valid(int index) const { return index >= 0 && index < Count(); }
    QString pathOf(const QString& fileName) const;
    void fadeStep();
    void endFade();

    TColorManagerHost& host_;
    QString colorsDir_;
    TColorElements elements_ = DefaultColorElements();
    std::vector<Scheme> schemes_;
    int current_ = 0;

    vcl::TTimer* tmFade_;
    int fadeTarget_ = -1;
    int fadeDurationMs_ = 0;
    std::uint32_t fadeStart_ = 0;
    TSchemeValues fadeFrom_ {};
};

// The theater window's colour manager, made in its creation; nullptr outside the theater.
extern TColorManager* gColorManager;
