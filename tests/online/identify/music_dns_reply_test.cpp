/*
 * Checks that ParsePuidReply answers the id of the first puid found under metadata, track and
 * puid-list, and an empty text when there is none.
 */
#include "online/identify/music_dns_reply.h"

#include <gtest/gtest.h>

namespace {

TEST(MusicDnsReply, PuidOfTheReply)
{
    struct Case {
        const char* what;
        QByteArray reply;
        QString puid;
    };
    // The "other root" case holds the full path below html, so the name of the root counts. The
    // "cut off" case contains a complete puid element, yet gives nothing: the whole reply has to
    // be well formed.
    const Case cases[] = {
        {"found",
         R"(<?xml version="1.0"?><metadata xmlns="http://musicip.com/ns/mip-1.0#"><track><title>Paper Moon</title>)"
         R"(<puid-list><puid id="0c5a1f2e-7d3b-4e8a-9b61-2f4d8c7e1a93"/></puid-list></track></metadata>)",
         "0c5a1f2e-7d3b-4e8a-9b61-2f4d8c7e1a93"},
        {"first of several",
         R"(<metadata><track><puid-list><puid id="p-1"></puid><puid id="p-2"></puid></puid-list></track></metadata>)",
         "p-1"},
        {"no puid list", "<metadata><track><title>Paper Moon</title></track></metadata>", ""},
        {"no track", "<metadata></metadata>", ""},
        {"other root", R"(<html><track><puid-list><puid id="p-1"/></puid-list></track></html>)", ""},
        {"cut off", R"(<metadata><track><puid-list><puid id="p-1"/></puid-list>)", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePuidReply(c.reply), c.puid) << c.what;
}

}  // namespace
