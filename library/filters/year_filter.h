#pragma once

#include "library/model/filter.h"

#include <unordered_set>

// Albums (compilations included) whose year is in a set of years; an empty set accepts
// everything even when enabled. Other items get the chain's answer.
class TFilterAlbumYear : public TFilter {
public:
    // With both years non-zero the range joins the set. Enabled is set without an event.
    TFilterAlbumYear(int firstYear, int lastYear, bool enabled);

    bool Accept(TModelItem* item) override;
    // Text form: the base group, then FirstYear, LastYear and the years of the set, ascending.
    void SaveToText(QString& text) const override;
    void LoadFromText(const QString& text, QString& rest) override;

    bool IsActive() const { return Enabled; }
    // SetEnabled; an inactive filter's set is emptied; Changed always.
    void SetActive(bool value);
    // Adds every year a..b (none when b < a); with updateEnabled, Enabled := the set is not
    // empty (no event of its own); Changed.
    void AddRange(int a, int b, bool updateEnabled);
    // Empties the set, AddRange, Changed.
    void SetRange(int a, int b, bool updateEnabled);
    // Removes a..b; an emptied set switches the filter off; Changed.
    void RemoveRange(int a, int b);
    void AssignYears(const std::unordered_set<int>& years, bool updateEnabled);
    // False when neither forced nor enabled; true when every year a..b is in the set, and then
    // exactly tells whether the set holds no other year.
    bool ContainsRange(int a, int b, bool force, bool& exactly) const;
    bool CoversRange(int a, int b, bool force) const;

    int FirstYear;
    int LastYear;
    std::unordered_set<int> Years;
};
