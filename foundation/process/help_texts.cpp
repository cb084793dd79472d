/*
 * Fills two id-keyed maps from files and answers lookups from them. Entry files are read line by
 * line, with the entry opened last taking the fields that follow. Page files are cut at each "["
 * and every slice goes through ParsePage, which either yields a whole page or nothing. Entry
 * lookups pass through a one-entry cache outside the class, so loading and destruction must clear
 * it before it can point at a freed entry. A reference from GetInfo holds until its id is loaded
 * again or the object is destroyed.
 */
#include "foundation/process/help_texts.h"

#include "foundation/files/file_handles.h"
#include "foundation/text/formatting.h"
#include "foundation/text/string_list.h"

#include <algorithm>
#include <cstring>

std::unique_ptr<THelpInfos> gHelpInfos = std::make_unique<THelpInfos>();
std::unique_ptr<THelpInfos2> gHelpInfos2 = std::make_unique<THelpInfos2>();

namespace {

constexpr int kMaxValueLength = 1000;
constexpr qint64 kMaxQuickHelpBytes = 1048576;
constexpr qint64 kMinQuickHelpBytes = 100;
constexpr qint64 kTailBytes = 10;

// The process-wide one-entry lookup cache.
int gCachedId = -1;
// Not owned: points at a map entry or at an object's default_, and null means nothing is cached.
// It has no destructor, so ~THelpInfos can still use it when gHelpInfos is destroyed at program
// exit.
const THelpInfo* gCachedInfo = nullptr;

void clearCache()
{
    gCachedId = -1;
    gCachedInfo = nullptr;
}

// A strict decimal integer with an optional sign.
bool readInt(QStringView text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok;
}

}  // namespace

THelpInfos::THelpInfos() = default;

THelpInfos::~THelpInfos()
{
    // default_ is a member and not in the map, so it needs its own test.
    if (gCachedInfo == &default_ || std::any_of(entries_.begin(), entries_.end(), [](const auto& e) {
            return e.second.get() == gCachedInfo;
        }))
        clearCache();
}

void THelpInfos::LoadFromFile(const QString& FileName)
{
    // Entries are about to be replaced: a cached one would outlive its replacement.
    clearCache();
    TXStringList lines;
    lines.LoadFromFileW(FileName);
    THelpInfo* current = nullptr;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = lines.Get(i);
        // The length test also keeps size() - 2 below from going negative.
        if (line.size() <= 1 || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char(' ')))
            continue;
        // Only the first "=" splits the line, so "Text=a=b" stores "a=b".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            if (!current)
                continue;
            const QString key = line.left(equals);
            const QString value = line.mid(equals + 1, kMaxValueLength);
            if (key.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0)
                current->Caption = value;
            else if (key.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0)
                current->Hint = value;
            else if (key.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0)
                current->Text = value;
            continue;
        }
        // Drops the first and last characters: "[120]" has size 5, so mid(1, 3) gives "120". A
        // line that yields no positive id is skipped and leaves the open entry as it was.
        const int id = TextToIntDef(QStringView(line).mid(1, line.size() - 2), 0);
        if (id <= 0)
            continue;
        auto entry = std::make_unique<THelpInfo>();
        entry->Id = id;
        // The raw pointer stays valid after the move, because the map takes over the same heap
        // object.
        current = entry.get();
        entries_[id] = std::move(entry);
    }
}

const THelpInfo& THelpInfos::GetInfo(int Id)
{
    // The pointer test matters for id -1: a cleared cache holds -1 as its id, and without the test
    // GetInfo(-1) would dereference null.
    if (Id == gCachedId && gCachedInfo)
        return *gCachedInfo;
    const THelpInfo* found = &default_;
    if (Id >= 0) {
        const auto it = entries_.find(Id);
        if (it != entries_.end())
            found = it->second.get();
    }
    // Misses are cached too, with default_ as the answer.
    gCachedId = Id;
    gCachedInfo = found;
    return *found;
}

bool THelpInfos2::IsExtraPage(int Id)
{
    static constexpr int kBasic[] = {120, 121, 242, 270, 280, 281, 282, 470, 980};
    return std::find(std::begin(kBasic), std::end(kBasic), Id) == std::end(kBasic);
}

