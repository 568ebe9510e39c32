#include "engine/platform/os/sockets_posix.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace Ko::Platform {
Bool SocketsStart() { return true; }

void SocketsStop() {}

void SocketClose(Long socket) {
  if (socket < 0) return;
  close(int(socket));  // the descriptor is gone even when close reports an error
}

Long SocketSend(Long socket, const void *data, Long size) {
  if (socket < 0 || size < 0 || (size && !data)) return -1;
  for (;;) {
    ssize_t n = send(int(socket), data, size_t(size), MSG_NOSIGNAL);
    if (n >= 0) return Long(n);
    if (errno != EINTR) return -1;
  }
}

Long SocketReceive(Long socket, void *data, Long size) {
  if (socket < 0 || size < 0 || (size && !data)) return -1;
  for (;;) {
    ssize_t n = recv(int(socket), data, size_t(size), 0);
    if (n >= 0) return Long(n);
    if (errno != EINTR) return -1;
  }
}

Bool SocketPairLoopback(Long &a, Long &b) {
  a = b = InvalidSocket;
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;  // any free port
  socklen_t len = sizeof(addr);
  int client = -1, server = -1;
  if (bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0 && listen(listener, 1) == 0 &&
      getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len) == 0) {
    client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client >= 0 && connect(client, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0)
      server = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  }
  close(listener);
  if (client < 0 || server < 0) {
    if (client >= 0) close(client);
    if (server >= 0) close(server);
    return false;
  }
  a = client;
  b = server;
  return true;
}

UShort AddressFamilyIPv6() { return UShort(AF_INET6); }

Bool ParseIPv6(const Char8 *text, Byte (&address)[16]) {
  std::memset(address, 0, sizeof(address));
  if (!text) return false;
  in6_addr a;
  if (inet_pton(AF_INET6, text, &a) != 1) return false;
  std::memcpy(address, &a, sizeof(address));
  return true;
}
}  // namespace Ko::Platform
