/*
 * Follows links with stat and records device and inode pairs, so a second path to one folder is
 * refused.
 */
#include "foundation/files/walked_folders.h"

#include "platform/files/file_name_bytes.h"

#include <sys/stat.h>

bool WalkedFolders::Enter(const QString& folder)
{
    return EnterNative(EncodeFileNameBytes(folder));
}

bool WalkedFolders::EnterNative(const QByteArray& path)
{
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return true;
    return ids_.insert({st.st_dev, st.st_ino}).second;
}
