#pragma once

#include "library/model/filter.h"

#include <QString>
#include <QStringList>

// A filter over a list of texts: in include mode it accepts the listed texts only (an empty
// list rejects everything), in exclude mode everything but them. The item tested is a text
// (TFilterText); the subclasses test albums by their genre or folder instead.
// TFilterInExcludeStrings compares without regard to letter case, TFilterInExcludeStringsW
// exactly (folder paths, which compare exactly here).
class TFilterInExcludeStrings : public TFilter {
public:
    TFilterInExcludeStrings(bool exclude, bool enabled);

    bool Accept(TModelItem* item) override;
    // Text form: the base group, then Exclude and the texts (any character kept).
    void SaveToText(QString& text) const override;
    void LoadFromText(const QString& text, QString& rest) override;

    // Adds an absent text, then Changed; a listed text changes nothing.
    virtual void AddString(const QString& text);
    // Adds the absent texts; one Changed when any was added.
    virtual void AddStrings(const QStringList& texts);
    // False when absent; else deleted, Changed, true.
    virtual bool RemoveString(const QString& text);
    // Empties the list; Changed always.
    void Clear();
    // -1 when the filter is not enabled, else the list's index of the text.
    int IndexOfString(const QString& text) const;
    int GetCount() const { return int(Strings.size()); }
    // Empties the list without an event, AddString, SetEnabled(true), then Changed.
    void SelectOnly(const QString& text);

    bool Exclude;
    QStringList Strings;

protected:
    // Removes a listed entry (one, or all when several) or clears the list, as DeselectGenre
    // and DeselectFolder do.
    bool Deselect(const QString& text);
    // The list's index of the text by this list's comparison; -1 when absent.
    int find(const QString& text) const;
    Qt::CaseSensitivity caseSensitivity_ = Qt::CaseInsensitive;
};

// The same over wide texts compared exactly.
class TFilterInExcludeStringsW : public TFilterInExcludeStrings {
public:
    TFilterInExcludeStringsW(bool exclude, bool enabled);
};

// A text as an item for the string filters.
class TFilterText : public TModelItem {
public:
    explicit TFilterText(const QString& text) : Text(text) {}
    QString Text;
};

// Albums by genre (listed ignoring case); with Exclude false and an empty list every album is
// rejected, so callers switch the filter off when they empty it.
class TFilterGenre : public TFilterInExcludeStrings {
public:
    TFilterGenre(bool exclude, bool enabled);

    bool Accept(TModelItem* item) override;
    // False for an empty list. One entry: it is removed. Several: removed when the filter is
    // enabled and lists it, else the list is cleared (true).
    virtual bool DeselectGenre(const QString& genre);
    // An entry equals the genre by the ASCII case-insensitive comparison.
    bool IsGenreListed(const QString& genre) const;
};

// Albums in one of the listed folders or below one; an empty list accepts every album. Exclude
// is not consulted.
class TFilterDirectories : public TFilterInExcludeStringsW {
public:
    explicit TFilterDirectories(bool enabled);

    bool Accept(TModelItem* item) override;
    // A disabled filter's list is replaced by the new folder (a new selection starts); an
    // enabled filter that lists the folder already does nothing.
    void AddString(const QString& folder) override;
    virtual bool DeselectFolder(const QString& folder);
    // False when not enabled; true when a listed folder is the path or, unless exactOnly, lies
    // below it.
    bool ContainsFolder(const QString& path, bool exactOnly) const;
    bool IsFolderListed(const QString& path) const;
};
