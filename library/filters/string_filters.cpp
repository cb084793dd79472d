/*
 * Decides by a list of strings whether an item's text, genre or folder passes, once the base chain
 * has agreed. Adding, removing and indexing share find, whose case rule is a member that the W
 * variant switches to exact. The genre and folder filters replace Accept with comparisons of their
 * own but reuse the list editing, and both of their deselect methods end in Deselect.
 */
#include "library/filters/string_filters.h"

#include "foundation/files/wide_paths.h"
#include "foundation/text/text_utils.h"
#include "library/filters/filter_text.h"
#include "library/model/album.h"

TFilterInExcludeStrings::TFilterInExcludeStrings(bool exclude, bool enabled)
    : TFilter(enabled), Exclude(exclude)
{}

bool TFilterInExcludeStrings::Accept(TModelItem* item)
{
    const bool chain = TFilter::Accept(item);
    const auto* text = dynamic_cast<const TFilterText*>(item);
    if (!chain || !Enabled || !text)
        return chain;
    // The inequality flips the result in exclude mode: a listed text gives true, which passes when
    // Exclude is false and fails when it is true.
    return (find(text->Text) >= 0) != Exclude;
}

void TFilterInExcludeStrings::SaveToText(QString& text) const
{
    TFilter::SaveToText(text);
    AppendFilterGroup(text, QStringList {QString::number(int(Exclude))} + Strings);
}

void TFilterInExcludeStrings::LoadFromText(const QString& text, QString& rest)
{
    QString group;
    TFilter::LoadFromText(text, group);
    const QStringList fields = ReadGroup(group, rest);
    // SaveToText writes the Exclude field even for an empty list, so having no field at all means
    // there is nothing to load and the present list stays.
    if (fields.isEmpty())
        return;
    Exclude = fields[0].startsWith(u'1');
    Strings.clear();
    // Field 0 was the flag, so the fields 1, Rock, Jazz give exclude mode with two texts.
    for (qsizetype i = 1; i < fields.size(); ++i)
        Strings << UnescapeFilterField(fields[i]);
}

void TFilterInExcludeStrings::AddString(const QString& text)
{
    if (find(text) >= 0)
        return;
    Strings << text;
    Changed();
}

void TFilterInExcludeStrings::AddStrings(const QStringList& texts)
{
    bool added = false;
    for (const QString& text : texts) {
        // The search covers texts added earlier in this loop, so Rock followed by rock adds one
        // entry when case is ignored.
        if (find(text) < 0) {
            // Appends directly and not through the virtual AddString, which would raise an event
            // per text and run a subclass's own rules.
            Strings << text;
            added = true;
        }
    }
    if (added)
        Changed();
}

bool TFilterInExcludeStrings::RemoveString(const QString& text)
{
    const int found = find(text);
    if (found < 0)
        return false;
    Strings.removeAt(found);
    Changed();
    return true;
}

void TFilterInExcludeStrings::Clear()
{
    Strings.clear();
    Changed();
}

int TFilterInExcludeStrings::IndexOfString(const QString& text) const
{
    return Enabled ? find(text) : -1;
}

int TFilterInExcludeStrings::find(const QString& text) const
{
    for (qsizetype i = 0; i < Strings.size(); ++i) {
        if (Strings[i].compare(text, caseSensitivity_) == 0)
            return int(i);
    }
    return -1;
}

void TFilterInExcludeStrings::SelectOnly(const QString& text)
{
    // With the list emptied first, AddString cannot find the text and so is sure to add it.
    Strings.clear();
    AddString(text);
    SetEnabled(true);
    // The event from AddString comes before the filter is enabled; this one comes when both list
    // and state are final.
    Changed();
}

bool TFilterInExcludeStrings::Deselect(const QString& text)
{
    if (Strings.isEmpty())
        return false;
    // With a single entry the answer is that of RemoveString, whether enabled or not: a different
    // text leaves the entry in place and gives false.
    if (Strings.size() == 1)
        return RemoveString(text);
    // From Rock, Jazz and Pop, an enabled filter asked to deselect Jazz keeps the other two. Asked
    // for Blues, or while disabled, it falls through and empties the list.
    if (Enabled && IndexOfString(text) >= 0)
        return RemoveString(text);
    Clear();
    return true;
}

TFilterInExcludeStringsW::TFilterInExcludeStringsW(bool exclude, bool enabled)
    : TFilterInExcludeStrings(exclude, enabled)
{
    // Set in the body because a constructor's initializer list cannot name a member of the base
    // class.
    caseSensitivity_ = Qt::CaseSensitive;
}

TFilterGenre::TFilterGenre(bool exclude, bool enabled) : TFilterInExcludeStrings(exclude, enabled)
{}

bool TFilterGenre::Accept(TModelItem* item)
{
    const bool chain = TFilter::Accept(item);
    const auto* album = dynamic_cast<const TAlbum*>(item);
    if (!chain || !Enabled || !album)
        return chain;
    // Qt's case folding covers accented letters as well, which the ASCII comparison in
    // IsGenreListed does not.
    return Strings.contains(album->Genre, Qt::CaseInsensitive) != Exclude;
}

bool TFilterGenre::DeselectGenre(const QString& genre)
{
    return Deselect(genre);
}

bool TFilterGenre::IsGenreListed(const QString& genre) const
{
    for (const QString& entry : Strings) {
        if (CompareTextAscii(entry, genre) == 0)
            return true;
    }
    return false;
}

TFilterDirectories::TFilterDirectories(bool enabled) : TFilterInExcludeStringsW(false, enabled)
{}

bool TFilterDirectories::Accept(TModelItem* item)
{
    const bool chain = TFilter::Accept(item);
    const auto* album = dynamic_cast<const TAlbum*>(item);
    if (!chain || !Enabled || !album || Strings.isEmpty())
        return chain;
    for (const QString& folder : Strings) {
        if (IsPathInFolder(folder, album->Folder))
            return true;
    }
    return false;
}

void TFilterDirectories::AddString(const QString& folder)
{
    // Nothing here enables the filter, so until the caller does, each further folder replaces the
    // one before.
    if (!Strings.isEmpty() && !Enabled)
        Strings.clear();
    else if (!Strings.isEmpty() && Strings.contains(folder))
        return;
    TFilterInExcludeStringsW::AddString(folder);
}

bool TFilterDirectories::DeselectFolder(const QString& folder)
{
    return Deselect(folder);
}

bool TFilterDirectories::ContainsFolder(const QString& path, bool exactOnly) const
{
    if (!Enabled)
        return false;
    for (const QString& folder : Strings) {
        // The arguments are the reverse of those in Accept, as the question is whether the listed
        // folder lies below the path. With Music/Rock listed, Music matches unless exactOnly is
        // set, and Music/Rock/Live does not match.
        if (SamePathW(folder, path) || (!exactOnly && IsPathInFolder(path, folder)))
            return true;
    }
    return false;
}

bool TFilterDirectories::IsFolderListed(const QString& path) const
{
    for (const QString& folder : Strings) {
        if (SamePathW(folder, path))
            return true;
    }
    return false;
}
