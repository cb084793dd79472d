/*
 * Keeps the checked states of the source menus consistent and answers which source may propose
 * which field. The click handlers of TSourcePanel change State first and call the host last, so
 * the host finds the finished state. TPanelInfoSources reads that same State and picks its rules
 * by ExpertMode: in expert mode a source follows its own button and menu, otherwise the "Auto
 * Correct" menu governs. ExpertMode in turn follows from the five layout options, so a layout
 * click can also switch the set of rules.
 */
#include "studio/identification/source_menus.h"

#include <QStringLiteral>

namespace sourcemenus {

// A field item of a six-field menu: -1 as a whole is on, 0..5 its item, anything else off.
bool FieldOn(const TFieldChecks& checks, int field)
{
    // The source as a whole counts as on even when all its field items are unchecked.
    if (field == sfWhole) {
        return true;
    }
    return field >= 0 && field < static_cast<int>(checks.size()) && checks.at(static_cast<size_t>(field));
}

// The same over the four field items of the "Filename" menu.
bool FileNameFieldOn(const std::array<bool, 4>& checks, int field)
{
    if (field == sfWhole) {
        return true;
    }
    // Year and genre, fields 4 and 5, lie beyond this array; the range test answers false for them
    // where at() alone would throw.
    return field >= 0 && field < static_cast<int>(checks.size()) && checks.at(static_cast<size_t>(field));
}

// The folder name knows only artist and album.
bool FolderFieldOn(bool artist, bool album, int field)
{
    return field == sfWhole || (field == sfArtist && artist) || (field == sfAlbum && album);
}

// "All" checks and "None" unchecks every field item; a field item toggles.
template <size_t N>
void ClickFieldItem(std::array<bool, N>& checks, int item, int noneItem)
{
    // Item 0 is "All" and item n stands for checks[n - 1], so noneItem has to be N + 1. With six
    // fields, item 3 toggles checks[2] and item 7 clears them all.
    if (item == 0 || item == noneItem) {
        checks.fill(item == 0);
        return;
    }
    bool& check = checks.at(static_cast<size_t>(item - 1));
    check = !check;
}

// A radio item toggles; checking it unchecks the others of its group, unchecking it leaves the
// group empty.
void ToggleRadio(bool& clicked, std::initializer_list<bool*> others)
{
    clicked = !clicked;
    if (clicked) {
        for (bool* other : others) {
            *other = false;
        }
    }
}

}  // namespace sourcemenus

using namespace sourcemenus;

// Outside expert mode one check decides for all fields, and unlike the other sources the tags do
// not depend on AutoCorrect.
bool TPanelInfoSources::UseTagSource(int field) const
{
    if (!state_.ExpertMode) {
        return state_.GuessUseTag;
    }
    return state_.Tags && FieldOn(state_.TagFields, field);
}

bool TPanelInfoSources::UseFileNameSource(int field) const
{
    if (state_.ExpertMode) {
        return state_.FileName && state_.FromFilenames && FileNameFieldOn(state_.FileNameFields, field);
    }
    // GuessFields has six entries but a file name supplies only the first four fields, so year and
    // genre are refused here. The whole-source value -1 still passes.
    return state_.AutoCorrect && state_.GuessFromFileName && field < 4 && FieldOn(state_.GuessFields, field);
}

bool TPanelInfoSources::UseFolderSource(int field) const
{
    if (state_.ExpertMode) {
        // The folder source has no field items of its own and shares the artist and album checks
        // of the file name's.
        return state_.FileName && state_.FromFolders
            && FolderFieldOn(state_.FileNameFields.at(sfArtist), state_.FileNameFields.at(sfAlbum), field);
    }
    return state_.AutoCorrect && state_.GuessFromFolder
        && FolderFieldOn(state_.GuessFields.at(sfArtist), state_.GuessFields.at(sfAlbum), field);
}

bool TPanelInfoSources::UseFingerprintSource(int field) const
{
    if (state_.ExpertMode) {
        return state_.Fingerprint && FieldOn(state_.FingerprintFields, field);
    }
    return state_.AutoCorrect && state_.GuessFromIdentification && FieldOn(state_.GuessFields, field);
}

bool TPanelInfoSources::UseLookupSource(int field) const
{
    if (state_.ExpertMode) {
        return state_.Lookup && FieldOn(state_.LookupFields, field);
    }
    return state_.AutoCorrect && state_.GuessFromLookup && FieldOn(state_.GuessFields, field);
}

