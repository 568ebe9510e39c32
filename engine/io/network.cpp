#include "engine/io/network.h"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

#include <climits>
#include <cstring>

#include "engine/core/calc.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/core/number_text.h"
#include "engine/core/program.h"
#include "engine/core/text.h"
#include "engine/io/file_text.h"
#include "engine/platform/os/sockets_posix.h"

namespace Ko {
static_assert(SecureSocket::Invalid == Platform::InvalidSocket, "one value for a closed socket");

String ComputerName;
Byte MacAddress[8] = {};
AddressLookupClass AddressLookup;

namespace {
// The TLS objects the connections share, under a lock of their own.
struct TlsState {
  SyncLock lock;
  mbedtls_x509_crt chain;
  mbedtls_entropy_context entropy;
  mbedtls_ctr_drbg_context random;
  mbedtls_ssl_config config;
  Bool live = false;

  TlsState() {
    mbedtls_x509_crt_init(&chain);
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&random);
    mbedtls_ssl_config_init(&config);
    live = true;
  }
  ~TlsState() { free(); }
  void free() {
    SyncLocker l(lock);
    if (!live) return;
    live = false;
    mbedtls_ssl_config_free(&config);
    mbedtls_ctr_drbg_free(&random);
    mbedtls_entropy_free(&entropy);
    mbedtls_x509_crt_free(&chain);
  }
};
TlsState Tls;
}  // namespace

// Start-up and shut-down

Bool InitSocket() {
  if (LogStartup) WriteLogLine(u"InitSocket");
  // The machine's name and adapter address are left uncollected.
  return Platform::SocketsStart();
}

void ShutSocket() {
  AddressLookup.stop();
  Platform::SocketsStop();
  Tls.free();
}

Bool ParseIPv4(const Char8 *text, UInt &out) {
  out = 0;
  if (!text) return false;
  Byte bytes[4];
  const Char8 *p = text;
  for (Int i = 0; i < 4; ++i) {
    CalcValue v;
    p = ParseValue(p, v, false);
    if (!p || v.type != CALC_INT || v.i < 0 || v.i > 255) return false;
    bytes[i] = Byte(v.i);
    if (i < 3) {
      if (*p != '.') return false;
      ++p;
    } else if (*p) {
      return false;
    }
  }
  std::memcpy(&out, bytes, 4);
  return true;
}

// Secure sockets

mbedtls_ssl_context *SecureSocket::newTls() {
  closeTls();
  tls = static_cast<mbedtls_ssl_context *>(Alloc(Long(sizeof(mbedtls_ssl_context))));
  mbedtls_ssl_init(tls);
  return tls;
}

void SecureSocket::closeTls() {
  if (!tls) return;
  mbedtls_ssl_close_notify(tls);
  mbedtls_ssl_free(tls);
  Free(tls);
}

void SecureSocket::closeSocket() {
  if (socket == Invalid) return;
  Platform::SocketClose(socket);
  socket = Invalid;
}

void SecureSocket::close() {
  closeTls();
  closeSocket();
}

int SecureSocket::TlsSend(void *secure_socket, const unsigned char *data, size_t size) {
  auto *s = static_cast<SecureSocket *>(secure_socket);
  if (!s || s->socket == Invalid) return MBEDTLS_ERR_NET_INVALID_CONTEXT;
  Long n = Platform::SocketSend(s->socket, data, Long(size > INT_MAX ? INT_MAX : size));
  return n < 0 ? MBEDTLS_ERR_NET_SEND_FAILED : int(n);
}

int SecureSocket::TlsReceive(void *secure_socket, unsigned char *data, size_t size) {
  auto *s = static_cast<SecureSocket *>(secure_socket);
  if (!s || s->socket == Invalid) return MBEDTLS_ERR_NET_INVALID_CONTEXT;
  Long n = Platform::SocketReceive(s->socket, data, Long(size > INT_MAX ? INT_MAX : size));
  return n < 0 ? MBEDTLS_ERR_NET_RECV_FAILED : int(n);
}

// Connection slots

Connection::~Connection() {
  reset(-1);
  clear();
  label.free();
}

void Connection::clear() {
  socket.close();
  blocks.freeAll();
  for (Int i = 0; i < 2; ++i) {
    Free(buffer[i]);
    bufferSize[i] = 0;
  }
  host.free();
  request.free();
}

Bool Connection::reset(Int milliseconds) {
  worker.wake();
  // The worker is the only other user of the slot: nothing is freed while it may still run.
  if (!worker.kill(milliseconds)) return false;
  clear();
  label.free();
  Free(answer);
  if (state != IDLE) {
    state = IDLE;
    if (ownerEvent) ownerEvent->signal();
  }
  requestFlags = requestKind = 0;
  requestCode = 0;
  for (ULong &p : progress) p = 0;
  answerSize = 0;
  requestExtra = 0;
  ownerEvent = nullptr;
  time.zero();
  return true;
}

// The address lookup

void AddressLookupClass::PollCall(void *user) { static_cast<AddressLookupClass *>(user)->poll(true); }

void AddressLookupClass::stop() {
  if (!active) return;
  SyncLocker l(lock);
  if (!active) return;
  for (Connection &c : slots) c.wake();
  MainCalls().remove(PollCall, this);
  for (Connection &c : slots) c.reset(-1);
  active = false;
}

void AddressLookupClass::poll(Bool requeue) {
  SyncLocker l(lock);
  Bool pending = false;
  for (Int s = 2; s >= 0; --s) {
    Connection &c = slots[s];
    if (c.state == Connection::IDLE || c.state > Connection::ANSWER) continue;
    if (c.state < Connection::ANSWER) {
      pending = true;
      continue;
    }

    UInt bytes = UInt(c.answerSize);
    FileText text;
    text.readMem(c.answer, c.answer ? Int(bytes > 0x7FFFFFFFu ? 0x7FFFFFFFu : bytes) : 0);
    String8 line;
    text.getLine(line);
    const Char8 *value = line();
    if (s == 0) {
      const Char8 *colon = TextPos(value, ':');
      if (colon) {
        value = colon + 1;
        if (*value == ' ') ++value;
      } else {
        value = "";
      }
    }

    UShort port = address.port;
    address = SocketAddress6();
    address.port = port;
    Bool stored = false;
    UInt v4;
    if (ParseIPv4(value, v4)) {
      address.address[10] = address.address[11] = 0xFF;
      std::memcpy(address.address + 12, &v4, 4);
      stored = true;
    } else if (Platform::ParseIPv6(value, address.address)) {
      stored = true;
    }
    if (stored) {
      address.family = Platform::AddressFamilyIPv6();
      stop();
      return;
    }
    c.reset(-1);
  }
  if (!pending) stop();
  else if (requeue) MainCalls().add(PollCall, this);
}
}  // namespace Ko