std::unique_ptr<THelpInfo2> THelpInfos2::ParsePage(const char* begin, const char* end)
{
    if (end - begin <= 4)
        return nullptr;
    const char* close = static_cast<const char*>(std::memchr(begin + 1, ']', size_t(end - begin - 1)));
    // The second test rejects "[]", which has no id between its brackets.
    if (!close || close == begin + 1)
        return nullptr;
    const int id = PCharToInt(QString::fromLatin1(begin + 1, close - begin - 1));
    if (id == 0)
        return nullptr;
    // The search starts at the "]", so whatever follows it on the first line, a carriage return
    // included, is ignored.
    const char* lf1 = static_cast<const char*>(std::memchr(close, '\n', size_t(end - close)));
    if (!lf1 || end - lf1 <= 3)
        return nullptr;
    const char* lf2 = static_cast<const char*>(std::memchr(lf1 + 1, '\n', size_t(end - lf1 - 1)));
    if (!lf2 || end - lf2 <= 3)
        return nullptr;
    QByteArray second(lf1 + 1, lf2 - lf1 - 1);
    if (second.endsWith('\r'))
        second.chop(1);
    const QString numbers = QString::fromLatin1(second);
    const QStringList parts = numbers.split(QLatin1Char(';'));
    int values[3] = {};
    // split keeps empty parts: "1;;3" passes this count of three and is then rejected by readInt
    // for its empty middle part.
    if (parts.size() != 3)
        return nullptr;
    for (int i = 0; i < 3; ++i)
        if (!readInt(parts[i], values[i]))
            return nullptr;
    const char* bodyEnd = end;
    const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    if (bodyEnd - (lf2 + 1) >= 2 && isBreak(bodyEnd[-2]))
        bodyEnd -= 2;
    else if (bodyEnd - (lf2 + 1) >= 1 && isBreak(bodyEnd[-1]))
        bodyEnd -= 1;
    auto page = std::make_unique<THelpInfo2>();
    page->Id = id;
    page->Value1 = values[0];
    page->Value2 = values[1];
    // Keeps the low eight bits only: 258 would be stored as 2.
    page->Placement = std::uint8_t(values[2]);
    page->Body = QString::fromUtf8(lf2 + 1, bodyEnd - lf2 - 1);
    TXStringList lines;
    lines.SetText(page->Body);
    for (int i = 0; i < lines.Count(); ++i)
        page->Lines.append(lines.Get(i));
    return page;
}

bool THelpInfos2::LoadFromFile(const QString& FileName)
{
    // Cleared before reading, so a failed load leaves no pages, and page pointers taken earlier
    // end here.
    pages_.clear();
    qint64 size = 0;
    const std::unique_ptr<char[]> data = ReadWholeFile(FileName, size);
    if (!data || size < kMinQuickHelpBytes)
        return false;
    size = std::min(size, kMaxQuickHelpBytes);
    const char* const fileEnd = data.get() + size;
    const char* page = static_cast<const char*>(std::memchr(data.get(), '[', size_t(size)));
    while (page) {
        // Any "[" ends the page, even one within the body, so body text cannot contain that
        // character.
        const char* next = static_cast<const char*>(std::memchr(page + 1, '[', size_t(fileEnd - page - 1)));
        const char* pageEnd = next ? next : fileEnd;
        if (std::unique_ptr<THelpInfo2> parsed = ParsePage(page, pageEnd)) {
            const int id = parsed->Id;
            pages_[id] = std::move(parsed);
        }
        // Also the normal end of the loop: without a next page pageEnd equals fileEnd and the
        // difference is 0, so page never becomes null below. In a file of 1000 bytes a "[" at
        // offset 990 leaves 10 bytes and stops the loop, while one at 989 is still read.
        if (fileEnd - pageEnd <= kTailBytes)
            break;
        page = next;
    }
    return !pages_.empty();
}

QString HelpHint(int Id)
{
    return gHelpInfos ? gHelpInfos->GetHelpHint(Id) : QString();
}
