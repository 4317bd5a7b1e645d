// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks and keys for a program running under Qt's VNC platform plugin: the way to give the real
// binary input without a display. Speaks just enough of the remote framebuffer protocol (3.3,
// no authentication) to send pointer and key events; it never asks for the picture.
#pragma once

#include <chrono>
#include <string_view>

namespace zembrin::testing {

class VncInput {
 public:
  VncInput() = default;
  ~VncInput();
  VncInput(const VncInput&) = delete;
  VncInput& operator=(const VncInput&) = delete;

  // Connects to 127.0.0.1:port and greets the server, retrying while the program starts; false
  // when no server answered within `patience`.
  bool Connect(int port, std::chrono::milliseconds patience);

  void Click(int x, int y);          // left button, in screen pixels
  void Type(std::string_view text);  // printable ASCII
  void PressReturn();

 private:
  bool Greet();
  void Key(unsigned int keysym);
  bool Send(const unsigned char* bytes, std::size_t count);
  bool Receive(unsigned char* bytes, std::size_t count);

  int sock_ = -1;
};

}  // namespace zembrin::testing
