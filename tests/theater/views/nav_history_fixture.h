#pragma once

// The navigation history's tests: generated albums ("Album 0" ... of years from 1970 on, one a
// year, by three artists in turn) shown by the window's filters and order (BrowserFilterHost),
// in a folder of their own.

#include "tests/library/model/model_fixtures.h"
#include "tests/support/browser_filter_host.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class TAlbum;
class TNavHistoryItem;

namespace zv::test {

class NavHistoryTest : public ModelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An entry read from the fields given (the rest missing), joined with 0x1F.
    std::unique_ptr<TNavHistoryItem> Parse(const QStringList& fields);
    // The window's state: the year filter on for first..last (off for 0).
    void ShowYears(int first, int last);

    std::vector<std::unique_ptr<TAlbum>> albums;
    std::unique_ptr<BrowserFilterHost> host;
    QTemporaryDir dir;
};

}  // namespace zv::test
