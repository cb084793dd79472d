#pragma once

// A stand-in for the studio window behind the picture pane: its file list is the listed
// folder's files, and what the pane asks of it is recorded.

#include "studio/pictures/picture_host.h"

#include <QDir>
#include <QStringList>

class TFakePictureHost final : public TPictureHost {
public:
    QString folder;
    QString treeFolder;
    QString artistPick = QStringLiteral("Artist");
    QString albumPick = QStringLiteral("Album");
    mutable QStringList rowsAsked;
    int namingOptionsShown = 0;

    QString FileListFolder() const override { return folder; }
    QString SelectedTreeFolder() const override { return treeFolder.isEmpty() ? folder : treeFolder; }
    QString FileViewRowPath(const QString& name) const override
    {
        rowsAsked << name;
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& file : files)
            if (file.compare(name, Qt::CaseInsensitive) == 0)
                return folder + u'/' + file;
        return {};
    }
    QString WebArtistPick() const override { return artistPick; }
    QString WebAlbumPick() const override { return albumPick; }
    void ShowNamingOptions() override { ++namingOptionsShown; }
};
