/*
 * Keeps a folder tree in a QTreeWidget whose rows hold the state themselves: path, listed mark and
 * flags sit in item data roles, with no separate model beside them. Expanding, revealing,
 * refreshing and disk changes all end in listChildren, which merges a fresh listing into the
 * existing rows and puts the folder under the watcher. FindRow walks only rows that exist, while
 * reveal lists missing levels on its way down. The view signals a change for the code's own writes
 * too, so caption and look writes raise renaming_ to keep captionEdited from taking them for a
 * user's edit.
 */
#include "foundation/gui/shell_tree.h"

#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/find_search.h"
#include "foundation/files/folder_watcher.h"
#include "foundation/files/wide_paths.h"

#include "platform/files/file_name_bytes.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/timer.h"

#include <QDir>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

constexpr int kPathRole = Qt::UserRole;
// Set once listChildren has run for the row. Until then the row shows an expander without anyone
// knowing whether it has children.
constexpr int kListedRole = Qt::UserRole + 1;
constexpr int kFlagsRole = Qt::UserRole + 2;
constexpr int kTreeDiskPollMs = 250;

QString pathOf(const QTreeWidgetItem* item)
{
    return item->data(0, kPathRole).toString();
}

bool isListed(const QTreeWidgetItem* item)
{
    return item->data(0, kListedRole).toBool();
}

// The sub-folders of folder, sorted as the listing gives them (by name ignoring case).
QStringList subfolders(const QString& folder)
{
    QStringList names;
    TWin32FindDataW data;
    // The first call already fills data with an entry, hence the do-while below. A folder that
    // gives no search yields an empty list, the same as one without sub-folders.
    const TFindHandle search = TWinExtW::FindFirstByMask(folder, QStringLiteral("*"), data, {}, false);
    if (!search)
        return names;
    do {
        // The "." and ".." entries are folders too; as rows they would lead back into the tree
        // without end.
        if (data.IsFolder() && !data.IsDotEntry())
            names.append(data.cFileName);
    } while (TWinExtW::FindNextByMask(folder, search, data, {}, false));
    return names;
}

// The row comes before its children. A visitor may rewrite a row's data but must not delete rows,
// since the loops above it still count by index.
void forEachRow(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& visit)
{
    visit(item);
    for (int i = 0; i < item->childCount(); ++i)
        forEachRow(item->child(i), visit);
}

class TFocusFilter : public QObject {
public:
    TFocusFilter(std::function<void()> focused, QObject* parent)
        : QObject(parent), focused_(std::move(focused))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            focused_();
        // The base answers false, so the tree still handles the focus event itself.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> focused_;
};

// Tells when the view opens an editor for a row's name.
class TEditWatch : public QStyledItemDelegate {
public:
    TEditWatch(std::function<void(QWidget*, const QModelIndex&)> opened, QObject* parent)
        : QStyledItemDelegate(parent), opened_(std::move(opened))
    {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        opened_(editor, index);
        return editor;
    }

private:
    std::function<void(QWidget*, const QModelIndex&)> opened_;
};

}  // namespace

TShellTree::TShellTree(vcl::TComponent* owner)
    : TWinControl(owner, new QTreeWidget), watcher_(std::make_unique<TFolderWatcher>())
{
    Tree()->setHeaderHidden(true);
    Tree()->setColumnCount(1);
    // Only the platform's edit key opens a caption, which leaves the double click to expanding.
    Tree()->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // Listing is lazy: the first expansion reads the folder, later ones reuse the rows, which the
    // watcher keeps up to date.
    QObject::connect(Tree(), &QTreeWidget::itemExpanded, Tree(), [this](QTreeWidgetItem* item) {
        if (!isListed(item))
            listChildren(item);
    });
    QObject::connect(Tree(), &QTreeWidget::currentItemChanged, Tree(), [this] { selectionChanged(); });
    // This signal fires for a change in any data role, not just the caption; captionEdited sorts
    // out which calls are real edits.
    QObject::connect(Tree(), &QTreeWidget::itemChanged, Tree(),
                     [this](QTreeWidgetItem* item) { captionEdited(item); });
    auto* editWatch = new TEditWatch(
        [this](QWidget* editor, const QModelIndex& index) {
            editor_ = editor;
            if (OnEditing)
                OnEditing(index.data(kPathRole).toString());
        },
        Tree());
    // The editor itself goes later; the edit is over when the view is told to close it.
    QObject::connect(editWatch, &QAbstractItemDelegate::closeEditor, Tree(), [this] { editor_ = nullptr; });
    // A view does not take ownership of its delegate; the Tree() parent given above is what
    // deletes it.
    Tree()->setItemDelegate(editWatch);
    Tree()->installEventFilter(new TFocusFilter(
        [this] {
            if (OnReceiveFocus)
                OnReceiveFocus(this);
        },
        Tree()));

    changeTimer_ = new vcl::TTimer(this);
    changeTimer_->SetEnabled(false);
    changeTimer_->SetOnTimer([this](vcl::TComponent*) {
        // Stopped before the callback, which makes it a one-shot. A selection made inside OnChange
        // can then start a new wait that nothing here cancels.
        changeTimer_->SetEnabled(false);
        if (OnChange)
            OnChange(this);
    });
    diskTimer_ = new vcl::TTimer(this);
    diskTimer_->SetInterval(kTreeDiskPollMs);
    // The zero timeout keeps the main thread from waiting for changes.
    diskTimer_->SetOnTimer([this](vcl::TComponent*) {
        if (dynamicRefresh_)
            PumpDiskChanges(0);
    });
}

