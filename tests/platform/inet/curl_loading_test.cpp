// libcurl is loaded by the first internet session, not with the program. Runs in a process of
// its own, so that no earlier test has opened a session.

#include "platform/inet/inet.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

bool curlMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libcurl.so");
}

TEST(CurlLoading, TheFirstSessionLoadsTheLibrary)
{
    EXPECT_FALSE(curlMapped());
    const inet::HINTERNET session
        = inet::InternetOpen(QStringLiteral("test"), inet::INTERNET_OPEN_TYPE_DIRECT, {}, {}, 0);
    ASSERT_NE(session, 0u);
    EXPECT_TRUE(curlMapped());
    EXPECT_TRUE(inet::InternetCloseHandle(session));
}

}  // namespace
