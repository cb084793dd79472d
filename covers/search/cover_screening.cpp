/*
 * Fetches, weeds out and ranks the candidates of one cover search, held in a list that owns them.
 * FetchCandidates fills PageText or Stream in place; the steps on address, size, CRC and
 * dimensions free entries, while the likeness step moves them to a second list. Steps lean on
 * fields set before them: the vault lookup reads Size, which ScreenCandidateUrls fills, and
 * ranking reads Stream and Bitmap. Likeness is settled by a vote: pairwise comparisons find a
 * reference, and the others are then scored against it.
 */
#include "covers/search/cover_screening.h"

#include "covers/store/full_image_manager.h"
#include "covers/store/picture_sources.h"
#include "drawing/bitmap32.h"
#include "drawing/crop_resize.h"
#include "drawing/picture_similarity.h"
#include "foundation/files/streams.h"
#include "foundation/text/log.h"
#include "foundation/text/string_list.h"
#include "online/http/http_thread.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr qint64 kSmallestDownload = 3072;
constexpr int kSmallestSide = 150;
constexpr double kSmallestSideRatio = 0.85;
constexpr int kSimilaritySize = 32;
// Applied to the quick comparison while a reference is still being sought; kReferenceMatch is the
// stricter limit for the full comparison against it.
constexpr double kOutlier = 0.5;
constexpr double kReferenceMatch = 0.7;
constexpr double kConsensusMean = 0.8;
constexpr double kClosePair = 0.85;
constexpr int kClosePairsForConsensus = 3;
constexpr double kNearCopy = 0.99;
constexpr double kHighScore = 0.8;
constexpr int kHighScorers = 5;
constexpr double kHighMean = 0.9;
constexpr double kLowScore = 0.85;
constexpr double kFarFromMean = 0.15;

// Sources whose rank lets a web picture beat a later one of the same size: the shops.
bool isShopRank(int rank)
{
    return rank == 5 || rank == 6 || rank == 7;
}

qint64 byteCount(const TStreamBitmapPair& candidate)
{
    return candidate.Stream ? candidate.Stream->ContentSize() : 0;
}

// Walks from the end so that an erase shifts only entries already visited. When the program starts
// closing it stops midway and leaves the rest unfiltered, so a caller with more work to do checks
// for closing again.
template <typename Keep>
void keepOnly(TCandidateList& list, Keep keep)
{
    for (qsizetype i = qsizetype(list.size()) - 1; i >= 0 && !CoverSearchClosing(); --i) {
        if (!keep(*list[size_t(i)]))
            list.erase(list.begin() + i);
    }
}

// Ownership passes to the other list before the emptied slot is erased. The candidate itself stays
// where it is in memory, so raw pointers to it remain valid.
void moveTo(TCandidateList& from, size_t index, TCandidateList& to)
{
    to.push_back(std::move(from[index]));
    from.erase(from.begin() + qsizetype(index));
}

void fetchQueryPages(TCandidateList& list)
{
    TXStringList urls;
    // Runs parallel to urls: entry i of both belongs to the same candidate. The list must not lose
    // entries until the pages are handed back.
    std::vector<TStreamBitmapPair*> items;
    for (const auto& candidate : list) {
        if (!candidate->Stream && !candidate->Address.isEmpty() && candidate->FromAddress) {
            urls.Add(candidate->Address);
            items.push_back(candidate.get());
        }
    }
    if (items.empty())
        return;
    TkxHTTPThread::GetTexts(urls, true);
    if (CoverSearchClosing())
        return;
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->PageText = urls.Get(int(i));
    // Only candidates asked for in this call can be freed for an empty page; those that were
    // skipped above pass untouched.
    keepOnly(list, [&](const TStreamBitmapPair& c) {
        return std::find(items.begin(), items.end(), &c) == items.end() || !c.PageText.isEmpty();
    });
}

// Bytes for a candidate from the vault: taken from a vault file, dropped when the user deleted
// that picture (or its file cannot be read), or to be downloaded.
enum class TVaultAnswer { Download, Taken, Drop };

