/*
 * Exercises address parsing, the address lookup, connection reset, socket start-up and TLS
 * shutdown without contacting an outside host. Answer fills a Connection by hand as if a reply had
 * arrived, so the lookup tests can call poll directly and then inspect the slots, the stored
 * address and the main-call queue. The TLS test joins two TlsPeer objects through a loopback
 * socket pair and runs the server on a second thread, because a handshake needs both sides to make
 * progress.
 */
#include "engine/io/network.h"

#include <gtest/gtest.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/ssl.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/memory.h"
#include "engine/core/program.h"
#include "engine/platform/os/sockets_posix.h"

namespace Ko {
namespace {
// The bytes are a copy made with Alloc that reset lets go of. They carry no terminating zero, so a
// reader must go by answerSize.
void Answer(Connection &c, const std::string &text) {
  c.state = Connection::ANSWER;
  c.answer = static_cast<Byte *>(Alloc(Long(text.size())));
  std::memcpy(c.answer, text.data(), text.size());
  c.answerSize = text.size();
}

// The array reference fixes the input at 16 bytes, so the result has 32 digits, high half first:
// 0x0a gives "0a".
std::string Hex(const Byte (&b)[16]) {
  std::string s;
  const char *digits = "0123456789abcdef";
  for (Byte v : b) {
    s += digits[v >> 4];
    s += digits[v & 15];
  }
  return s;
}

TEST(Network, ParseIPv4) {
  struct Case {
    const char *text;
    Bool ok;
    Byte bytes[4];
  };
  const Case cases[] = {
      {"10.0.0.1", true, {10, 0, 0, 1}},
      {"255.255.255.255", true, {255, 255, 255, 255}},
      {"0.0.0.0", true, {0, 0, 0, 0}},
      {"192.168.1.20", true, {192, 168, 1, 20}},
      {"256.1.1.1", false, {}},
      {"1.2.3", false, {}},
      {"1.2.3.4.5", false, {}},
      {"1.2.3.4 ", false, {}},
      {"1..3.4", false, {}},
      {"1.2.3.-4", false, {}},
      {"1.2.3.4.", false, {}},
      {"1.5e1.3.4", false, {}},
      {"::1", false, {}},
      {"", false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // Starts non-zero so that a rejected text is seen to write 0 and not just leave the output
    // alone.
    UInt out = 0xDEADBEEF;
    EXPECT_EQ(ParseIPv4(c.text, out), c.ok);
    UInt expected;
    // Copying the bytes compares them in memory order, first part of the text at the lowest
    // address, whatever the machine's byte order.
    std::memcpy(&expected, c.bytes, 4);
    EXPECT_EQ(out, c.ok ? expected : 0u);
  }
  UInt out = 1;
  EXPECT_FALSE(ParseIPv4(nullptr, out));
  EXPECT_EQ(out, 0u);
}

class AddressLookupTest : public ::testing::Test {
 protected:
  // Marking the lookup active by hand lets poll run with no request sent. The main-call queue is
  // shared by the program, so its count is taken here and queuedNow reports only the difference.
  void SetUp() override {
    queued_before_ = MainCalls().queued();
    lookup.active = true;
    lookup.address.port = 4242;
  }
  Int queuedNow() const { return MainCalls().queued() - queued_before_; }

  AddressLookupClass lookup;
  Int queued_before_ = 0;
};

TEST_F(AddressLookupTest, LabelledIPv4AnswerIsStoredMapped) {
  // The address is taken from after the colon and ends at the line break. It is stored as ten zero
  // bytes, ff ff, then 0a 00 00 01, while the port set beforehand is kept.
  Answer(lookup.slots[0], "Current IP Address: 10.0.0.1\r\nmore text\n");
  lookup.poll(true);
  EXPECT_EQ(lookup.address.family, Platform::AddressFamilyIPv6());
  EXPECT_EQ(lookup.address.port, 4242);
  EXPECT_EQ(Hex(lookup.address.address), "00000000000000000000ffff0a000001");  // ::ffff:10.0.0.1
  EXPECT_FALSE(lookup.active);
  EXPECT_EQ(lookup.slots[0].state, Connection::IDLE);
  EXPECT_EQ(lookup.slots[0].answer, nullptr);
  EXPECT_EQ(queuedNow(), 0);
}

TEST_F(AddressLookupTest, BadAnswerResetsItsSlotAndTheOthersArePolled) {
  // 256 does not fit a byte, so this slot yields no address and must not keep slot 1 from
  // supplying one.
  Answer(lookup.slots[2], "256.1.1.1");
  Answer(lookup.slots[1], "2001:db8::1\n");
  lookup.poll(true);
  EXPECT_EQ(Hex(lookup.address.address), "20010db8000000000000000000000001");
  EXPECT_EQ(lookup.slots[2].state, Connection::IDLE);
  EXPECT_FALSE(lookup.active);
}

TEST_F(AddressLookupTest, PendingSlotsQueueThePollForTheNextFrame) {
  // This slot still counts as pending, which keeps the lookup active after slot 0 has failed.
  lookup.slots[1].state = 2;
  Answer(lookup.slots[0], "no colon here 10.0.0.1");  // slot 0 without ':' has no address
  lookup.poll(true);
  EXPECT_TRUE(lookup.active);
  EXPECT_EQ(lookup.address.family, 0);
  EXPECT_EQ(lookup.address.port, 4242);
  EXPECT_EQ(lookup.slots[0].state, Connection::IDLE);
  EXPECT_EQ(queuedNow(), 1);

  lookup.poll(false);  // the direct form does not queue again
  EXPECT_EQ(queuedNow(), 1);

  // Stopping also withdraws the poll queued above; otherwise it would still run on a lookup that
  // has ended.
  lookup.stop();
  EXPECT_FALSE(lookup.active);
  EXPECT_EQ(queuedNow(), 0);
  EXPECT_EQ(lookup.slots[1].state, Connection::IDLE);
  lookup.stop();  // inactive: nothing
}

TEST_F(AddressLookupTest, NothingPendingStopsTheLookup) {
  lookup.slots[2].state = 6;  // states above 5 are skipped
  lookup.poll(true);
  EXPECT_FALSE(lookup.active);
  EXPECT_EQ(queuedNow(), 0);
  EXPECT_EQ(lookup.slots[2].state, Connection::IDLE);  // reset by the stop
}

TEST(Connection, ResetOfAnIdleSlotSignalsNothing) {
  Connection c;
  SyncEvent owner;
  c.ownerEvent = &owner;
  EXPECT_TRUE(c.reset());
  EXPECT_FALSE(owner.wait(0));
  EXPECT_EQ(c.state, Connection::IDLE);
}

TEST(Connection, ResetOfAnAnsweredSlotSignalsTheOwnerOnce) {
  Connection c;
  SyncEvent owner;
  c.ownerEvent = &owner;
  // The fields below get non-default values so that the checks after reset can tell a cleared
  // field from one never touched.
  Answer(c, "1.2.3.4");
  c.progress[3] = 77;
  c.host = "example";
  c.label = u"label";
  c.blocks.setNum(70000);
  c.buffer[0] = static_cast<Byte *>(Alloc(10));
  c.bufferSize[0] = 10;
  c.time.year = 2024;
  // Counted after the allocations above, so a lower count later shows that reset released memory.
  Int blocks_before = MemBlocks();

  EXPECT_TRUE(c.reset());
  EXPECT_TRUE(owner.wait(0));
  // The first wait used up the signal, so a second success would mean that reset had signalled
  // twice.
  EXPECT_FALSE(owner.wait(0));
  EXPECT_EQ(c.state, Connection::IDLE);
  EXPECT_EQ(c.answer, nullptr);
  EXPECT_EQ(c.answerSize, 0u);
  EXPECT_EQ(c.progress[3], 0u);
  EXPECT_EQ(c.ownerEvent, nullptr);
  EXPECT_EQ(c.buffer[0], nullptr);
  EXPECT_EQ(c.bufferSize[0], 0u);
  EXPECT_EQ(c.blocks.count(), 0);
  EXPECT_EQ(c.host.length(), 0);
  EXPECT_EQ(c.label.length(), 0);
  EXPECT_EQ(c.time, DateTime());
  EXPECT_LT(MemBlocks(), blocks_before);

  EXPECT_TRUE(c.reset());  // idle now: no second signal
  EXPECT_FALSE(owner.wait(0));
}

TEST(Connection, ResetStopsTheWorkerBeforeFreeing) {
  // Static, so the lambda can use it without a capture. It is zeroed again below in case the test
  // is repeated in one process.
  static std::atomic<int> calls{0};
  calls = 0;
  Connection c;
  ASSERT_TRUE(c.worker.start([](Thread &) {
    ++calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }));
  while (calls < 3) std::this_thread::yield();
  // By now the worker has run at least three times, so reset meets a thread that is really
  // looping.
  Answer(c, "x");
  EXPECT_TRUE(c.reset());
  EXPECT_FALSE(c.worker.created());
  int after = calls;
  // The worker sleeps about 1 ms per round, so one still alive would very likely raise the count
  // within 5 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(calls, after);
  EXPECT_EQ(c.answer, nullptr);
}

TEST(Network, StartUpCollectsNothingAboutTheMachine) {
  EXPECT_TRUE(InitSocket());
  EXPECT_EQ(ComputerName.length(), 0);
  const Byte zero[8] = {};
  EXPECT_EQ(std::memcmp(MacAddress, zero, 8), 0);
  EXPECT_FALSE(AddressLookup.active);
  ShutSocket();  // the lookup never started
  ShutSocket();  // the TLS state is freed once
  EXPECT_FALSE(AddressLookup.active);
}

// One side of a TLS connection with a pre-shared key, so no certificates are needed.
struct TlsPeer {
  mbedtls_entropy_context entropy;
  mbedtls_ctr_drbg_context random;
  mbedtls_ssl_config config;
  SecureSocket socket;

  // Both ends get the same key and identity, so the handshake can agree. EXPECT is used because
  // the ASSERT macros return from the function, which a constructor does not allow.
  TlsPeer(int endpoint, Long handle) {
    static const unsigned char key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The list ends with 0 and is static because mbedtls keeps the pointer instead of copying the
    // list.
    static const int suites[] = {MBEDTLS_TLS_PSK_WITH_AES_128_GCM_SHA256, 0};
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&random);
    mbedtls_ssl_config_init(&config);
    EXPECT_EQ(mbedtls_ctr_drbg_seed(&random, mbedtls_entropy_func, &entropy, nullptr, 0), 0);
    EXPECT_EQ(mbedtls_ssl_config_defaults(&config, endpoint, MBEDTLS_SSL_TRANSPORT_STREAM, MBEDTLS_SSL_PRESET_DEFAULT),
              0);
    mbedtls_ssl_conf_rng(&config, mbedtls_ctr_drbg_random, &random);
    EXPECT_EQ(mbedtls_ssl_conf_psk(&config, key, sizeof(key), reinterpret_cast<const unsigned char *>("ko"), 2), 0);
    mbedtls_ssl_conf_ciphersuites(&config, suites);
    socket.socket = handle;
    mbedtls_ssl_context *tls = socket.newTls();
    EXPECT_EQ(mbedtls_ssl_setup(tls, &config), 0);
    // The callbacks receive the address of the socket member, so a TlsPeer must stay where it is
    // once constructed.
    mbedtls_ssl_set_bio(tls, &socket, SecureSocket::TlsSend, SecureSocket::TlsReceive, nullptr);
  }
  ~TlsPeer() {
    // The TLS context refers to config, and config to the random generator, so they are taken down
    // in that order.
    socket.close();
    mbedtls_ssl_config_free(&config);
    mbedtls_ctr_drbg_free(&random);
    mbedtls_entropy_free(&entropy);
  }
};

TEST(SecureSocket, CloseSendsTheCloseNotifyBeforeClosingTheSocket) {
  struct Case {
    const char *what;
    Bool tls_first;
    int peer_sees;
  };
  const Case cases[] = {
      {"close", true, MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY},
      {"socket only", false, 0},  // a bare end of the stream
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Long a, b;
    ASSERT_TRUE(Platform::SocketPairLoopback(a, b));
    TlsPeer client(MBEDTLS_SSL_IS_CLIENT, a);
    TlsPeer server(MBEDTLS_SSL_IS_SERVER, b);
    int server_handshake = -1, server_read = 0;
    // The server's results are written on this thread and read only after join, so they need no
    // lock.
    std::thread peer([&] {
      server_handshake = mbedtls_ssl_handshake(server.socket.tls);
      unsigned char buf[16];
      server_read = mbedtls_ssl_read(server.socket.tls, buf, sizeof(buf));
    });
    EXPECT_EQ(mbedtls_ssl_handshake(client.socket.tls), 0);
    if (c.tls_first) {
      client.socket.close();
      EXPECT_EQ(client.socket.tls, nullptr);
    } else {
      // Closes the socket without the TLS goodbye, so the server's read returns 0 instead of the
      // close-notify code.
      client.socket.closeSocket();
    }
    EXPECT_FALSE(client.socket.is());
    peer.join();
    EXPECT_EQ(server_handshake, 0);
    EXPECT_EQ(server_read, c.peer_sees);
  }
}
}  // namespace
}  // namespace Ko
