#pragma once

// A hand-made connection to a process's messaging socket, for tests of what the receiver does
// with frames the layer's own senders never write (stalled, cut short, malformed, forbidden).
// It writes the link's frame header by hand: 48 bytes, little-endian, magic "ZVWM".

#include "platform/win/runtime_folder.h"
#include "platform/win/unique_fd.h"
#include "platform/win/win_types.h"

#include <QByteArray>
#include <QtEndian>

#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace zv::test {

inline constexpr std::uint32_t kRawPost = 1;
inline constexpr std::uint32_t kRawSend = 2;

inline QByteArray rawHeader(std::uint32_t kind, win::HWND hwnd, win::UINT msg, std::uint32_t dataSize = 0,
                            win::WPARAM wParam = 0, win::LPARAM lParam = 0)
{
    QByteArray h(48, '\0');
    char* p = h.data();
    qToLittleEndian<std::uint32_t>(0x4D57565A, p);
    qToLittleEndian<std::uint32_t>(kind, p + 4);
    qToLittleEndian<std::uint64_t>(hwnd, p + 8);
    qToLittleEndian<std::uint32_t>(msg, p + 16);
    qToLittleEndian<std::uint32_t>(dataSize, p + 20);
    qToLittleEndian<std::uint64_t>(wParam, p + 24);
    qToLittleEndian<std::int64_t>(lParam, p + 32);
    return h;
}

class RawConnection {
public:
    // Connects to the socket of process `pid` in the runtime folder.
    explicit RawConnection(qint64 pid)
    {
        const QByteArray path
            = QStringLiteral("%1/proc-%2.sock").arg(win::RuntimeFolder()).arg(pid).toLocal8Bit();
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.constData(),
                    std::min(sizeof addr.sun_path - 1, std::size_t(path.size())));
        fd_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (::connect(fd_.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            fd_.reset();
    }

    bool connected() const { return fd_.valid(); }

    bool write(const QByteArray& bytes)
    {
        return ::send(fd_.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL)
            == bytes.size();
    }

    void finishWriting() { ::shutdown(fd_.get(), SHUT_WR); }

    // Reads what the receiver writes until it closes the connection (true) or limitMs pass.
    bool waitClosed(int limitMs)
    {
        for (;;) {
            pollfd p {fd_.get(), POLLIN, 0};
            if (::poll(&p, 1, limitMs) <= 0)
                return false;
            char buffer[64];
            const ssize_t n = ::recv(fd_.get(), buffer, sizeof buffer, 0);
            if (n <= 0)
                return true;
        }
    }

private:
    win::UniqueFd fd_;
};

}  // namespace zv::test
