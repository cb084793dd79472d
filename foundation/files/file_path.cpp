/*
 * Builds path records from a listing entry or a path string and joins them back into full paths;
 * splitting and joining are left to SplitPath and JoinPath.
 */
#include "foundation/files/file_path.h"

#include "foundation/files/wide_paths.h"

TFilePath TFilePath::CreateFromFind(const TWin32FindDataW& data)
{
    TFilePath p;
    p.Name = data.cFileName;
    p.CreationTime = data.ftCreationTime;
    p.LastWriteTime = data.ftLastWriteTime;
    p.Size = data.Size();
    return p;
}

TFilePath TFilePath::CreateInFolder(const QString& folder, const TWin32FindDataW& data)
{
    TFilePath p = CreateFromFind(data);
    p.Folder = folder;
    return p;
}

TFilePath TFilePath::CreateFromPath(const QString& path, bool split)
{
    TFilePath p;
    if (split)
        SplitPath(path, p.Folder, p.Name);
    else
        p.Name = path;
    return p;
}

bool TFilePath::IsInFolder(const QString& folder, const QString& path)
{
    if (folder.size() <= 2 || path.size() <= 2 || folder.size() >= path.size())
        return false;
    // The separator test keeps siblings apart: "/a/bc" starts with "/a/b" but has "c" at index 4,
    // so it is outside. The size test above guarantees that the index exists. The folder is
    // expected without a trailing slash.
    return path.startsWith(folder) && path[folder.size()] == QLatin1Char('/');
}

QString TFilePath::GetFolder() const
{
    return HasTrailingSlash() ? Folder : Folder + QLatin1Char('/');
}

QString TFilePath::GetFullPath() const
{
    return JoinPath(Folder, Name);
}

void TFilePath::SetFullPath(const QString& path)
{
    SplitPath(path, Folder, Name);
}

bool TFilePath::HasTrailingSlash() const
{
    return Folder.endsWith(QLatin1Char('/'));
}

int CompareFilePathsByWriteTime(const TFilePath& a, const TFilePath& b)
{
    // Compared rather than subtracted, because an unsigned 64-bit difference would wrap.
    if (a.LastWriteTime < b.LastWriteTime)
        return -1;
    return a.LastWriteTime > b.LastWriteTime ? 1 : 0;
}