// Defined here, where TFolderWatcher is complete, because the unique_ptr needs the full type to
// delete it.
TShellTree::~TShellTree() = default;

QTreeWidget* TShellTree::Tree() const
{
    return static_cast<QTreeWidget*>(widget_.data());
}

void TShellTree::beginFill()
{
    // Fills nest: Refresh raises the depth to 1 and each listChildren inside takes it to 2 and
    // back. Only the steps from 0 and to 0 call the hooks, so one refresh gives one start and one
    // complete. Each beginFill needs its endFill, or completion is never told again.
    if (fillDepth_++ == 0 && OnFillStart)
        OnFillStart(this);
}

void TShellTree::endFill()
{
    if (--fillDepth_ == 0 && OnFillComplete)
        OnFillComplete(this);
}

void TShellTree::SetRoots(const QStringList& roots)
{
    root_.clear();
    place_.reset();
    // An empty list counts as the computer place, so RootPlace() reports it as if SetRootPlace had
    // been called.
    if (roots.isEmpty())
        place_ = TPlaceKind::Computer;
    setRootFolders(roots.isEmpty() ? PlaceFolders(TPlaceKind::Computer) : roots);
}

void TShellTree::SetRoot(const QString& folder)
{
    root_ = folder == QLatin1String("/") ? folder : ExcludeTrailingSlashW(folder);
    place_.reset();
    // A missing folder leaves the tree empty, yet root_ keeps it and Root() still names it.
    setRootFolders(DirectoryExistsW(root_) ? QStringList {root_} : QStringList());
}

void TShellTree::SetRootPlace(TPlaceKind place)
{
    root_.clear();
    place_ = place;
    setRootFolders(PlaceFolders(place));
}

void TShellTree::setRootFolders(const QStringList& roots)
{
    beginFill();
    changeTimer_->SetEnabled(false);
    // The watches belong to the rows about to go, so they are dropped together with them.
    watcher_->UnwatchAll();
    Tree()->clear();
    for (const QString& root : roots) {
        // Paths are compared as exact strings later, so doubled slashes and ".." parts have to go
        // before the row stores one.
        const QString path = QDir::cleanPath(root);
        addRow(nullptr, Tree()->topLevelItemCount(), path, path);
    }
    endFill();
}

QStringList TShellTree::Roots() const
{
    QStringList roots;
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
        roots.append(pathOf(Tree()->topLevelItem(i)));
    return roots;
}

QTreeWidgetItem* TShellTree::addRow(QTreeWidgetItem* parent, int index, const QString& path,
                                    const QString& caption)
{
    auto* item = new QTreeWidgetItem(QStringList {caption});
    item->setData(0, kPathRole, path);
    // The item is set up before it joins the tree, so these writes raise no signal. The forced
    // expander matters: the row has no children yet, and expanding it is what lists them.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (parent) {
        // Only rows with a parent can be edited, in step with RenameFolder, which refuses top
        // rows. Their caption is the whole path, not a name.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        parent->insertChild(index, item);
    } else {
        Tree()->insertTopLevelItem(index, item);
    }
    applyLook(item);
    return item;
}

void TShellTree::removeRow(QTreeWidgetItem* item)
{
    // Rows below may be watched as well, and their paths are lost with the items, so the whole
    // branch is unwatched before the delete takes it.
    forEachRow(item, [this](QTreeWidgetItem* row) { watcher_->Unwatch(pathOf(row)); });
    delete item;
}

