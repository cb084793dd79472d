/*
 * Edits the rows of the file list in memory and builds the entries of its context menu and of the
 * copy and move menus. The numbering and splitting commands walk the list, write a field's text
 * together with its fixed mark, then refresh the row's summary bits and collect the row's index
 * for the caller. Some read the shown column text and others the row's tag, which decides what a
 * second run sees. The menu builders change nothing and return plain item lists.
 */
#include "studio/editing/multi_file_commands.h"

#include "foundation/files/wide_paths.h"
#include "library/model/name_matching.h"
#include "studio/editing/file_moves.h"
#include "tags/facade/tag_text.h"

#include <QFileInfo>

namespace multi_file_commands_detail {

constexpr int kSimilarAlbumLength = 30;
constexpr double kSimilarAlbumCloseness = 0.85;

QString TwoDigits(int number)
{
    return number < 10 ? QStringLiteral("0") + QString::number(number) : QString::number(number);
}

// Text and fixed bit are set together so that the new value counts as the user's own. The summary
// bits are left stale here; callers run UpdateSummaryBits once their fields are set.
void FixField(TFileRow& row, TRowField field, const QString& text)
{
    row.Texts[static_cast<size_t>(FieldColumn(field))] = text;
    row.State |= FixedBit(field);
}

// The title's parts at the first kind of separator it holds.
QStringList SplitTitleParts(const QString& title)
{
    auto split = [&title](const QString& separators) {
        QStringList parts;
        QString part;
        for (const QChar c : title) {
            if (separators.contains(c)) {
                parts.append(part);
                part.clear();
            } else {
                part += c;
            }
        }
        // The last part is added even when empty, so the result has at least one part, and a size
        // of 1 means that no separator was found.
        parts.append(part);
        return parts;
    };
    // The second set is tried when the first finds nothing: "Intro (Live)" gives "Intro " and
    // "Live)", while "A - B (Live)" is cut at the dash and keeps its bracket.
    QStringList parts = split(QStringLiteral("-\\/"));
    if (parts.size() == 1)
        parts = split(QStringLiteral("([."));
    return parts;
}

}  // namespace multi_file_commands_detail

using namespace multi_file_commands_detail;

std::vector<int> AutoNumberByPosition(TRowListView& list)
{
    std::vector<int> changed;
    const bool multi = list.SelectedCount() > 1;
    // Exactly 41 rows are already too many; 40 are still numbered without a selection.
    if (list.Count() >= kAutoNumberMaxRows && !multi)
        return changed;
    int number = 0;
    for (int i = 0; i < list.Count(); ++i) {
        if (multi && !list.IsSelected(i))
            continue;
        ++number;
        TFileRow& row = list.Row(i);
        // Compares numbers, not text, so "1" and "01" both pass as 1 and stay unfixed. Text that
        // is no number, such as "3/12", reads as 0 and is replaced, since numbering starts at 1.
        if (row.Texts[kColTrack].trimmed().toInt() == number)
            continue;
        FixField(row, TRowField::Track, number < 100 ? TwoDigits(number) : QString::number(number));
        TStudioRows::UpdateSummaryBits(row);
        changed.push_back(i);
    }
    return changed;
}

std::vector<int> AutoNumberFromFocused(TRowListView& list, int& counter)
{
    std::vector<int> changed;
    const int focused = list.FocusedIndex();
    if (focused < 0 || !list.Row(focused).Tag)
        return changed;
    const QString album = list.Row(focused).Tag->Album();
    // Starts at the focused row itself, which takes the first number. The first row that does not
    // belong ends the run, even if matching rows follow further down.
    for (int i = focused; i < list.Count(); ++i) {
        TFileRow& row = list.Row(i);
        if (!row.Tag)
            break;
        const QString& rowAlbum = row.Tag->Album();
        if (!rowAlbum.isEmpty()
            && !SimilarNormalizedTexts(rowAlbum, album, kSimilarAlbumLength, kSimilarAlbumCloseness))
            break;
        // Unlike AutoNumberByPosition, this fixes the number even when the row already shows it,
        // so each row of the run is returned.
        AutoNumberRow(row, counter);
        changed.push_back(i);
    }
    return changed;
}

void AutoNumberRow(TFileRow& row, int& counter)
{
    ++counter;
    FixField(row, TRowField::Track, TwoDigits(counter));
    TStudioRows::UpdateSummaryBits(row);
}

std::vector<int> SplitTitles(TRowListView& list, bool artistFirst)
{
    std::vector<int> changed;
    const bool multi = list.SelectedCount() > 1;
    for (int i = 0; i < list.Count(); ++i) {
        if (multi && !list.IsSelected(i))
            continue;
        TFileRow& row = list.Row(i);
        if (!row.Tag)
            break;
        // The split reads the tag's title, not the shown text, so running the other variant
        // afterwards swaps the two halves instead of splitting an already split title.
        const QStringList parts = SplitTitleParts(row.Tag->Title());
        if (parts.size() > 1) {
            const QString first = parts.front().trimmed();
            // Further separators are dropped but the spaces around them stay: "A - B - C" gives
            // the first part "A" and the rest "B  C" with two spaces.
            const QString rest = parts.mid(1).join(QString()).trimmed();
            FixField(row, TRowField::Artist, artistFirst ? first : rest);
            FixField(row, TRowField::Title, artistFirst ? rest : first);
        }
        TStudioRows::UpdateSummaryBits(row);
        changed.push_back(i);
    }
    return changed;
}

