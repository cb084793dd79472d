/*
 * Keeps the cover name templates, each entry's object pointing to a heap-allocated list of its
 * fragments. Setting texts and parsing them are separate steps: new entries have no fragments
 * until ParseCoverFileTemplates builds them, and matching answers false meanwhile. freePieces
 * finds the fragment lists through the entries, so it has to run before the list is cleared.
 */
#include "foundation/process/cover_templates.h"

#include "foundation/text/formatting.h"
#include "foundation/text/text_utils.h"

namespace {

const QStringList kDefaults
    = {QStringLiteral("folder"),      QStringLiteral("Back-%A-%B"),        QStringLiteral("CD-%A-%B"),
       QStringLiteral("Inlet-%A-%B"), QStringLiteral("FrontInside-%A-%B"), QStringLiteral("Other-%A-%B")};

QStringList* fragments(const TXStringList& list, int index)
{
    return static_cast<QStringList*>(list.GetObject(index));
}

void freePieces(TXStringList& list)
{
    // The pointer is set to null after the delete, so that a second pass over the same entries
    // deletes nothing twice.
    for (int i = 0; i < list.Count(); ++i) {
        delete fragments(list, i);
        list.PutObject(i, nullptr);
    }
}

// -1 is both the default and a possible value, so a text converted to -1 also counts as no number.
bool isNoNumber(const QString& text)
{
    return TextToIntDef(text, -1, true) == -1;
}

QStringList parse(const QString& templ)
{
    QString lower = templ.toLower();
    QStringList result;
    if (!lower.contains(QLatin1Char('%'))) {
        if (isNoNumber(lower))
            result << lower;
        return result;
    }
    // "Back-%A-%B" becomes "back-:-:", whose parts are "back-", "-" and an empty one; only "back-"
    // has the two characters needed. A ":" in the template itself splits it as well.
    QString marked = lower;
    ReplaceAll(marked, u"%a", u":");
    ReplaceAll(marked, u"%b", u":");
    QStringList parts;
    SplitAtChars(marked, u":", parts);
    for (const QString& part : parts) {
        if (part.size() >= 2 && isNoNumber(part))
            result << part;
    }
    // "%A-%B" leaves no part long enough, so the whole lower-case text "%a-%b" becomes the
    // fragment.
    if (result.isEmpty() && isNoNumber(lower))
        result << lower;
    return result;
}

// The list owns its fragment lists for the whole run and frees them at the end.
struct Templates {
    TXStringList list;
    Templates()
    {
        for (const QString& t : kDefaults)
            list.AddObject(t, new QStringList(parse(t)));
    }
    ~Templates() { freePieces(list); }
};

// Built on the first call, which initialises gCoverFileTemplates below. kDefaults has to stay
// above that line, because globals within one source file are initialised in order and the
// constructor reads it.
TXStringList& instance()
{
    static Templates templates;
    return templates.list;
}

}  // namespace

TXStringList& gCoverFileTemplates = instance();

void SetDefaultCoverFileTemplates()
{
    TXStringListLocker lock(gCoverFileTemplates);
    freePieces(gCoverFileTemplates);
    gCoverFileTemplates.Clear();
    for (const QString& t : kDefaults)
        gCoverFileTemplates.Add(t);
}

void ParseCoverFileTemplates()
{
    TXStringListLocker lock(gCoverFileTemplates);
    for (int i = 0; i < gCoverFileTemplates.Count(); ++i) {
        delete fragments(gCoverFileTemplates, i);
        gCoverFileTemplates.PutObject(i, new QStringList(parse(gCoverFileTemplates.Get(i))));
    }
}

void SetCoverFileTemplates(const QStringList& lines)
{
    {
        TXStringListLocker lock(gCoverFileTemplates);
        freePieces(gCoverFileTemplates);
        gCoverFileTemplates.Clear();
        for (const QString& line : lines) {
            if (!line.isEmpty())
                gCoverFileTemplates.Add(line);
        }
        // Padding goes by index: with one line given, defaults 1 to 3 are added; with two,
        // defaults 2 and 3. The given lines keep the front places, so the first one is the front
        // cover's template.
        const int added = gCoverFileTemplates.Count();
        if (added == 0) {
            for (const QString& t : kDefaults)
                gCoverFileTemplates.Add(t);
        } else {
            // Fewer than four become four, with the defaults' back, CD and inlet templates.
            for (int i = added; i < 4; ++i)
                gCoverFileTemplates.Add(kDefaults[i]);
        }
    }
    // The block above has released the lock by now; parsing takes it again for itself.
    ParseCoverFileTemplates();
}

bool MatchesFrontCoverTemplate(const QString& fileName)
{
    TXStringListLocker lock(gCoverFileTemplates);
    if (gCoverFileTemplates.Count() == 0)
        return false;
    const QStringList* first = fragments(gCoverFileTemplates, 0);
    return first && !first->isEmpty() && fileName.toLower().contains(first->front());
}