void TShellTree::listChildren(QTreeWidgetItem* item)
{
    beginFill();
    const QString folder = pathOf(item);
    QStringList names;
    for (const QString& name : subfolders(folder)) {
        // Without a hook every name passes. A hook that now refuses a folder it let in earlier
        // makes that row leave below.
        if (!OnAddItem || OnAddItem(JoinPath(folder, name)))
            names.append(name);
    }
    // Keep the rows (and their expansion) of folders still there, in their places; drop the
    // others and put each new one after the row of the name listed before it.
    QHash<QString, QTreeWidgetItem*> rows;
    // Backwards, because removing a row shifts the ones after it.
    for (int i = item->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* child = item->child(i);
        if (names.contains(child->text(0)))
            rows.insert(child->text(0), child);
        else
            removeRow(child);
    }
    // An example: the listing a, b, c, d over the rows b, d puts a at 0, finds b at 1, puts c at 2
    // and finds d at 3. Since the position is asked of the row itself, a renamed row that stands
    // out of sort order does no harm.
    int last = -1;
    for (const QString& name : names) {
        if (QTreeWidgetItem* row = rows.value(name))
            last = item->indexOfChild(row);
        else
            addRow(item, ++last, JoinPath(folder, name), name);
    }
    // Marked even when nothing was found, so an empty folder is not read again at each expansion.
    item->setData(0, kListedRole, true);
    item->setChildIndicatorPolicy(names.isEmpty() ? QTreeWidgetItem::DontShowIndicatorWhenChildless
                                                  : QTreeWidgetItem::ShowIndicator);
    // From here on PumpDiskChanges hears of changes in this folder; rows that were never listed
    // are not followed.
    watcher_->Watch(folder);
    endFill();
}

QTreeWidgetItem* TShellTree::FindRow(const QString& path) const
{
    const QString target = path == QLatin1String("/") ? path : ExcludeTrailingSlashW(path);
    QTreeWidgetItem* row = topRowOf(target);
    // Goes down one level per turn: for /home/a/b from the top row /home, first /home/a, then
    // /home/a/b. The last step needs IsPathInFolder to accept a folder as lying in itself. A level
    // without a matching row ends the walk with nullptr.
    while (row && pathOf(row) != target) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < row->childCount() && !next; ++i) {
            if (IsPathInFolder(pathOf(row->child(i)), target))
                next = row->child(i);
        }
        row = next;
    }
    return row;
}

QTreeWidgetItem* TShellTree::topRowOf(const QString& path) const
{
    // The deepest top folder that holds the path.
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = Tree()->topLevelItem(i);
        // With the tops "/" and "/home", both hold /home/x. Both are prefixes of the same path, so
        // the longer one is the deeper.
        if (IsPathInFolder(pathOf(top), path) && (!row || pathOf(top).size() > pathOf(row).size()))
            row = top;
    }
    return row;
}

QTreeWidgetItem* TShellTree::reveal(const QString& path)
{
    const QString target = path == QLatin1String("/") ? path : ExcludeTrailingSlashW(QDir::cleanPath(path));
    // Tested on disk before any row is touched, so a missing folder leaves the tree's expansion as
    // it was.
    if (path.isEmpty() || !DirectoryExistsW(target))
        return nullptr;
    QTreeWidgetItem* row = topRowOf(target);
    while (row && pathOf(row) != target) {
        // Listed before expanding, so the itemExpanded handler finds the mark set and does not
        // read the folder a second time.
        if (!isListed(row))
            listChildren(row);
        row->setExpanded(true);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < row->childCount() && !next; ++i) {
            if (IsPathInFolder(pathOf(row->child(i)), target))
                next = row->child(i);
        }
        // Becomes nullptr when the folder exists but has no row, for instance because OnAddItem
        // refused it. The rows above it stay expanded.
        row = next;
    }
    return row;
}

bool TShellTree::Expand(const QString& path)
{
    QTreeWidgetItem* row = reveal(path);
    if (!row)
        return false;
    if (!isListed(row))
        listChildren(row);
    row->setExpanded(true);
    return true;
}

bool TShellTree::Collapse(const QString& path)
{
    QTreeWidgetItem* row = FindRow(path);
    if (!row)
        return false;
    row->setExpanded(false);
    return true;
}

bool TShellTree::IsExpanded(const QString& path) const
{
    const QTreeWidgetItem* row = FindRow(path);
    return row && row->isExpanded();
}

