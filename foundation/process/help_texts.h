#pragma once

// Help texts: the numbered entries of the language's help file (caption, hint, text, used by
// option pages and tooltips) and the quick-help pages that the theater paints beside its
// screen elements. Both are keyed by integer ids. Main thread only.
//
// Help file, line by line: empty lines and lines beginning with ";" or a blank are skipped,
// lines of one character too; "[120]" (a positive number between the first and the last
// character, no "=") opens entry 120; "Caption=", "Hint=" and "Text=" (any case) set the open
// entry's field (values cut to 1000 characters); other keys, and keys before the first
// entry, are ignored. An id read again replaces the earlier entry; loading never removes one.
//
// Quick-help file (read whole, at most 1 MiB; 99 bytes or fewer hold no pages): each page
// runs from a "[" to the next one; line 1 is "[id]" (id not 0), line 2 three integers
// separated by ";", the rest is the body (a line break at its very end cut off). A page that
// breaks a rule is skipped; a later page replaces an earlier one of the same id; pages that
// begin within the last 10 bytes of the file are not read.

#include "foundation/text/xrect.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>

struct THelpInfo {
    int Id = 0;
    QString Caption;
    QString Hint;
    QString Text;
};

class THelpInfos {
public:
    THelpInfos();
    virtual ~THelpInfos();

    // Raises the string list's file error for a missing or unreadable file (the entries stay
    // as they were). Clears the lookup cache, so an entry replaced by this load is never
    // answered from it.
    virtual void LoadFromFile(const QString& FileName);
    // The entry, or the empty default entry for a negative id or an id without entry. The last
    // answer is cached process-wide and returned again for the same id without a lookup.
    const THelpInfo& GetInfo(int Id);
    QString GetHelpHint(int Id) { return GetInfo(Id).Hint; }
    QString GetHelpText(int Id) { return GetInfo(Id).Text; }
    int Count() const { return int(entries_.size()); }

private:
    std::map<int, std::unique_ptr<THelpInfo>> entries_;
    THelpInfo default_;
};

struct THelpInfo2 {
    int Id = 0;
    int Value1 = 0;
    int Value2 = 0;
    std::uint8_t Placement = 0;
    QString Body;
    QStringList Lines;
    TXRect Rect;  // laid out by the theater
    std::uint8_t DisplayMode = 2;  // set by the theater
};

class THelpInfos2 {
public:
    virtual ~THelpInfos2() = default;
    // Empties the map first; true when at least one page is stored.
    virtual bool LoadFromFile(const QString& FileName);
    // False for the basic quick-help ids 120, 121, 242, 270, 280, 281, 282, 470 and 980.
    static bool IsExtraPage(int Id);
    // The pages by id (read by the theater's quick-help painter).
    const std::map<int, std::unique_ptr<THelpInfo2>>& Pages() const { return pages_; }

    // Parses the bytes [begin, end) of one page, starting at its "["; nullptr when a rule is
    // broken.
    static std::unique_ptr<THelpInfo2> ParsePage(const char* begin, const char* end);

private:
    std::map<int, std::unique_ptr<THelpInfo2>> pages_;
};

// Created when the program starts, freed at its end.
extern std::unique_ptr<THelpInfos> gHelpInfos;
extern std::unique_ptr<THelpInfos2> gHelpInfos2;

// The hint of the help id in gHelpInfos; empty once that is gone.
QString HelpHint(int Id);
