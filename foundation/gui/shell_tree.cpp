#include "foundation/gui/shell_tree.h"

#include "foundation/files/find_search.h"
#include "foundation/files/wide_paths.h"
#include "foundation/system/places.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kListedRole = Qt::UserRole + 1;
constexpr int kFlagsRole = Qt::UserRole + 2;

QString pathOf(const QTreeWidgetItem* item)
{
    return item->data(0, kPathRole).toString();
}

QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The sub-folders of folder, sorted as the listing gives them (by name ignoring case).
QStringList subfolders(const QString& folder)
{
    QStringList names;
    TWin32FindDataW data;
    const TFindHandle search = TWinExtW::FindFirstByMask(folder, QStringLiteral("*"), data, {}, false);
    if (!search)
        return names;
    do {
        if (data.IsFolder() && !data.IsDotEntry())
            names.append(data.cFileName);
    } while (TWinExtW::FindNextByMask(folder, search, data, {}, false));
    return names;
}

QStringList computerPlaces()
{
    QStringList places {QDir::homePath()};
    for (const QString& folder : {MusicOrDocumentsFolder(), DocumentsFolder()}) {
        if (!folder.isEmpty() && !places.contains(folder))
            places.append(folder);
    }
    places.append(QStringLiteral("/"));
    for (const TVolume& volume : MountedVolumes()) {
        if (!places.contains(volume.MountPoint))
            places.append(volume.MountPoint);
    }
    return places;
}

}  // namespace

TShellTree::TShellTree(vcl::TComponent* owner) : TWinControl(owner, new QTreeWidget)
{
    Tree()->setHeaderHidden(true);
    Tree()->setColumnCount(1);
    QObject::connect(Tree(), &QTreeWidget::itemExpanded, Tree(), [this](QTreeWidgetItem* item) {
        if (!item->data(0, kListedRole).toBool())
            listChildren(item);
    });
    QObject::connect(Tree(), &QTreeWidget::currentItemChanged, Tree(), [this] {
        if (OnChange)
            OnChange(this);
    });
}

QTreeWidget* TShellTree::Tree() const
{
    return static_cast<QTreeWidget*>(widget_.data());
}

void TShellTree::SetRoots(const QStringList& roots)
{
    Tree()->clear();
    const QStringList places = roots.isEmpty() ? computerPlaces() : roots;
    for (const QString& place : places)
        addRow(nullptr, Tree()->topLevelItemCount(), QDir::cleanPath(place), QDir::cleanPath(place));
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
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (parent)
        parent->insertChild(index, item);
    else
        Tree()->insertTopLevelItem(index, item);
    applyLook(item);
    return item;
}

void TShellTree::listChildren(QTreeWidgetItem* item)
{
    const QString folder = pathOf(item);
    const QStringList names = subfolders(folder);
    // Keep the rows (and their expansion) of folders still there; drop the others.
    for (int i = item->childCount() - 1; i >= 0; --i) {
        if (!names.contains(item->child(i)->text(0)))
            delete item->takeChild(i);
    }
    for (int i = 0; i < names.size(); ++i) {
        if (i >= item->childCount() || item->child(i)->text(0) != names[i]) {
            addRow(item, i, joinPath(folder, names[i]), names[i]);
        }
    }
    item->setData(0, kListedRole, true);
    if (names.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* TShellTree::FindRow(const QString& path) const
{
    const QString target = QDir::cleanPath(path);
    QTreeWidgetItem* row = topRowOf(target);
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
        if (IsPathInFolder(pathOf(top), path) && (!row || pathOf(top).size() > pathOf(row).size()))
            row = top;
    }
    return row;
}

bool TShellTree::Expand(const QString& path)
{
    QTreeWidgetItem* row = FindRow(path);
    if (!row)
        return false;
    row->setExpanded(true);
    if (!row->data(0, kListedRole).toBool())
        listChildren(row);
    return true;
}

bool TShellTree::SelectPath(const QString& path)
{
    const QString target = QDir::cleanPath(path);
    if (path.isEmpty() || !QFileInfo(target).isDir())
        return false;
    QTreeWidgetItem* row = topRowOf(target);
    while (row && pathOf(row) != target) {
        if (!row->data(0, kListedRole).toBool())
            listChildren(row);
        row->setExpanded(true);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < row->childCount() && !next; ++i) {
            if (IsPathInFolder(pathOf(row->child(i)), target))
                next = row->child(i);
        }
        row = next;
    }
    if (!row)
        return false;
    Tree()->setCurrentItem(row);
    Tree()->scrollToItem(row);
    return true;
}

QString TShellTree::SelectedPath() const
{
    const QTreeWidgetItem* item = Tree()->currentItem();
    return item ? pathOf(item) : QString();
}

void TShellTree::Refresh()
{
    std::function<void(QTreeWidgetItem*)> refresh = [&](QTreeWidgetItem* item) {
        if (item->data(0, kListedRole).toBool() && item->isExpanded())
            listChildren(item);
        applyLook(item);
        for (int i = 0; i < item->childCount(); ++i)
            refresh(item->child(i));
    };
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
        refresh(Tree()->topLevelItem(i));
}

void TShellTree::RefreshRow(const QString& path)
{
    if (QTreeWidgetItem* row = FindRow(path))
        applyLook(row);
}

void TShellTree::applyLook(QTreeWidgetItem* item)
{
    TShellRowLook look;
    if (OnRowLook)
        OnRowLook(pathOf(item), look);
    item->setData(0, kFlagsRole, look.Flags);
    QFont font = item->font(0);
    font.setBold(look.Bold);
    font.setItalic(look.Italic);
    item->setFont(0, font);
    if (look.FontColor == vcl::clNone)
        item->setData(0, Qt::ForegroundRole, QVariant());
    else
        item->setForeground(0, QBrush(vcl::ToQColor(look.FontColor)));
    if (look.Background == vcl::clNone)
        item->setData(0, Qt::BackgroundRole, QVariant());
    else
        item->setBackground(0, QBrush(vcl::ToQColor(look.Background)));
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
    std::function<void(const QTreeWidgetItem*)> collect = [&](const QTreeWidgetItem* item) {
        paths.append(pathOf(item));
        for (int i = 0; i < item->childCount(); ++i)
            collect(item->child(i));
    };
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
        collect(Tree()->topLevelItem(i));
    return paths;
}
