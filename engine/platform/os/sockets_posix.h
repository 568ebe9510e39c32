#pragma once
// Sockets of the operating system: start-up, closing, sending and receiving without signals,
// address text, and a connected loopback pair.
#include "engine/core/types.h"

namespace Ko::Platform {
// The handle of no socket.
constexpr Long InvalidSocket = -1;

// The socket layer needs no start here; true.
Bool SocketsStart();
void SocketsStop();
// Closes an open socket; nothing for InvalidSocket.
void SocketClose(Long socket);
// Bytes sent or received, -1 on failure. A peer that went away gives -1, never a signal;
// 0 from SocketReceive means the peer closed the connection. Interrupted calls are repeated.
Long SocketSend(Long socket, const void *data, Long size);
Long SocketReceive(Long socket, void *data, Long size);
// A connected pair of TCP sockets over 127.0.0.1 (a local channel between two parts of the
// process). False, both invalid, when the system refuses.
Bool SocketPairLoopback(Long &a, Long &b);

// The family value of IPv6 socket addresses.
UShort AddressFamilyIPv6();
// Reads an IPv6 address in text form into its 16 bytes (network order); false, zeros, otherwise.
Bool ParseIPv6(const Char8 *text, Byte (&address)[16]);
}  // namespace Ko::Platform
