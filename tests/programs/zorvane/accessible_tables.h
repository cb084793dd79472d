#pragma once

// What another program's window shows in its tables, read from outside as a screen reader reads
// it: through the desktop's accessibility bus (AT-SPI over D-Bus). The test starts a session bus
// of its own; the program, started with that bus and with Qt's accessibility on, publishes its
// widgets there, and the bus launcher the session bus starts on demand carries the calls.
//
// The program answers on its window thread, so a busy program answers late: every call waits at
// most a few seconds and a walk that meets no answer finds nothing.

#include "tests/support/test_bus.h"

#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One table as the accessibility bus shows it: its row and column counts, its column captions
// with where on the screen each shows (empty for a table without captions) and the texts of the
// rows asked for.
struct TAccessibleTable {
    int Rows = 0;
    int Columns = 0;
    QStringList ColumnNames;
    std::vector<QRect> ColumnExtents;
    std::vector<QStringList> RowTexts;
};

// The tables the programs on the bus show, with the texts of their first `rowsToRead` rows.
// Empty when the bus or a program does not answer.
std::vector<TAccessibleTable> ReadAccessibleTables(const QString& sessionAddress, int rowsToRead);

// Where on the screen the first control of the role ("push button", "column header", "combo
// box"...) with that name (its caption or text) lies; nothing when none shows.
std::optional<QRect> AccessibleExtents(const QString& sessionAddress, const QString& role,
                                       const QString& name);