std::vector<int> RemoveNumbers(TRowListView& list)
{
    std::vector<int> changed;
    for (int i = 0; i < list.Count(); ++i) {
        TFileRow& row = list.Row(i);
        QString stripped;
        // Works on the shown title and ignores the selection. A title the helper leaves equal is
        // skipped, so it does not become fixed.
        if (!StripLeadingTrackNumber(row.Texts[kColTitle], stripped) || stripped == row.Texts[kColTitle])
            continue;
        FixField(row, TRowField::Title, stripped);
        TStudioRows::UpdateSummaryBits(row);
        changed.push_back(i);
    }
    return changed;
}

bool LockRowSourceValues(TFileRow& row)
{
    const uint32_t before = row.State;
    for (const TRowField f : kRowFields)
        if (row.HasBits(LookupBit(f) | OtherSourceBit(f)))
            row.State |= FixedBit(f);
    // The summary bits are part of State, so the comparison below also reports a row in which only
    // those changed.
    TStudioRows::UpdateSummaryBits(row);
    return row.State != before;
}

QString ReadOnlyWarningTitle()
{
    return QStringLiteral("Read only warning");
}

QString ReadOnlyWarningText()
{
    return QStringLiteral("The current folder contains read-only files which can't be changed!\r\n\r\n"
                          "Do you want to make the files writeable ?");
}

std::vector<int> MakeRowsWritable(TRowListView& list)
{
    std::vector<int> fixed;
    for (int i = 0; i < list.Count(); ++i) {
        TFileRow& row = list.Row(i);
        if (!row.ReadOnly || !QFileInfo::exists(row.FullPath))
            continue;
        // The flag is cleared after the permission change succeeded; a file that refuses it stays
        // marked read-only and out of the result.
        if (MakeOwnerWritable(row.FullPath)) {
            row.ReadOnly = false;
            fixed.push_back(i);
        }
    }
    return fixed;
}

std::vector<TMenuItem> FileListMenuItems(const TFileRow& row, const TFileMenuContext& c)
{
    std::vector<TMenuItem> items;
    auto add = [&items](const char* caption, int command) {
        items.push_back({QString::fromLatin1(caption), command});
    };
    auto separator = [&items] { items.push_back({QString(), 0}); };
    if (c.Audio && c.EditTagsTab) {
        if (c.ClickedColumn == kColTrack) {
            add("Auto-number", 32918);
            separator();
        }
        if (c.ClickedColumn == kColTitle) {
            const QString& title = row.Texts[kColTitle];
            const bool numbered = HasLeadingTrackNumber(title);
            const bool dashed = title.contains(u'-');
            if (numbered)
                add("Remove Numbers", 32909);
            if (dashed) {
                add("Split Artist - Title", 32916);
                add("Split Title - Artist", 32917);
            }
            if (numbered || dashed)
                separator();
        }
        if (c.ClickedColumn == kColArtist) {
            add("Similar Names", 32910);
            separator();
        }
        // Remembers the size so that the separator below is added only if this group received an
        // item.
        const size_t before = items.size();
        if (c.Multi || !c.IdentificationPending)
            add("Identify (fingerprint)", 32904);
        // The mask equals kPendingChangeBits in save_rules.h, so for a single row Save appears
        // under the same condition that enables the button for the focused row.
        if (c.Multi || row.HasBits(0xCEEEEEE)) {
            add("Save", 32906);
            add("Save and Remove", 32914);
        }
        if (items.size() != before)
            separator();
        static const int kCopyColumns[] = {kColArtist, kColAlbum, kColYear, kColGenre};
        if (std::find(std::begin(kCopyColumns), std::end(kCopyColumns), c.ClickedColumn)
            != std::end(kCopyColumns))
            add("Copy to All", 32907);
        add(c.CurrentMatched ? "Copy to Brainz Album" : "Copy to Similar", 32908);
        // Finds whether the clicked column belongs to a field that is fixed in this row; a column
        // without a field leaves it false.
        bool clickedFixed = false;
        for (const TRowField f : kRowFields)
            clickedFixed = clickedFixed || (FieldColumn(f) == c.ClickedColumn && row.IsFixed(f));
        if (c.Multi || clickedFixed)
            add("Remove user info", 32915);
        separator();
    } else if (c.Audio) {
        add("Play", 32900);
        separator();
    }
    if (c.Audio) {
        add("Remove from view", 32911);
        if (c.Multi)
            add("View only", 32912);
        separator();
    }
    return items;
}

std::vector<TCopyTarget> CopyMoveTargets(const QString& root, const QString& selected,
                                         const QStringList& subfolders)
{
    std::vector<TCopyTarget> targets;
    // Captions shorten the root: for "/srv/music/lib", if PathDepth puts it above 2, the prefix is
    // "/sr../" and a level "/srv/music/lib/a" shows as "/sr../lib/a".
    const QString rootName = QFileInfo(root).fileName();
    // Long roots show as their first characters and "../" before their own name.
    const QString prefix = root.left(3) + (PathDepth(root) > 2 ? QStringLiteral("../") : QString());
    QStringList chain;
    if (PathStaysInFolder(root, selected)) {
        // Climbs from the selected folder towards the root and prepends each level, so the chain
        // reads top down. It is empty when the selection is the root or lies outside it; the root
        // is then added alone.
        for (QString level = selected; level.size() > root.size(); level = QFileInfo(level).path())
            chain.prepend(level);
    }
    chain.prepend(root);
    for (const QString& level : std::as_const(chain)) {
        if (static_cast<int>(targets.size()) >= kMaxCopyTargets)
            break;
        targets.push_back({prefix + rootName + level.mid(root.size()), level});
    }
    targets.push_back({QString(), QString()});
    for (const QString& sub : subfolders) {
        // The separator counts towards the limit: after a chain of just the root, 49 subfolders
        // still fit.
        if (static_cast<int>(targets.size()) >= kMaxCopyTargets)
            break;
        targets.push_back({rootName + u'/' + sub, JoinPath(root, sub)});
    }
    return targets;
}
