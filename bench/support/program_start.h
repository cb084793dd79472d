#pragma once

// What the start-up benchmarks share: a home, configuration, data and runtime folder of the run's
// own, a sound installation in them, the shared objects a started program has mapped, and the
// median of a run's figures.

#include <QByteArray>
#include <QSet>
#include <QString>

#include <vector>

namespace zv::bench {

// Points HOME and the XDG folders (configuration, data, cache, runtime) at folders below root,
// for this process and the programs it starts, and Qt at the given platform.
void UseOwnFolders(const QString& root, const QByteArray& platform);

// A sound installation in those folders, as the installer leaves it: the machine values and the
// ratings server (the library at quillrate) registered, so that the main program gets past its
// installation check.
bool Install(const char* quillrate);

// The shared objects mapped into a running process (its /proc maps).
QSet<QByteArray> SharedObjects(qint64 pid);

// 0 for no values.
double Median(std::vector<double> values);

}  // namespace zv::bench