bool TShellTree::SelectPath(const QString& path)
{
    QTreeWidgetItem* row = reveal(path);
    if (!row)
        return false;
    // OnChange is reached through the view's own signal, so selecting the row that is already
    // current tells nobody.
    Tree()->setCurrentItem(row);
    Tree()->scrollToItem(row);
    return true;
}

QString TShellTree::SelectedPath() const
{
    const QTreeWidgetItem* item = Tree()->currentItem();
    return item ? pathOf(item) : QString();
}

void TShellTree::selectionChanged()
{
    if (changeDelay_ <= 0) {
        if (OnChange)
            OnChange(this);
        return;
    }
    changeTimer_->SetInterval(changeDelay_);
    // Switched off and on to begin the wait anew: with a delay of 300, changes at 0 and 200 give
    // one OnChange, at 500.
    changeTimer_->SetEnabled(false);
    changeTimer_->SetEnabled(true);
}

void TShellTree::Refresh()
{
    beginFill();
    std::function<void(QTreeWidgetItem*)> refresh = [&](QTreeWidgetItem* item) {
        // A collapsed folder is not read again here; its rows just get a new look. The children
        // are counted after the listing, so rows it added are visited too.
        if (isListed(item) && item->isExpanded())
            listChildren(item);
        applyLook(item);
        for (int i = 0; i < item->childCount(); ++i)
            refresh(item->child(i));
    };
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
        refresh(Tree()->topLevelItem(i));
    endFill();
}

void TShellTree::RefreshRow(const QString& path)
{
    if (QTreeWidgetItem* row = FindRow(path))
        applyLook(row);
}

// ---- new folders and renames --------------------------------------------------------------

QString TShellTree::CreateNewFolder()
{
    QTreeWidgetItem* parent = Tree()->currentItem();
    if (!parent)
        return QString();
    const QString folder = pathOf(parent);
    QString path;
    // Tries "New Folder", then "(2)" up to "(99)". Only a taken name moves on to the next number;
    // another error, such as a missing write permission, would be the same for each name and ends
    // the attempt.
    for (int n = 1; n < 100 && path.isEmpty(); ++n) {
        const QString name = n == 1 ? QStringLiteral("New Folder") : QStringLiteral("New Folder (%1)").arg(n);
        const QString candidate = JoinPath(folder, name);
        // mkdir fails on an existing name, so no folder is ever taken over.
        if (::mkdir(EncodeFileNameBytes(candidate).constData(), 0777) == 0)
            path = candidate;
        else if (errno != EEXIST)
            return QString();
    }
    if (path.isEmpty())
        return QString();
    // Listed at once instead of waiting for the watcher, since the row must exist before it can be
    // edited. The disk change that arrives later finds the row in place and keeps it.
    listChildren(parent);
    parent->setExpanded(true);
    QTreeWidgetItem* row = FindRow(path);
    if (!row)
        return path;  // the add-item test left it out
    Tree()->setCurrentItem(row);
    Tree()->editItem(row, 0);
    return path;
}

bool TShellTree::IsEditing() const
{
    // A QPointer also turns null when the editor widget is destroyed, so the answer does not hang
    // on closeEditor alone.
    return !editor_.isNull();
}

bool TShellTree::RenameFolder(const QString& path, const QString& newName)
{
    QTreeWidgetItem* row = FindRow(path);
    if (!row || !row->parent() || newName.isEmpty() || newName.contains(QLatin1Char('/'))
        || newName == QLatin1String(".") || newName == QLatin1String(".."))
        return false;
    const QString target = JoinPath(pathOf(row->parent()), newName);
    // The same name counts as success without touching the disk.
    if (target == path)
        return true;
    // The disk goes first: rows and watches change only after the move has succeeded, so a failure
    // leaves them matching the folder.
    if (!MovePathW(path, target))
        return false;
    renaming_ = true;
    // Each row below carries a full path and needs the new prefix. Renaming /m/old to /m/new turns
    // /m/old/x into /m/new plus "/x". The watched state is read before Unwatch clears it, and only
    // rows that had a watch get one on the new path.
    forEachRow(row, [this, &path, &target](QTreeWidgetItem* item) {
        const QString old = pathOf(item);
        const bool watched = watcher_->IsWatched(old);
        watcher_->Unwatch(old);
        const QString moved = target + old.mid(path.size());
        item->setData(0, kPathRole, moved);
        if (watched)
            watcher_->Watch(moved);
    });
    row->setText(0, newName);
    renaming_ = false;
    return true;
}

