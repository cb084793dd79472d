/*
 * Defines the two lists of picture source tags, one fixing each source's number and the other a
 * search order.
 */
#include "covers/store/picture_sources.h"

// Add new tags at the end: inserting or reordering would change what the numbers in existing vault
// names mean.
const QStringList gPictureSourceTags {QStringLiteral("picdir"),        QStringLiteral("extracted"),
                                      QStringLiteral("rateyourmusic"), QStringLiteral("wiki"),
                                      QStringLiteral("discogs"),       QStringLiteral("buy"),
                                      QStringLiteral("emusic"),        QStringLiteral("amazon"),
                                      QStringLiteral("google"),        QStringLiteral("picdirfolderimage")};

// Tags are matched by text, so spell them as above; "google" has a number but no place here.
const QStringList gPreferredPictureSources {QStringLiteral("picdirfolderimage"),
                                            QStringLiteral("picdir"),
                                            QStringLiteral("extracted"),
                                            QStringLiteral("rateyourmusic"),
                                            QStringLiteral("wiki"),
                                            QStringLiteral("discogs"),
                                            QStringLiteral("buy"),
                                            QStringLiteral("emusic"),
                                            QStringLiteral("amazon")};
