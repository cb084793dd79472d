/*
 * Links filters through Next and converts such a chain to text and back. Saving and loading both
 * recurse to the end of the chain before handling their own record, so a text must be loaded into
 * a chain with the same order of filters.
 */
#include "library/model/filter.h"

#include "foundation/text/formatting.h"

#include <QStringList>

TFilter::TFilter(bool enabled) : Enabled(enabled)
{}

TFilter::~TFilter() = default;

bool TFilter::Accept(TModelItem* item)
{
    return Next == nullptr || Next->Accept(item);
}

void TFilter::SaveToText(QString& text) const
{
    if (Next)
        Next->SaveToText(text);
    text += QString::number(Enabled ? 1 : 0) + kFilterFieldEnd + QString::number(Kind) + kFilterFieldEnd
        + kFilterGroupEnd;
}

void TFilter::LoadFromText(const QString& text, QString& rest)
{
    QString remainder = text;
    if (Next)
        Next->LoadFromText(text, remainder);
    QString after = remainder;
    const QStringList fields = ReadGroup(remainder, after);
    // A missing field leaves its member as it was, so a shorter record still loads.
    if (fields.size() > 0)
        Enabled = fields[0].startsWith(QLatin1Char('1'));
    if (fields.size() > 1)
        Kind = PCharToInt(fields[1]);
    rest = after;
    Changed();
}

QStringList TFilter::ReadGroup(const QString& text, QString& rest)
{
    QStringList fields;
    if (text.isEmpty()) {
        rest.clear();
        return fields;
    }
    if (text.front() == kFilterFieldEnd) {
        rest = text;
        return fields;
    }
    qsizetype pos = 0;
    while (pos < text.size() && text[pos] != kFilterGroupEnd) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != kFilterFieldEnd && text[end] != kFilterGroupEnd)
            ++end;
        fields.append(text.mid(pos, end - pos));
        // Stepping over a field mark but not a group mark gets past empty fields and still lets
        // the group mark end the loop.
        pos = end < text.size() && text[end] == kFilterFieldEnd ? end + 1 : end;
    }
    rest = pos + 1 < text.size() ? text.mid(pos + 1) : QString();
    return fields;
}

void TFilter::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TFilter::SetEnabled(bool value)
{
    if (value == Enabled)
        return;
    Enabled = value;
    Changed();
}

void TFilter::AppendFilter(TFilter* filter)
{
    if (filter == nullptr || filter == this)
        return;
    if (filter->Next == this)
        filter->Next = nullptr;
    // The walk also stops just before `filter` itself, so one already in the chain is not linked
    // twice. Filters that follow `filter` come along with it.
    TFilter* last = this;
    while (last->Next != nullptr && last->Next != filter)
        last = last->Next;
    if (last->Next == nullptr)
        last->Next = filter;
}

void TFilter::RemoveFilter(TFilter* filter)
{
    if (filter == nullptr || Next == nullptr)
        return;
    // The link is taken over before filter->Next is cleared, so the followers stay: A, B, C
    // without B becomes A, C.
    if (Next == filter)
        Next = filter->Next;
    else
        Next->RemoveFilter(filter);
    filter->Next = nullptr;
}

void TFilter::CopyBaseTo(TFilter& other) const
{
    other.Next = Next;
    other.Enabled = Enabled;
    other.Kind = Kind;
    other.OnChange = OnChange;
}
