#pragma once

// The addresses of the maker's pages that the studio's tool bar opens: the web site, the page
// and its query, with the program's version (and, for the support page, the system's
// description) percent-encoded so that neither can change the query. Pure; any thread.

#include <QString>

QString FeedbackAddress(const QString& website, const QString& dottedVersion,
                        const QString& systemDescription);
// The maker's donation page, with the plain build number.
QString DonateAddress(const QString& website, const QString& buildNumber);
