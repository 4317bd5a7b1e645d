// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StoreStatus.h"

#include "text/Gbk.h"

namespace zembrin::store {

Text StatusMessage(const StoreStatus& status) {
  switch (status.condition) {
    // The empty text is how the label knows there is nothing to show.
    case StoreCondition::kOk:
      return {};
    case StoreCondition::kOff:
      return Gbk(u8"本地存储已关闭");
    case StoreCondition::kLocked:
      return Gbk(u8"本地数据库被另一程序占用，本次不使用本地存储");
    case StoreCondition::kReplaced:
      // The moved file's name is converted from UTF-8 to GBK before it is joined to the fixed GBK
      // texts, as path is below.
      return JoinTexts(Gbk(u8"本地数据库已损坏，原文件已移至 "), Utf8ToGbk(status.movedTo),
                       Gbk(u8"，已新建数据库"));
    case StoreCondition::kNewerSchema:
      return Gbk(u8"本地数据库由较新版本的程序建立，本次不使用本地存储");
    case StoreCondition::kForeign:
      return JoinTexts(Utf8ToGbk(status.path), Gbk(u8" 不是本程序的数据库，本次不使用本地存储"));
    case StoreCondition::kNotSqlite:
      return JoinTexts(
          Gbk(u8"本地数据库位置上的文件不是SQLite数据库，已原样保留，本次不使用本地存储："),
          Utf8ToGbk(status.path));
    case StoreCondition::kDiskFull:
      return Gbk(u8"磁盘已满，本次数据未存入本地数据库，已存数据不变");
    case StoreCondition::kCorrupt:
      return Gbk(u8"本地数据库已损坏，本次不再写入");
    case StoreCondition::kReadOnly:
      return Gbk(u8"本地数据库无法写入，本次不保存");
    case StoreCondition::kQueueFull:
      return Gbk(u8"本地数据库写入积压，部分数据未保存");
    case StoreCondition::kFailed:
      // This is the only message that shows detail; for the other conditions the detail is left
      // for a tooltip or a log.
      return JoinTexts(Gbk(u8"本地数据库出错："), Utf8ToGbk(status.detail));
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer; it gets the
  // same empty text as kOk.
  return {};
}

}  // namespace zembrin::store
