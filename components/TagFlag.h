// A control's tag used as a two-valued switch: the account board and the handlers leave each
// other word through these.
#pragma once

#include "text/Gbk.h"

namespace zembrin {

inline const Text& TagOn() {
  return Gbk(u8"开");
}
inline const Text& TagOff() {
  return Gbk(u8"关");
}

}  // namespace zembrin
