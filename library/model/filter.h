#pragma once

#include "library/model/model_item.h"

#include <QString>
#include <QStringList>

#include <functional>

// The root of the filter chains the model's iterators step through. A filter holds the next
// filter of its chain (not owned) and accepts an item only when the rest of the chain accepts it
// and its own test passes; a disabled filter answers as its chain does. The concrete tests
// derive from this class (library/filters); the iterators and compilations of the model need
// only this base and the set filter TFilterInExclude.
//
// Window thread only; filters take no locks. Items are compared by identity.

// The marks of a chain's text form: every field of a filter's group ends with kFilterFieldEnd,
// the group with kFilterGroupEnd.
inline constexpr QChar kFilterFieldEnd = QChar(0x1E);
inline constexpr QChar kFilterGroupEnd = QChar(0x1F);

class TFilter {
public:
    explicit TFilter(bool enabled = true);
    TFilter(const TFilter&) = delete;
    TFilter& operator=(const TFilter&) = delete;
    virtual ~TFilter();

    // The chain's answer: true without a next filter, else the next filter's Accept. Every
    // subclass asks this first and adds its own test only when it is true and it is Enabled.
    virtual bool Accept(TModelItem* item);

    // The text form of the chain: the records of the filters after this one, then this filter's
    // record. The base group is "Enabled 0x1E Kind 0x1E 0x1F"; subclasses append their group.
    virtual void SaveToText(QString& text) const;
    // Reads what SaveToText wrote: the chain's earlier records first, then the base group;
    // `rest` receives what follows. Calls Changed.
    virtual void LoadFromText(const QString& text, QString& rest);

    // Fires OnChange when assigned.
    void Changed();
    // Sets Enabled and calls Changed when the value differs.
    void SetEnabled(bool value);
    // Appends `filter` at the end of this chain; nothing for null or this filter; a filter
    // whose Next is this one loses that link first, so no two-filter cycle forms.
    void AppendFilter(TFilter* filter);
    // Takes `filter` out of the chain after this filter; its own Next becomes null whenever
    // this filter has a Next at all.
    void RemoveFilter(TFilter* filter);
    // Copies Next, Enabled, Kind and OnChange into `other`.
    void CopyBaseTo(TFilter& other) const;

    TFilter* Next = nullptr;
    bool Enabled = true;
    int Kind = 0;
    std::function<void(TFilter* sender)> OnChange;

protected:
    // Reads one group of fields from `text` by the rule of the text form: an empty text or one
    // that begins with 0x1E reads nothing (`rest` empty, or the text itself); else the fields up
    // to 0x1F or the end, and `rest` is the text after that 0x1F. Answers the fields read; a
    // caller uses those it knows and skips the others.
    static QStringList ReadGroup(const QString& text, QString& rest);
};
