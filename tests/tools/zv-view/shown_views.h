#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TAlbum;

namespace zv::test {
class ViewHost;
}

namespace zv::view {

// One view shown by zv-view: shown in the host's redraws while it lives, and telling its state
// for the "state" command.
class ShownView {
public:
    virtual ~ShownView() = default;
    virtual QString State() const = 0;
    // Runs a command of standard input that belongs to the view; false when it is none of its.
    virtual bool Command(const QString& /*Name*/, const QString& /*Argument*/) { return false; }
};

// The names --view takes.
QStringList KnownViews();
bool IsKnownView(const QString& name);

// The view of that name over the library's albums (ordered by folder; owned by the library),
// talking to the host as its window and shown by it; null for an unknown name.
std::unique_ptr<ShownView> MakeView(const QString& name, zv::test::ViewHost& host,
                                    const std::vector<TAlbum*>& albums);

}  // namespace zv::view
