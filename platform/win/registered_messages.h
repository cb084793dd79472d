#pragma once

// Message numbers by name, the same in every process of the user for the same name (names
// compare without regard to case), in the range 0xC000 to 0xFFFF.

#include "platform/win/win_types.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace win {

// 0 when the name is empty, the table is full or the runtime folder cannot be used.
// Any thread.
UINT RegisterWindowMessage(const QString& name);

// The numbers of several names at once, in their order, each as RegisterWindowMessage gives it:
// a program that registers its whole set at its start reads and locks the shared table once.
std::vector<UINT> RegisterWindowMessages(const QStringList& names);

}  // namespace win
