#pragma once

// Which hosts count as this machine or its local network. Addresses taken from outside content
// (pages, replies of web services) must never make the program fetch from such a host, neither
// directly nor through a redirect.

#include <QString>

namespace inet {

// Whether the host (a name, or a numeric address in any form the resolver accepts: "127.1",
// "0x7f.0.0.1", "2130706433", IPv6 with or without brackets, IPv4 mapped into IPv6) is
// loopback, private, link-local, shared, multicast or unspecified, or a local name
// ("localhost", "*.localhost", "*.local", "ip6-*"). `authority` is the address's "host:port"
// as written: the one authority let through for tests (below) is not internal.
bool IsInternalHost(const QString& host, const QString& authority);

// Lets exactly one "host:port" through the rule: the tests' own loopback server. Empty closes
// it again.
void AllowInternalHostForTests(const QString& authority);

}  // namespace inet