TVaultAnswer fromVault(TStreamBitmapPair& candidate, const QStringList* vaultFiles)
{
    if (!vaultFiles)
        return TVaultAnswer::Download;
    // The size is tried first, and the CRC of the address only when no vault file matches by size.
    QString file = TFullImageManager::FindBySizeInList(*vaultFiles, quint32(candidate.Size));
    if (file.isEmpty())
        file = TFullImageManager::FindBySourceCrcInList(*vaultFiles,
                                                        TFullImageManager::SourceCrcOf(candidate.Address));
    if (file.isEmpty())
        return TVaultAnswer::Download;
    if (TFullImageManager::IsDeletedPath(file))
        return TVaultAnswer::Drop;
    auto stream = std::make_unique<TMemoryStreamW>();
    // A vault file that matches but cannot be read frees the candidate; it does not fall back to a
    // download.
    if (!stream->LoadFromFileW(file)) {
        LogError(QStringLiteral("Exception loading image file:") + file);
        return TVaultAnswer::Drop;
    }
    stream->SetPosition(0);
    candidate.Stream = std::move(stream);
    return TVaultAnswer::Taken;
}

void fetchPictures(TCandidateList& list, const QStringList* vaultFiles, const TAlbum* album)
{
    TXStringList downloads;
    for (qsizetype i = qsizetype(list.size()) - 1; i >= 0 && !CoverSearchClosing(); --i) {
        TStreamBitmapPair& candidate = *list[size_t(i)];
        if (candidate.Stream)
            continue;
        const TVaultAnswer answer = fromVault(candidate, vaultFiles);
        if (answer == TVaultAnswer::Drop)
            list.erase(list.begin() + i);
        else if (answer == TVaultAnswer::Download)
            downloads.Add(candidate.Address);
    }
    if (CoverSearchClosing())
        return;
    if (downloads.Count() > 0)
        TkxHTTPThread::GetStreams(downloads);

    // Takes ownership of the results at once, so that streams no candidate claims, or that are too
    // small, are freed on return.
    std::vector<std::unique_ptr<TMemoryStreamW>> streams(size_t(downloads.Count()));
    for (int i = 0; i < downloads.Count(); ++i)
        streams[size_t(i)].reset(static_cast<TMemoryStreamW*>(downloads.GetObject(i)));
    // Marks download entries as used up, whether they succeeded or not. Two candidates with the
    // same address have two entries, and each must consume its own.
    std::vector<bool> taken(streams.size(), false);

    for (qsizetype i = qsizetype(list.size()) - 1; i >= 0; --i) {
        TStreamBitmapPair& candidate = *list[size_t(i)];
        // Comes before the check for a stream so that pictures taken from the vault are named too.
        // The suffix of the file name later decides how weightedBytes counts the bytes.
        if (candidate.IsWebAddress())
            candidate.SetFileName(TFullImageManager::FrontPicturePath(
                album, TFullImageManager::AddressPictureExtension(candidate.Address), 2));
        if (candidate.Stream)
            continue;
        bool took = false;
        for (int d = 0; d < downloads.Count(); ++d) {
            auto& stream = streams[size_t(d)];
            if (taken[size_t(d)] || downloads.Get(d) != candidate.Address)
                continue;
            taken[size_t(d)] = true;
            // A missing stream or one of 3,071 bytes leaves took false, and the candidate is
            // erased below; 3,072 bytes are enough.
            if (stream && stream->ContentSize() >= kSmallestDownload) {
                stream->SetPosition(0);
                candidate.Stream = std::move(stream);
                took = true;
            }
            break;
        }
        if (!took)
            list.erase(list.begin() + i);
    }

    // Looks at every candidate left with a stream, so pictures from the vault are cropped as well
    // as fresh downloads.
    for (const auto& candidate : list) {
        if (candidate->Address.toLower().contains(QStringLiteral("amazon")) && candidate->Stream)
            AutoCrop(*candidate->Stream, QStringLiteral("jpeg"), TColor32(0xffffffff), 0.6, true, 30);
    }
}

void sizeCandidates(TCandidateList& list)
{
    TXStringList urls;
    std::vector<TStreamBitmapPair*> web;
    for (const auto& candidate : list) {
        if (candidate->IsWebAddress()) {
            urls.Add(candidate->Address);
            web.push_back(candidate.get());
        } else {
            const QFileInfo file(candidate->Address);
            // A path that is no longer a file gets size 0, which removeEqualSizes takes as the
            // sign to free it.
            candidate->Size = file.isFile() ? file.size() : 0;
        }
    }
    if (web.empty())
        return;
    TkxHTTPThread::GetContentLengths(urls);
    // The object slot carries the length itself as a number, not a pointer to anything, so it must
    // not be dereferenced or deleted. The signed conversion keeps a negative value negative, which
    // removeEqualSizes relies on.
    for (size_t i = 0; i < web.size(); ++i)
        web[i]->Size = qint64(reinterpret_cast<std::intptr_t>(urls.GetObject(int(i))));
}

