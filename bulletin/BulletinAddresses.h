// SPDX-License-Identifier: GPL-3.0-or-later
// The addresses of the bulletin blog's two posts and of the forum thread that stands in for the
// account post.
#pragma once

#include "text/Text.h"
#include "web/SiteSettings.h"

namespace zembrin {

// Start with one blank before the scheme, as the blog's published addresses always have;
// splitting the URL skips it.
Text AccountPostUrl(const SiteSettings& sites);
Text ForumPageUrl(const SiteSettings& sites);

Text UpdatePostUrl(const SiteSettings& sites);

}  // namespace zembrin
