// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/faults/VncInput.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace zembrin::testing {
namespace {

// Sizes and codes from the remote framebuffer protocol 3.3. The version string is 12 bytes.
// ServerInit's fixed part is width and height (2 bytes each), a 16-byte pixel format and a 4-byte
// name length. 4 and 5 are the client message types for a key event and a pointer event, and
// 0xff0d is the X keysym for Return.
constexpr std::size_t kVersionLength = 12;
constexpr std::size_t kServerInitFixed = 24;  // size, pixel format, name length
constexpr unsigned char kKeyEvent = 4;
constexpr unsigned char kPointerEvent = 5;
constexpr unsigned int kReturnKeysym = 0xff0d;

// Makes one attempt to reach the loopback address and returns -1 if it fails. The socket is closed
// on failure, so the retries in Connect leave no descriptors open.
int ConnectOnce(int port) {
  const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return sock;
  ::close(sock);
  return -1;
}

// Reads four bytes in network order; for example, bytes 00 00 00 01 give 1.
std::uint32_t BigEndian32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// Takes one byte of a wider value; for example, Byte(0x012c, 8) is 0x01 and Byte(0x012c, 0) is
// 0x2c.
unsigned char Byte(unsigned int value, int shift) {
  return static_cast<unsigned char>((value >> shift) & 0xFF);
}

}  // namespace

VncInput::~VncInput() {
  if (sock_ >= 0) ::close(sock_);
}

// Retries every 20 ms, because the program's VNC server may not be listening yet. The first
// connection that succeeds goes straight to Greet, and Greet's result is final: a failed greeting
// is not retried.
bool VncInput::Connect(int port, std::chrono::milliseconds patience) {
  const auto until = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < until) {
    sock_ = ConnectOnce(port);
    if (sock_ >= 0) return Greet();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Version, no authentication, a shared session; the server's description is read and dropped.
bool VncInput::Greet() {
  // A 10-second receive timeout makes Receive fail, instead of blocking, when the server stops
  // partway through the handshake.
  const timeval patience{10, 0};
  ::setsockopt(sock_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  std::array<unsigned char, kVersionLength> version{};
  // The server's version is read and not checked; the client always answers 3.3. In 3.3 the server
  // picks the security type and sends it as a 4-byte word.
  if (!Receive(version.data(), version.size())) return false;
  const std::string ours = "RFB 003.003\n";
  if (!Send(reinterpret_cast<const unsigned char*>(ours.data()), ours.size())) return false;
  std::array<unsigned char, 4> security{};
  // Only security type 1, no authentication, is accepted; any other value ends the greeting with
  // false.
  if (!Receive(security.data(), security.size()) || BigEndian32(security.data()) != 1) return false;
  // A nonzero ClientInit flag asks for a shared session, so the server keeps its other clients.
  const unsigned char shared = 1;
  if (!Send(&shared, 1)) return false;
  std::array<unsigned char, kServerInitFixed> init{};
  if (!Receive(init.data(), init.size())) return false;
  // The name length sits at offset 20, after width, height and pixel format. A zero length skips
  // the read.
  std::vector<unsigned char> name(BigEndian32(init.data() + 20));
  return name.empty() || Receive(name.data(), name.size());
}

// Sends a press with button mask 1 (left), then a release with mask 0, at the same point.
// Coordinates go out as big-endian 16-bit values; x = 300 becomes 0x01, 0x2c.
void VncInput::Click(int x, int y) {
  const auto ux = static_cast<unsigned int>(x);
  const auto uy = static_cast<unsigned int>(y);
  for (const unsigned char buttons : {1, 0}) {
    const std::array<unsigned char, 6> event = {kPointerEvent, buttons,     Byte(ux, 8),
                                                Byte(ux, 0),   Byte(uy, 8), Byte(uy, 0)};
    Send(event.data(), event.size());
  }
}

// Each character's byte is used as the keysym itself, which matches for printable ASCII.
void VncInput::Type(std::string_view text) {
  for (const char c : text) Key(static_cast<unsigned char>(c));
}

void VncInput::PressReturn() {
  Key(kReturnKeysym);
}

// Each key event is the type, the down flag, two padding bytes and the keysym as four big-endian
// bytes. It is sent once pressed and once released.
void VncInput::Key(unsigned int keysym) {
  for (const unsigned char down : {1, 0}) {
    const std::array<unsigned char, 8> event = {
        kKeyEvent,       down,           0, 0, Byte(keysym, 24), Byte(keysym, 16),
        Byte(keysym, 8), Byte(keysym, 0)};
    Send(event.data(), event.size());
  }
}

// Loops because send may write only part of the buffer. MSG_NOSIGNAL makes a closed peer return an
// error instead of raising SIGPIPE.
bool VncInput::Send(const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t sent = ::send(sock_, bytes, count, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes += sent;
    count -= static_cast<std::size_t>(sent);
  }
  return true;
}

// Loops until all bytes arrive. A closed peer (0), an error or the receive timeout (negative)
// returns false.
bool VncInput::Receive(unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t got = ::recv(sock_, bytes, count, 0);
    if (got <= 0) return false;
    bytes += got;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace zembrin::testing