// Of candidates of one size only one stays: a file before a web picture; of two web pictures
// the shops' earlier one, else the later one.
void removeEqualSizes(TCandidateList& list)
{
    // The index moves on only when the outer candidate survives; after an erase the next one has
    // slid into its place. Negative sizes match nothing, so such candidates all stay.
    size_t i = 0;
    while (i < list.size() && !CoverSearchClosing()) {
        TStreamBitmapPair& outer = *list[i];
        if (outer.Size == 0) {
            list.erase(list.begin() + qsizetype(i));
            continue;
        }
        bool outerFreed = false;
        for (size_t j = list.size() - 1; j > i; --j) {
            TStreamBitmapPair& inner = *list[j];
            if (outer.Size < 0 || inner.Size != outer.Size)
                continue;
            // For two web pictures of 50,000 bytes, an earlier one of rank 5 frees the later one,
            // while an earlier one of rank 2 is freed itself. If the later one is a file, the
            // earlier one goes whatever its rank.
            const bool freeInner
                = inner.IsWebAddress() && (!outer.IsWebAddress() || isShopRank(outer.SourceIndex()));
            if (freeInner) {
                list.erase(list.begin() + qsizetype(j));
            } else {
                list.erase(list.begin() + qsizetype(i));
                // The reference to the outer candidate is dead after this erase, so the inner loop
                // has to end here.
                outerFreed = true;
                break;
            }
        }
        if (!outerFreed)
            ++i;
    }
}

// Keeps the first of each address, ignoring case. Repeats can still be present after
// removeEqualSizes because it never merges negative sizes.
void removeRepeatedSources(TCandidateList& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        for (size_t j = list.size() - 1; j > i; --j) {
            if (list[j]->Address.compare(list[i]->Address, Qt::CaseInsensitive) == 0)
                list.erase(list.begin() + qsizetype(j));
        }
    }
}

// The tag is lowered before the lookup, so the entries of the list need to be in lower case to
// match here.
bool isTrusted(const QString& tag)
{
    return gPreferredPictureSources.contains(tag.toLower());
}

// The sum and pairs belong to the candidate at index. The closePairs value is the highest count
// among the candidates that held the lead in turn, so it can stem from an earlier leader.
struct TBest {
    qsizetype index = -1;
    double sum = 0;
    int pairs = 0;
    int closePairs = 0;
};

// The candidate most like all others; near copies of equal size do not vote for each other.
TBest mostAlike(TCandidateList& list, const TCandidateSimilarity& similarity)
{
    TBest best;
    // Starting below zero lets the first candidate lead even with a sum of 0, so index stays -1
    // only for an empty list. On equal sums the earlier candidate keeps the lead.
    double bestSum = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        double sum = 0;
        int pairs = 0;
        int close = 0;
        for (size_t j = 0; j < list.size(); ++j) {
            if (i == j)
                continue;
            const double s = similarity(*list[i], *list[j], true);
            // Both conditions are needed: a near copy with a different byte count still votes.
            // Without this, one picture found several times would vote itself to the top.
            if (s >= kNearCopy && byteCount(*list[i]) == byteCount(*list[j]))
                continue;
            sum += s;
            ++pairs;
            if (s > kClosePair)
                ++close;
        }
        if (sum > bestSum) {
            bestSum = sum;
            best.index = qsizetype(i);
            best.sum = sum;
            best.pairs = pairs;
            best.closePairs = std::max(best.closePairs, close);
        }
    }
    return best;
}

// The order of the preferred sources decides first, the order of the list only within one source.
// Null when no candidate comes from any of them.
TStreamBitmapPair* firstTrusted(TCandidateList& list)
{
    for (const QString& tag : gPreferredPictureSources) {
        for (const auto& candidate : list) {
            if (candidate->SourceTag.compare(tag, Qt::CaseInsensitive) == 0)
                return candidate.get();
        }
    }
    return nullptr;
}

