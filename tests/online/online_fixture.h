#pragma once

#include "foundation/process/program_globals.h"
#include "online/http/http_cache.h"
#include "online/http/proxy_info.h"
#include "online/http/web_access.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QUuid>

#include <gtest/gtest.h>

// The online units against the loopback fake: connected, with room on the images drive, the
// fake as the proxy (so the real host names of the services reach it), a fresh reply cache,
// and the program running.
class OnlineTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetConnectivityProbe([] { return true; });
        SetImagesDriveFreeSpaceProbe([] { return qint64 {1} << 40; });
        gInternetPaused = false;
        gHttpTimeoutFactor = 1;
        gAppState = 1;
        useProxy(true);
        cacheDir_ = zv::test::TempEnv::root() + QStringLiteral("/cache-")
            + QUuid::createUuid().toString(QUuid::WithoutBraces);
        gHttpCache = std::make_unique<TkxHTTPCache>(cacheDir_);
    }

    void TearDown() override
    {
        gHttpCache.reset();
        QDir(cacheDir_).removeRecursively();
        gProxyInfo = std::make_unique<TProxyInfo>();
        gAppState = 0;
        SetConnectivityProbe({});
        SetImagesDriveFreeSpaceProbe({});
    }

    void useProxy(bool enabled)
    {
        gProxyInfo = std::make_unique<TProxyInfo>();
        gProxyInfo->Enabled = enabled;
        gProxyInfo->Address = zv::test::FakeHttpServer::proxyHost();
        gProxyInfo->Port = QString::number(server_.port());
    }

    // The files the cache holds.
    QStringList cacheFiles() const { return QDir(cacheDir_).entryList(QDir::Files); }

    zv::test::FakeHttpServer server_;
    QString cacheDir_;
};
