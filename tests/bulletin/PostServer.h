// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the bulletin blog and the forum, serving fixed bodies on a free local port and
// remembering what was asked of it, so that a test controls the post byte for byte.
#pragma once

#include <httplib.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/LoopbackServer.h"
#include "text/Text.h"
#include "web/SiteSettings.h"

namespace zembrin::testing {

class PostServer {
 public:
  PostServer() = default;

  Text HostPort() const { return server_.HostPort(); }

  // Settings whose blog and forum are this server; the other sites are left alone.
  SiteSettings Sites() const {
    SiteSettings sites;
    sites.blog = HostPort();
    sites.forum = HostPort();
    return sites;
  }

  // Nothing set: the server answers 404 with an empty body.
  void SetAccountPost(Bytes body) { Set(accountPost_, std::move(body)); }
  void SetUpdatePost(Bytes body) { Set(updatePost_, std::move(body)); }
  void SetForumPage(Bytes body) { Set(forumPage_, std::move(body)); }

  // Path and query of every request, in the order they came.
  std::vector<std::string> Targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
  }

  // What a request for `url` (as the program builds it) looks like to the server.
  static std::string TargetOf(std::string_view url) {
    const std::size_t scheme = url.find("://");
    const std::size_t path = url.find('/', scheme == std::string_view::npos ? 0 : scheme + 3);
    return path == std::string_view::npos ? std::string("/") : std::string(url.substr(path));
  }

 private:
  void Set(std::optional<Bytes>& slot, Bytes body) {
    std::lock_guard lock(mutex_);
    slot = std::move(body);
  }

  void Answer(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    targets_.push_back(request.target);
    const std::optional<Bytes>* body = BodyFor(request);
    if (body == nullptr || !body->has_value()) {
      response.status = 404;
      return;
    }
    response.set_content(**body, "text/html; charset=GBK");
  }

  const std::optional<Bytes>* BodyFor(const httplib::Request& request) const {
    const SiteSettings defaults;
    if (request.path == "/cgi-bin/blognew/blog_output_data") {
      const std::string blogId = request.get_param_value("blogid");
      if (blogId == defaults.accountBlogId) return &accountPost_;
      if (blogId == defaults.updateBlogId) return &updatePost_;
      return nullptr;
    }
    if (request.path == defaults.forumBoard + "/msgview-1001700-6.html") return &forumPage_;
    return nullptr;
  }

  mutable std::mutex mutex_;
  std::optional<Bytes> accountPost_;
  std::optional<Bytes> updatePost_;
  std::optional<Bytes> forumPage_;
  std::vector<std::string> targets_;
  LoopbackServer server_{[this](httplib::Server& server) {
    server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      Answer(request, response);
    });
  }};
};

}  // namespace zembrin::testing