void TShellTree::captionEdited(QTreeWidgetItem* item)
{
    if (renaming_ || !item->parent())
        return;
    const QString path = pathOf(item);
    const QString name = item->text(0);
    // Writes to other roles end here as well, such as the listed mark that listChildren sets,
    // because they leave the caption equal to the folder's name.
    if (name == ExtractFileNameW(path))
        return;
    if (RenameFolder(path, name))
        return;
    // The old name goes back under the guard, and before the message box, so the tree already
    // matches the disk while the box is open.
    renaming_ = true;
    item->setText(0, ExtractFileNameW(path));
    renaming_ = false;
    vcl::Prompt().MessageBox(
        QStringLiteral("The folder cannot be renamed to \"%1\": the name is taken or not allowed.").arg(name),
        QStringLiteral("Rename"), vcl::MB_OK | vcl::MB_ICONWARNING);
}

// ---- disk changes -------------------------------------------------------------------------

int TShellTree::PumpDiskChanges(int timeoutMs)
{
    // Changes are gathered first and applied after Pump has returned, because removing and listing
    // rows adds and drops watches on the very watcher being read.
    QStringList changed;
    QStringList gone;
    const int count = watcher_->Pump(timeoutMs, [&](const TFolderChange& change) {
        // Changes to files and Modified events are left out, as they cannot alter a tree of folder
        // names. A folder is noted once however many of its entries changed.
        if (change.Kind == TFolderChange::Gone)
            gone.append(change.Folder);
        else if (change.IsFolder && change.Kind != TFolderChange::Modified
                 && !changed.contains(change.Folder))
            changed.append(change.Folder);
    });
    // Gone folders leave first, so one that is in both lists is not listed again. A top row stays
    // even when its folder is gone.
    for (const QString& folder : gone) {
        QTreeWidgetItem* row = FindRow(folder);
        if (row && row->parent() && pathOf(row) == folder)
            removeRow(row);
    }
    // A renamed sub-folder needs no case of its own: the listing drops the old name and adds the
    // new one as a fresh, unlisted row.
    for (const QString& folder : changed) {
        QTreeWidgetItem* row = FindRow(folder);
        if (row && isListed(row))
            listChildren(row);
    }
    return count;
}

// ---- looks --------------------------------------------------------------------------------

void TShellTree::applyLook(QTreeWidgetItem* item)
{
    // Starts from the defaults each time, so a hook that sets nothing takes an earlier look away.
    TShellRowLook look;
    if (OnRowLook)
        OnRowLook(pathOf(item), look);
    // Restored at the end rather than cleared, so a call made while a rename is under way does not
    // lower its guard.
    const bool wasRenaming = renaming_;
    renaming_ = true;  // a look change is no edit of the caption
    item->setData(0, kFlagsRole, look.Flags);
    QFont font = item->font(0);
    font.setBold(look.Bold);
    font.setItalic(look.Italic);
    item->setFont(0, font);
    // An invalid value removes the role: the view's own colour shows, and RowLook reads the row
    // back as clNone.
    if (look.FontColor == vcl::clNone)
        item->setData(0, Qt::ForegroundRole, QVariant());
    else
        item->setForeground(0, QBrush(vcl::ToQColor(look.FontColor)));
    if (look.Background == vcl::clNone)
        item->setData(0, Qt::BackgroundRole, QVariant());
    else
        item->setBackground(0, QBrush(vcl::ToQColor(look.Background)));
    renaming_ = wasRenaming;
}

TShellRowLook TShellTree::RowLook(const QString& path) const
{
    TShellRowLook look;
    const QTreeWidgetItem* row = FindRow(path);
    if (!row)
        return look;
    look.Flags = row->data(0, kFlagsRole).toInt();
    look.Bold = row->font(0).bold();
    look.Italic = row->font(0).italic();
    const QVariant foreground = row->data(0, Qt::ForegroundRole);
    // The role is tested first, because foreground() gives a default brush when none is set, and
    // its colour would pass for a chosen one.
    if (foreground.isValid())
        look.FontColor = vcl::FromQColor(row->foreground(0).color());
    const QVariant background = row->data(0, Qt::BackgroundRole);
    if (background.isValid())
        look.Background = vcl::FromQColor(row->background(0).color());
    return look;
}

QStringList TShellTree::ListedPaths() const
{
    QStringList paths;
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
        forEachRow(Tree()->topLevelItem(i), [&paths](QTreeWidgetItem* item) { paths.append(pathOf(item)); });
    return paths;
}