// DontCorrectCase and CaseInsensitive carry the same value and CaseSensitive the opposite one; the
// case handlers below keep the first two equal as well.
void TSourcePanel::SetCaseRule(bool caseInsensitive)
{
    State.DontCorrectCase = caseInsensitive;
    State.CaseInsensitive = caseInsensitive;
    State.CaseSensitive = !caseInsensitive;
}

void TSourcePanel::TagInfoClick(TFieldItem item)
{
    ClickFieldItem(State.TagFields, static_cast<int>(item), static_cast<int>(TFieldItem::None));
    host_.ApplySources(false);
}

void TSourcePanel::FileNameInfoClick(TFileNameItem item)
{
    switch (item) {
    case TFileNameItem::FromFilenames:
        State.FromFilenames = !State.FromFilenames;
        break;
    case TFileNameItem::FromFolders:
        State.FromFolders = !State.FromFolders;
        break;
    case TFileNameItem::CurrentFolderIsArtist:
        State.CurrentFolderIsArtist = !State.CurrentFolderIsArtist;
        break;
    default: {
        // The field items start at UseAll, so subtracting it gives the numbering ClickFieldItem
        // expects: Album is 7 - 3 = 4 and toggles checks[3], UseNone becomes 5.
        const int first = static_cast<int>(TFileNameItem::UseAll);
        ClickFieldItem(State.FileNameFields, static_cast<int>(item) - first,
                       static_cast<int>(TFileNameItem::UseNone) - first);
        break;
    }
    }
    host_.ApplySources(false);
}

void TSourcePanel::FingerprintInfoClick(TFieldItem item)
{
    ClickFieldItem(State.FingerprintFields, static_cast<int>(item), static_cast<int>(TFieldItem::None));
    host_.ApplySources(false);
}

// The fields only choose which found values are used, so the sources are applied again without a
// new search, unlike after a click on a match item.
void TSourcePanel::LookupFieldsClick(TFieldItem item)
{
    ClickFieldItem(State.LookupFields, static_cast<int>(item), static_cast<int>(TFieldItem::None));
    host_.ApplySources(false);
}

void TSourcePanel::LookupMatchClick(TLookupMatchItem item)
{
    switch (item) {
    case TLookupMatchItem::Close:
        ToggleRadio(State.CloseMatch, {&State.NormalMatch, &State.LooseMatch});
        break;
    case TLookupMatchItem::Normal:
        ToggleRadio(State.NormalMatch, {&State.CloseMatch, &State.LooseMatch});
        break;
    case TLookupMatchItem::Loose:
        ToggleRadio(State.LooseMatch, {&State.CloseMatch, &State.NormalMatch});
        break;
    case TLookupMatchItem::IgnoreArtist:
        State.IgnoreArtist = !State.IgnoreArtist;
        break;
    case TLookupMatchItem::IgnoreAlbum:
        State.IgnoreAlbum = !State.IgnoreAlbum;
        break;
    }
    // The loose setting is also shown in the "Auto Correct" menu. The copy is taken after the
    // switch, so it is right as well when Close or Normal has just unchecked Loose.
    State.LooseLookupMatching = State.LooseMatch;
    host_.SearchLookupAlbum();
}

// Unlike the radio items, this one never empties the group: switching it off checks Normal, even
// if Close was checked before it was switched on.
void TSourcePanel::LooseLookupMatchingClick()
{
    State.LooseLookupMatching = !State.LooseLookupMatching;
    State.LooseMatch = State.LooseLookupMatching;
    State.NormalMatch = !State.LooseLookupMatching;
    // One of the two is now checked, which empties the rest of the radio group.
    State.CloseMatch = false;
    host_.SearchLookupAlbum();
}

void TSourcePanel::AutoCorrectClick()
{
    State.AutoCorrect = !State.AutoCorrect;
    // Only switching on asks for a new sort; switching off applies the sources without one.
    host_.ApplySources(State.AutoCorrect);
}

void TSourcePanel::GuessSourceClick(TGuessSourceItem item)
{
    // The pointer is dereferenced after the switch, so a new enumerator needs its own case here.
    bool* check = nullptr;
    switch (item) {
    case TGuessSourceItem::UseTag:
        check = &State.GuessUseTag;
        break;
    case TGuessSourceItem::FromFileName:
        check = &State.GuessFromFileName;
        break;
    case TGuessSourceItem::FromFolder:
        check = &State.GuessFromFolder;
        break;
    case TGuessSourceItem::FromIdentification:
        check = &State.GuessFromIdentification;
        break;
    case TGuessSourceItem::FromLookup:
        check = &State.GuessFromLookup;
        break;
    }
    *check = !*check;
    host_.ApplySources(*check);
}

