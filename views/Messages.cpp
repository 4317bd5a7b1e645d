// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/Messages.h"

#include "components/Notice.h"

namespace zembrin {

// The GBK text is passed on unchanged to the form's notice.
void Messages::Show(std::string_view text) const {
  ShowNotice(form_, text);
}

}  // namespace zembrin
