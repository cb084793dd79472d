#pragma once

#include <QString>

// The web addresses of the services the cover search asks, and of the hosts their pictures
// live on. They are configuration: each has a default root ("http://host", no slash at the
// end) that the program or a test may replace before searches run. Any thread.
enum class TCoverHost {
    Discogs,
    BuyShop,
    BuyShopImages,
    Amazon,
    AmazonEuropeImages,
    EMusic,
    EMusicImages,
    GoogleImages,
};

QString CoverHostRoot(TCoverHost host);
// An empty root restores the default.
void SetCoverHostRoot(TCoverHost host, const QString& root);

// The German Amazon shop's name as its page titles carry it.
inline constexpr char16_t kGermanAmazonShop[] = u"Amazon.de";
