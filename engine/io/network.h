#pragma once
// The network layer: its start-up and shut-down, connection slots (a worker, a socket with an
// optional TLS context, buffers and a state the owner polls) and the public-address lookup
// that reads the answers of three slots once a frame.
#include <cstddef>

#include "engine/core/datetime.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/sync.h"
#include "engine/core/thread.h"
#include "engine/core/types.h"

struct mbedtls_ssl_context;

namespace Ko {
// Not collected: nothing reads them, and they would identify the machine. Empty and all zero.
extern String ComputerName;
extern Byte MacAddress[8];

// Starts the socket layer; false only when the system refuses it.
Bool InitSocket();
// Stops the lookup and the socket layer and frees the shared TLS state.
void ShutSocket();

// A dotted IPv4 address: four integers 0 to 255, the first three followed by '.', the last by
// the end. out holds the four bytes first number first (network order); 0 on failure.
Bool ParseIPv4(const Char8 *text, UInt &out);

class SecureSocket {
 public:
  static constexpr Long Invalid = -1;

  Long socket = Invalid;
  mbedtls_ssl_context *tls = nullptr;  // owned

  SecureSocket() = default;
  SecureSocket(const SecureSocket &) = delete;
  SecureSocket &operator=(const SecureSocket &) = delete;
  ~SecureSocket() { close(); }

  Bool is() const { return socket != Invalid; }
  // A fresh, initialised TLS context owned by the socket, for the request code to set up
  // (closing the one there was).
  mbedtls_ssl_context *newTls();
  // The close-notify alert, then the context is freed.
  void closeTls();
  void closeSocket();
  // The TLS context first, then the socket.
  void close();

  // Transport of a TLS context over this socket (mbedtls_ssl_set_bio, this SecureSocket as the
  // context).
  static int TlsSend(void *secure_socket, const unsigned char *data, size_t size);
  static int TlsReceive(void *secure_socket, unsigned char *data, size_t size);
};

// One network request slot. The code that connects, sends and receives fills it; the owner
// polls its state and resets it.
class Connection {
 public:
  enum STATE : Byte { IDLE = 0, ANSWER = 5 };  // 1 to 4: working

  Connection() = default;
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;
  ~Connection();

  // Signals the worker's wake event.
  void wake() { worker.wake(); }
  // Back to idle: the worker is woken and stopped (waiting up to the time-out, without limit
  // when negative), then everything is freed and zeroed; a slot that was not idle signals the
  // owner's event. False, the slot untouched, when the worker did not end in time.
  Bool reset(Int milliseconds = -1);
  // Closes the socket (TLS first), frees the receive blocks and the two buffers, empties the
  // two 8-bit texts.
  void clear();

  Byte state = IDLE;
  // Fields of the request code; the slot itself only zeroes them.
  UShort requestFlags = 0, requestKind = 0;
  UInt requestCode = 0;
  ULong progress[8] = {};
  ULong answerSize = 0;  // bytes of the received answer; the owner reads the low 32 bits
  Byte *answer = nullptr;  // owned
  ULong requestExtra = 0;
  SyncEvent *ownerEvent = nullptr;  // signalled when a slot that was not idle is reset
  DateTime time;                    // zero when idle
  String8 host, request;
  String label;
  Thread worker;
  SecureSocket socket;
  Memb<Byte> blocks{65536};  // received bytes
  Byte *buffer[2] = {nullptr, nullptr};
  UInt bufferSize[2] = {0, 0};
};

// An IPv6 socket address as the system lays it out; IPv4 answers are stored IPv4-mapped.
struct SocketAddress6 {
  UShort family = 0;
  UShort port = 0;
  UInt flowInfo = 0;
  Byte address[16] = {};
  UInt scopeId = 0;
};

// The public-address lookup: three slots whose first answer line carries the address (slot 0:
// the text after the first ':' and one space; slots 1 and 2: the whole line). Nothing starts
// it; it stays inactive.
class AddressLookupClass {
 public:
  AddressLookupClass() = default;
  AddressLookupClass(const AddressLookupClass &) = delete;
  AddressLookupClass &operator=(const AddressLookupClass &) = delete;
  ~AddressLookupClass() { stop(); }

  // When active: wakes and resets the slots, takes the queued poll out of the call queue and
  // becomes inactive.
  void stop();
  // Reads the slots' answers once (slots 2, 1, 0). Stops once an address is stored or nothing
  // is pending; otherwise, with requeue, queues itself for the next frame.
  void poll(Bool requeue);
  // The queued form of poll; user is the lookup.
  static void PollCall(void *user);

  Bool active = false;
  SocketAddress6 address;  // its port stays as it was when an address is stored
  Connection slots[3];
  SyncLock lock;
};

extern AddressLookupClass AddressLookup;
}  // namespace Ko
