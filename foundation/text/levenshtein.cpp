#include "foundation/text/levenshtein.h"

#include <algorithm>
#include <array>
#include <vector>

QString TSimilarityAlgorithm::Normalize(const QString& text) const
{
    QString result = text;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            c = QChar(u - 32);
        else if (u == 0xE4 || u == 0xFC || u == 0xF6)
            c = QChar(u - 0x20);
    }
    return result;
}

QString TSimilarityAlgorithm::StripText(QString text, const QString& pattern) const
{
    if (pattern.isEmpty())
        return text;
    qsizetype pos;
    while ((pos = text.indexOf(pattern)) >= 0)
        text.remove(pos, 1);
    return text;
}

int TSimilarityAlgorithm::Min3(int a, int b, int c)
{
    return std::min({a, b, c});
}

int TLevenshtein::Distance(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // Two rows of the (n + 1) x (m + 1) matrix are enough for the final cell.
    std::vector<int> previous(m + 1);
    std::vector<int> current(m + 1);
    for (qsizetype j = 0; j <= m; ++j)
        previous[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= n; ++i) {
        current[0] = static_cast<int>(i);
        const QChar ai = a[i - 1];
        for (qsizetype j = 1; j <= m; ++j) {
            current[j]
                = Min3(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (ai == b[j - 1] ? 0 : 1));
        }
        std::swap(previous, current);
    }
    return previous[m];
}

double TLevenshtein::Similarity(const QString& a, const QString& b) const
{
    if (a.isEmpty() && b.isEmpty())
        return 1.0;
    if (a.isEmpty() || b.isEmpty())
        return 0.0;
    const double longest = static_cast<double>(std::max(a.size(), b.size()));
    return std::max(0.0, 1.0 - Distance(a, b) / longest);
}

bool TLevenshtein::IsSimilar(const QString& a, const QString& b, double threshold) const
{
    if (a.isEmpty() && b.isEmpty())
        return true;
    if (a.isEmpty() || b.isEmpty())
        return false;
    const double shortest = static_cast<double>(std::min(a.size(), b.size()));
    const double longest = static_cast<double>(std::max(a.size(), b.size()));
    if (threshold > shortest / longest)
        return false;
    const auto similarEnough = [&](int distance) { return 1.0 - distance / longest >= threshold; };
    // The library matches every album title against thousands of others: a common start and end
    // (most titles of a series share them) change no distance and are left out, the rows of the
    // matrix stay on the stack for usual lengths, and the work stops as soon as the smallest
    // cell of a row (never more than the final distance) already misses the threshold.
    QStringView x(a);
    QStringView y(b);
    while (!x.isEmpty() && !y.isEmpty() && x.front() == y.front()) {
        x = x.sliced(1);
        y = y.sliced(1);
    }
    while (!x.isEmpty() && !y.isEmpty() && x.back() == y.back()) {
        x.chop(1);
        y.chop(1);
    }
    const qsizetype m = y.size();
    constexpr qsizetype kStackCells = 128;
    std::array<int, kStackCells> stackPrevious;
    std::array<int, kStackCells> stackCurrent;
    std::vector<int> heapPrevious;
    std::vector<int> heapCurrent;
    int* previous = stackPrevious.data();
    int* current = stackCurrent.data();
    if (m + 1 > kStackCells) {
        heapPrevious.resize(m + 1);
        heapCurrent.resize(m + 1);
        previous = heapPrevious.data();
        current = heapCurrent.data();
    }
    for (qsizetype j = 0; j <= m; ++j)
        previous[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= x.size(); ++i) {
        current[0] = static_cast<int>(i);
        int rowMinimum = current[0];
        const QChar xi = x[i - 1];
        for (qsizetype j = 1; j <= m; ++j) {
            current[j]
                = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (xi == y[j - 1] ? 0 : 1)});
            rowMinimum = std::min(rowMinimum, current[j]);
        }
        if (!similarEnough(rowMinimum))
            return false;
        std::swap(previous, current);
    }
    return similarEnough(previous[m]);
}
