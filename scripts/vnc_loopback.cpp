// Preloaded into the calculator by scripts/run.sh when it serves the window
// over VNC. Qt's VNC server listens on every network interface and offers no
// option to choose one, and it asks for no password: anyone who can reach the
// port could work the window. This turns its bind to the wildcard address on
// the port named by TYRECALC_VNC_LOOPBACK_PORT into a bind to the loopback
// address, so only this machine (or an SSH tunnel into it) can connect. Every
// other bind goes through untouched.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>

namespace {

using BindFunction = int (*)(int, const sockaddr*, socklen_t);

int loopbackPort()
{
    const char* text = std::getenv("TYRECALC_VNC_LOOPBACK_PORT");
    return text ? std::atoi(text) : -1;
}

} // namespace

extern "C" int bind(int fd, const sockaddr* address, socklen_t length)
{
    static const auto realBind = reinterpret_cast<BindFunction>(dlsym(RTLD_NEXT, "bind"));
    const int port = loopbackPort();
    if (address && address->sa_family == AF_INET && length >= sizeof(sockaddr_in)) {
        sockaddr_in local;
        std::memcpy(&local, address, sizeof local);
        if (ntohs(local.sin_port) == port && local.sin_addr.s_addr == htonl(INADDR_ANY)) {
            local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            return realBind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
        }
    } else if (address && address->sa_family == AF_INET6 && length >= sizeof(sockaddr_in6)) {
        sockaddr_in6 local;
        std::memcpy(&local, address, sizeof local);
        if (ntohs(local.sin6_port) == port && IN6_IS_ADDR_UNSPECIFIED(&local.sin6_addr)) {
            // A dual-stack socket (Qt's "any" address) bound to the IPv4-mapped
            // loopback address takes 127.0.0.1; a socket for IPv6 alone gets ::1.
            int v6only = 0;
            socklen_t size = sizeof v6only;
            getsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6only, &size);
            if (v6only)
                local.sin6_addr = in6addr_loopback;
            else
                inet_pton(AF_INET6, "::ffff:127.0.0.1", &local.sin6_addr);
            return realBind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
        }
    }
    return realBind(fd, address, length);
}
