#pragma once

#include "theater/dialogs/theater_dialog_services.h"

#include <QStringList>

namespace zv::test {

// The theater's side of the dialogs in tests: every call, in order, as one line.
class RecordingDialogServices : public TTheaterDialogServices {
public:
    void ShowAllLibraryAlbums() override { Calls.append(QStringLiteral("ShowAllLibraryAlbums")); }
    void SetFolderFilter(const QString& folder, bool replace) override
    {
        Calls.append(QStringLiteral("SetFolderFilter %1 %2").arg(folder, replace ? QStringLiteral("replace") : QStringLiteral("add")));
    }

    QStringList Calls;
};

}  // namespace zv::test
