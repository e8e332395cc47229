// HTTP/1.0 exchanges over plain sockets from a chosen loopback address, for
// the many client threads of the storm test and benchmark (no Qt event loop
// needed on those threads). Every exchange has a deadline.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace loopbackclient {

struct Exchange {
    int status = 0;     // of the reply's status line; 0 when none came
    std::string reply;  // as it arrived
    std::string error;  // why nothing came, when nothing did
    double ms = 0;      // from the connect to the server's end of the connection

    bool ok() const { return status >= 200 && status < 300; }
    std::string body() const
    {
        const size_t at = reply.find("\r\n\r\n");
        return at == std::string::npos ? std::string() : reply.substr(at + 4);
    }
};

// A request with the API key, HTTP/1.0 (the server ends the connection).
inline std::string request(const char *method, const std::string &path, const std::string &key,
                           const std::string &body = std::string())
{
    std::string r = std::string(method) + " " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\nX-API-KEY: " + key + "\r\n";
    if (!body.empty())
        r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    return r + "\r\n" + body;
}

// One exchange from `source` (a loopback address; null: the system's choice)
// to 127.0.0.1:`port`, read until the server ends the connection or the
// deadline passes.
inline Exchange exchange(const char *source, unsigned short port, const std::string &request, int deadlineMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Exchange out;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        out.error = std::string("socket: ") + std::strerror(errno);
        return out;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    bool ended = false;
    if (source)
        inet_pton(AF_INET, source, &local.sin_addr);
    if ((!source || ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0) &&
        ::connect(fd, reinterpret_cast<sockaddr *>(&remote), sizeof remote) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
        char buffer[16384];
        for (;;) {
            const int left = deadlineMs - int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              Clock::now() - start).count());
            pollfd p{fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, left) <= 0) {
                out.error = "no end of the reply before the deadline";
                break;
            }
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0)
                out.error = std::string("recv: ") + std::strerror(errno);
            if (n <= 0) {
                ended = n == 0;
                break;
            }
            out.reply.append(buffer, size_t(n));
        }
    } else {
        out.error = std::strerror(errno);
    }
    ::close(fd);
    out.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (ended && out.reply.size() > 12 && out.reply.compare(0, 7, "HTTP/1.") == 0)
        out.status = std::atoi(out.reply.c_str() + 9);
    return out;
}

}  // namespace loopbackclient
