#pragma once

#include <QByteArray>
#include <QString>

#include <set>
#include <utility>

#include <sys/types.h>

// The folders a tree walk has entered, by identity (device and inode). Links can make a folder
// its own descendant (a link to a parent), and links or bind mounts can reach one folder by many
// paths (folders holding several links to the next one multiply the paths at every level),
// while nothing in a listing tells such an entry apart from a real folder: a walk therefore
// enters each folder once, whatever the path, so it neither loops nor lists the same files again
// and again. One object per walk.
class WalkedFolders {
public:
    // Whether the folder is entered now: false when the walk has been inside it already. A
    // folder whose identity cannot be read is entered (its listing fails on its own).
    bool Enter(const QString& folder);
    // The same for a path in the file system's bytes.
    bool EnterNative(const QByteArray& path);

private:
    std::set<std::pair<dev_t, ino_t>> ids_;
};
