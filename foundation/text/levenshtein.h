#pragma once

#include <QString>

// Similarity measures between two texts, from 0 (nothing alike) to 1 (equal). The objects keep
// no state that their operations change, so one instance may be shared by every thread.

class TSimilarityAlgorithm {
public:
    constexpr TSimilarityAlgorithm() = default;
    constexpr virtual ~TSimilarityAlgorithm() = default;

    // The ASCII letters upper-cased, then ä, ü, ö replaced by Ä, Ü, Ö.
    virtual QString Normalize(const QString& text) const;
    // While pattern occurs in text, deletes the one character at its first occurrence.
    virtual QString StripText(QString text, const QString& pattern) const;
    virtual double Similarity(const QString& a, const QString& b) const = 0;

    static int Min3(int a, int b, int c);
};

// The Levenshtein edit distance (insertions, deletions and substitutions of single UTF-16
// units, each costing 1, case-sensitive) as 1 - d / max(length a, length b).
class TLevenshtein : public TSimilarityAlgorithm {
public:
    // 1.0 when both are empty, 0.0 when exactly one is.
    double Similarity(const QString& a, const QString& b) const override;
    // Similarity(a, b) >= threshold, without computing a distance when the length ratio alone
    // rules the threshold out.
    bool IsSimilar(const QString& a, const QString& b, double threshold) const;

    static int Distance(const QString& a, const QString& b);
};