void TSourcePanel::GuessFieldsClick(TFieldItem item)
{
    const int index = static_cast<int>(item);
    ClickFieldItem(State.GuessFields, index, static_cast<int>(TFieldItem::None));
    // A new sort is asked for when the click has checked something: "All", or a field that is now
    // on. The comparisons with All and None must come before at(), because index - 1 would be
    // outside the six fields for both.
    const bool resort = item == TFieldItem::All
        || (item != TFieldItem::None && State.GuessFields.at(static_cast<size_t>(index - 1)));
    host_.ApplySources(resort);
}

void TSourcePanel::DontCorrectCaseClick()
{
    State.DontCorrectCase = !State.DontCorrectCase;
    State.CaseInsensitive = State.DontCorrectCase;
    State.CaseSensitive = !State.DontCorrectCase;
    host_.RefreshAllRows(false);
}

// Clicking the checked item leaves both items unchecked. DontCorrectCase then turns false, the
// same as when case sensitivity is chosen.
void TSourcePanel::CaseClick(bool insensitiveItem)
{
    if (insensitiveItem) {
        ToggleRadio(State.CaseInsensitive, {&State.CaseSensitive});
    } else {
        ToggleRadio(State.CaseSensitive, {&State.CaseInsensitive});
    }
    State.DontCorrectCase = State.CaseInsensitive;
    host_.RefreshAllRows(false);
}

void TSourcePanel::CopyTextClick(bool allItem)
{
    if (allItem) {
        ToggleRadio(State.CopyTextAll, {&State.CopyTextSimilar});
    } else {
        ToggleRadio(State.CopyTextSimilar, {&State.CopyTextAll});
    }
    // The caption reads "Similar" whenever "All" is off, also when the click has left neither item
    // checked.
    host_.ShowCopyTextCaption(State.CopyTextAll ? QStringLiteral("All") : QStringLiteral("Similar"));
}

void TSourcePanel::VariousArtistsClick()
{
    State.VariousArtists = !State.VariousArtists;
    // The lookup takes part in this refresh because the matching drops its artist filter for a
    // various-artists album.
    host_.RefreshAllRows(true);
}

// Four layout options follow the mode while the artist and album part stays shown either way. That
// agrees with deriveExpertMode: on means all five are checked, off leaves four unchecked.
void TSourcePanel::ExpertModeClick()
{
    State.ExpertMode = !State.ExpertMode;
    State.ShowSubmission = State.ExpertMode;
    State.ShowFileFilter = State.ExpertMode;
    State.ExpertInfoBar = State.ExpertMode;
    State.ShowCopyText = State.ExpertMode;
    State.ShowArtistAlbum = true;
    host_.ApplyExpertLayout();
}

void TSourcePanel::LayoutItemClick(TLayoutItem item)
{
    // As in GuessSourceClick, each enumerator must set the pointer before it is used below.
    bool* check = nullptr;
    switch (item) {
    case TLayoutItem::Submission:
        check = &State.ShowSubmission;
        break;
    case TLayoutItem::ArtistAlbum:
        check = &State.ShowArtistAlbum;
        break;
    case TLayoutItem::FileFilter:
        check = &State.ShowFileFilter;
        break;
    case TLayoutItem::ExpertInfo:
        check = &State.ExpertInfoBar;
        break;
    case TLayoutItem::CopyText:
        check = &State.ShowCopyText;
        break;
    }
    *check = !*check;
    // Hiding a single part ends expert mode, and showing the last hidden one starts it. This has
    // to precede the host call, which lays the window out from the new state.
    deriveExpertMode();
    host_.ApplyExpertLayout();
}

void TSourcePanel::RestoreLayout(bool submission, bool fileFilter, bool expertInfo, bool copyText)
{
    State.ShowSubmission = submission;
    State.ShowArtistAlbum = true;
    State.ShowFileFilter = fileFilter;
    State.ExpertInfoBar = expertInfo;
    State.ShowCopyText = copyText;
    deriveExpertMode();
}

// Must run after any change to a single layout option, since ExpertMode is stored, not computed
// when read, and the source rules depend on it.
void TSourcePanel::deriveExpertMode()
{
    State.ExpertMode = State.ShowSubmission && State.ShowArtistAlbum && State.ShowFileFilter
        && State.ExpertInfoBar && State.ShowCopyText;
}
