#pragma once

// The address of the maker's support page that the studio's feedback button opens: the web
// site, the page and its query, with the program's version and the system's description
// percent-encoded so that neither can change the query. Pure; any thread.

#include <QString>

QString FeedbackAddress(const QString& website, const QString& dottedVersion,
                        const QString& systemDescription);