TStreamBitmapPair* chooseReference(TCandidateList& list, TCandidateList& rejected,
                                   const TCandidateSimilarity& similarity)
{
    const TBest best = mostAlike(list, similarity);
    // Every pair a near copy: nothing voted, and the list's first picture stands for them all.
    if (best.pairs == 0)
        return list.front().get();
    const double mean = best.sum / best.pairs;
    TStreamBitmapPair* chosen = list[size_t(best.index)].get();
    // The vote is given up only when all three tests fail the leader. Scores of 0.9, 0.9, 0.9, 0.3
    // and 0.3 have a mean of just 0.66, but the three close pairs still carry it.
    if (mean < kConsensusMean && best.closePairs < kClosePairsForConsensus && !isTrusted(chosen->SourceTag))
        return firstTrusted(list);
    // Clear outliers leave before the second vote, so that their scores no longer influence which
    // picture becomes the reference.
    for (qsizetype i = qsizetype(list.size()) - 1; i >= 0; --i) {
        if (list[size_t(i)].get() != chosen && similarity(*chosen, *list[size_t(i)], true) < kOutlier)
            moveTo(list, size_t(i), rejected);
    }
    const TBest again = mostAlike(list, similarity);
    return again.index < 0 ? nullptr : list[size_t(again.index)].get();
}

// Many close pictures agree on the cover: those clearly below their mean go aside.
void rejectBelowAgreement(TCandidateList& list, TCandidateList& rejected)
{
    // With scores 1.0, 0.95, 0.92, 0.9, 0.9 and 0.75, five are high and their mean is 0.934. The
    // 0.75 lies 0.184 below it and is moved; a 0.8 would lie only 0.134 below and stay.
    double sum = 0;
    int high = 0;
    for (const auto& candidate : list) {
        if (candidate->Score >= kHighScore) {
            sum += candidate->Score;
            ++high;
        }
    }
    if (high < kHighScorers || sum / high < kHighMean)
        return;
    const double mean = sum / high;
    for (qsizetype i = qsizetype(list.size()) - 1; i >= 0; --i) {
        const double score = list[size_t(i)]->Score;
        if (score < kLowScore && std::abs(score - mean) >= kFarFromMean)
            moveTo(list, size_t(i), rejected);
    }
}

// The type is judged by the suffix of the file name, not by the content. A GIF of 40,000 bytes
// counts as 10,000 and a PNG of 90,000 as 60,000; without a stream the result is 0.
double weightedBytes(const TStreamBitmapPair& candidate)
{
    const double bytes = double(byteCount(candidate));
    const QString ext = QFileInfo(candidate.FileName).suffix().toLower();
    if (ext == u"gif")
        return bytes / 4;
    if (ext == u"png")
        return std::round(bytes / 1.5);
    return bytes;
}

// The side of a square of the same area, rounded: 600 x 500 gives 548. The width is widened to
// double first so that the product cannot overflow an int.
double areaSize(const TStreamBitmapPair& candidate)
{
    if (!candidate.Bitmap)
        return 0;
    return std::round(std::sqrt(double(candidate.Bitmap->PictureWidth) * candidate.Bitmap->PictureHeight));
}

// Clamps first because converting a double outside the range of int is undefined. Fractions are
// cut off, so a difference below 1, which the quartered GIF bytes can produce, counts as equal.
int toResult(double difference)
{
    const double limit = std::numeric_limits<int>::max();
    return int(std::clamp(difference, -limit, limit));
}

}  // namespace

void FetchCandidates(TCandidateList& list, int phase, const QStringList* vaultFiles, const TAlbum* album)
{
    if (CoverSearchClosing())
        return;
    if (phase == 1)
        fetchQueryPages(list);
    else
        fetchPictures(list, vaultFiles, album);
}

void ScreenCandidateUrls(TCandidateList& list)
{
    // Refused addresses must go before sizeCandidates, which sends a request to each web address
    // still in the list.
    keepOnly(list, [](const TStreamBitmapPair& c) { return !IsRefusedPictureAddress(c.Address); });
    if (CoverSearchClosing())
        return;
    sizeCandidates(list);
    removeEqualSizes(list);
    removeRepeatedSources(list);
}

void RemoveDeletedAndDuplicates(TCandidateList& list, const QStringList* vaultFiles)
{
    if (vaultFiles) {
        keepOnly(list, [&](TStreamBitmapPair& c) {
            return !TFullImageManager::IsDeletedPath(
                TFullImageManager::FindByCrcInList(*vaultFiles, c.GetCrc()));
        });
    }
    // Equality is judged by the CRC alone, and the first in list order survives, so the order on
    // entry decides which source keeps the picture.
    for (size_t i = 0; i < list.size() && !CoverSearchClosing(); ++i) {
        const quint32 crc = list[i]->GetCrc();
        for (size_t j = list.size() - 1; j > i; --j) {
            if (list[j]->GetCrc() == crc)
                list.erase(list.begin() + qsizetype(j));
        }
    }
}

