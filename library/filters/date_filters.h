#pragma once

#include "library/model/filter.h"

#include <QStringList>

#include <cstdint>

class TAlbum;

// Albums by the date they were added: accepted when added between OldestAge and NewestAge ago,
// both numbers into the period table (1 now, 2 7 days, 3 14, 4 30, 5 60, 6 90, 7 180, 8 365,
// 9 now, 10 730, 11 1,095, 12 1,460, 13 1,825 days; other numbers clamped into 1..13, only their
// low 32 bits counting). Other items get the chain's answer.
class TFilterDate : public TFilter {
public:
    TFilterDate(bool enabled, std::int64_t newestAge, std::int64_t oldestAge);

    bool Accept(TModelItem* item) override;
    // Text form: the base group, then NewestAge and OldestAge.
    void SaveToText(QString& text) const override;
    void LoadFromText(const QString& text, QString& rest) override;

    void SetNewestAge(std::int64_t value);
    void SetOldestAge(std::int64_t value);
    // The period of a table number in seconds.
    static std::int64_t PeriodSeconds(std::int64_t index);

    std::int64_t DefaultNewestAge;
    std::int64_t DefaultOldestAge;
    std::int64_t NewestAge;
    std::int64_t OldestAge;
};

// The names of the period table's numbers for the texts that describe the filter ("added last
// month", "older than 2 years"): entry n - 1 names period n; the two "now" periods (1 and 9)
// are "-". Translatable: the theater's language switch replaces them.
extern QStringList DATE_FILTER_NAMES;

// Albums not played for Days days (never played albums included). Other items get the chain's
// answer.
class TFilterForgotten : public TFilter {
public:
    TFilterForgotten(int days, bool enabled);

    bool Accept(TModelItem* item) override;
    // The album alone, whether the filter is on or not (the browser's forgotten badge).
    bool Accepts(const TAlbum& album) const;
    // Text form: the base group, then Days.
    void SaveToText(QString& text) const override;
    void LoadFromText(const QString& text, QString& rest) override;

    void SetDays(int value);

    int Days;
};
