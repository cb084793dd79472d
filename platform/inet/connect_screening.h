#pragma once

// The addresses a transfer connects to. A request whose first address is not internal
// (internal_hosts.h) judges every address libcurl is about to connect to for it, on the first
// request and on every redirect, by the same rule as an address written as numbers: a name
// that resolves to this machine or its local network (through /etc/hosts, a DNS answer or a
// resolve list) is refused before any connection is made, whatever its text looks like. A hop
// that goes through a proxy connects to the proxy the user chose, and the proxy resolves the
// name: there only the name is screened (inet_transfer.cpp). Not for use outside platform/inet.

namespace inet::detail {

struct Request;

// Makes libcurl open the request's sockets through the screening; a refused address sets the
// request's addressRefused and libcurl tries the name's next address, if any.
void ScreenConnections(Request& request);

}  // namespace inet::detail
