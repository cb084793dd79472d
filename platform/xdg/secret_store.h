#pragma once

// Passwords kept by the desktop's Secret Service (org.freedesktop.secrets on the session bus,
// as GNOME Keyring and KWallet serve it), never in the settings. Each secret is the item of the
// default collection with the attributes "application" = "Zorvane" and "setting" = the setting's
// own name ("Proxy\Password"). Secrets cross the bus in the service's "plain" transfer: the
// session bus is private to the user. A collection or item the service keeps locked counts as
// no service: unlocking it needs the desktop's own prompt, which a start or a close of the
// program must not wait for. Calls block for at most a short wait each. One thread at a time.

#include <QDBusConnection>
#include <QString>

#include <optional>

// The secret stored under Setting: "" when none is stored, nothing when no Secret Service
// answers (or it keeps the secret locked).
std::optional<QString> ReadSecret(const QString& Setting,
                                  const QDBusConnection& Bus = QDBusConnection::sessionBus());

// Stores Secret under Setting in place of any earlier one (Label is what the desktop's password
// manager shows); an empty Secret removes the stored one. False when no Secret Service took it.
bool WriteSecret(const QString& Setting, const QString& Label, const QString& Secret,
                 const QDBusConnection& Bus = QDBusConnection::sessionBus());
