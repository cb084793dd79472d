/*
 * Joins the site text and a fixed page query as they stand, so the site must end with its slash;
 * only the version, build number and system description go through UrlEncode.
 */
#include "studio/dialogs/feedback_address.h"

#include "online/http/url_helpers.h"

QString FeedbackAddress(const QString& website, const QString& dottedVersion,
                        const QString& systemDescription)
{
    return website + QStringLiteral("idx.php?content=support.php&version=")
        + UrlEncode(dottedVersion, QStringLiteral("%20"), true) + QStringLiteral("&os=")
        + UrlEncode(systemDescription, QStringLiteral("%20"), true);
}

QString DonateAddress(const QString& website, const QString& buildNumber)
{
    return website + QStringLiteral("idx.php?content=donate.htm&version=")
        + UrlEncode(buildNumber, QStringLiteral("%20"), true);
}