void RemoveSmallPictures(TCandidateList& list)
{
    keepOnly(list, [](TStreamBitmapPair& c) {
        // Has to come first, since the dimensions are read from the bitmap. As an example of the
        // side rule, 500 x 430 has a ratio of 0.86 and stays, while 500 x 400 has 0.8 and is
        // freed.
        if (!c.LoadImage())
            return false;
        const int width = c.Bitmap->PictureWidth;
        const int height = c.Bitmap->PictureHeight;
        return width >= kSmallestSide && height >= kSmallestSide
            && MinMaxRatio(height, width) >= kSmallestSideRatio;
    });
}

int RemoveOutlierPictures(TCandidateList& list, TCandidateList& rejected, TStreamBitmapPair* reference,
                          const TCandidateSimilarity& similarity)
{
    if (list.size() < 2)
        return int(list.size());
    // Gives each list member the thumbnail that the comparisons read. A reference passed in from
    // outside the list gets none here and must bring its own.
    keepOnly(list, [](TStreamBitmapPair& c) { return c.SimilarityPicture || c.MakeSimilarityPicture(); });
    if (list.size() < 2 || CoverSearchClosing())
        return int(list.size());
    if (!reference) {
        // May already move outliers to rejected. When it finds no reference, the remaining
        // candidates stay in the list unscored.
        reference = chooseReference(list, rejected, similarity);
        if (!reference)
            return int(list.size());
        reference->Score = 1.0;
    }
    for (qsizetype i = qsizetype(list.size()) - 1; i >= 0; --i) {
        TStreamBitmapPair& candidate = *list[size_t(i)];
        if (&candidate == reference)
            continue;
        // This is the full comparison, unlike the quick one used in the vote, so a candidate that
        // passed there can still be rejected here.
        candidate.Score = similarity(*reference, candidate, false);
        if (candidate.Score < kReferenceMatch)
            moveTo(list, size_t(i), rejected);
    }
    rejectBelowAgreement(list, rejected);
    return int(list.size());
}

int RemoveOutlierPictures(const TAlbum* /*album*/, TCandidateList& list, TCandidateList& rejected,
                          TStreamBitmapPair* reference)
{
    return RemoveOutlierPictures(list, rejected, reference,
                                 [](TStreamBitmapPair& a, TStreamBitmapPair& b, bool quick) {
                                     // Dereferences both thumbnails without a check, relying on
                                     // the thumbnail step of the other overload.
                                     return PictureSimilarity(*a.SimilarityPicture, *b.SimilarityPicture,
                                                              quick, kSimilaritySize, true, true);
                                 });
}

int CompareCandidates(TStreamBitmapPair& a, TStreamBitmapPair& b)
{
    if (a.Bitmap && b.Bitmap) {
        // Width plus height decides whenever it differs: 600 x 600 against 500 x 500 gives 1000 -
        // 1200 = -200, so a comes first.
        const int difference = (b.Bitmap->PictureWidth + b.Bitmap->PictureHeight)
            - (a.Bitmap->PictureWidth + a.Bitmap->PictureHeight);
        if (difference != 0)
            return difference;
    }
    const double weightA = weightedBytes(a);
    const double weightB = weightedBytes(b);
    const double areaA = areaSize(a);
    const double areaB = areaSize(b);
    // Take a at 640 x 560 with 200,000 weighted bytes and b at 600 x 600 with 100,000. The side
    // sums are equal and the areas come to 599 and 600, so the bytes decide: -100,000 puts a
    // first, although b is slightly larger.
    if (MaxMinRatio(areaA, areaB) < 1.1 && MaxMinRatio(weightA, weightB) > 1.5)
        return toResult(weightB - weightA);
    const double byArea = areaB - areaA;
    return toResult(byArea != 0 ? byArea : weightB - weightA);
}

void SortCandidates(TCandidateList& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return CompareCandidates(*a, *b) < 0; });
}

// Two zeros count as equal and give 1, while a single zero gives infinity. A candidate without a
// bitmap therefore never passes as nearly the same size as one that has one.
double MaxMinRatio(double a, double b)
{
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    if (low <= 0)
        return high <= 0 ? 1 : std::numeric_limits<double>::infinity();
    return high / low;
}

// Without a positive value the answer is 0 rather than a division by zero, which fails any minimum
// ratio above 0.
double MinMaxRatio(double a, double b)
{
    const double high = std::max(a, b);
    return high <= 0 ? 0 : std::min(a, b) / high;
}
