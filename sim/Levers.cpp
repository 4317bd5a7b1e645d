// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/Levers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "sim/Router.h"
#include "sim/Universe.h"

namespace zembrin::sim {
namespace {

std::string Param(const SimRequest& request, const std::string& key) {
  const auto it = request.params.find(key);
  return it == request.params.end() ? std::string() : it->second;
}

// Also refuses infinities and NaN, so every lever value that passes is a finite number.
std::optional<double> Number(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

SimAnswer Plain(int status, std::string body) {
  if (body.empty() || body.back() != '\n') body += '\n';
  return {status, "text/plain; charset=us-ascii", std::move(body)};
}

// Prints the value as given, unlike Fixed, so a negative zero keeps its sign.
std::string Figure(double value, int places) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return text;
}

std::string LeverLine(const std::string& code, const Lever& lever) {
  std::string line = code;
  if (lever.price) line.append(" price ").append(Figure(*lever.price, 2));
  if (lever.mainNet) line.append(" main ").append(Figure(*lever.mainNet, 1));
  return line;
}

}  // namespace

// Merges into the kept lever: only the fields given overwrite it, so a later price keeps an
// earlier main and the reverse.
void LeverTable::Set(const std::string& code, const Lever& lever) {
  const std::lock_guard lock(mutex_);
  Lever& kept = levers_[code];
  if (lever.price) kept.price = lever.price;
  if (lever.mainNet) kept.mainNet = lever.mainNet;
}

// A code with no lever is left alone.
void LeverTable::Clear(std::string_view code) {
  const std::lock_guard lock(mutex_);
  if (const auto found = levers_.find(code); found != levers_.end()) levers_.erase(found);
}

void LeverTable::ClearAll() {
  const std::lock_guard lock(mutex_);
  levers_.clear();
}

Levers LeverTable::Snapshot() const {
  const std::lock_guard lock(mutex_);
  return levers_;
}

// Copies the map under the lock, then formats without holding it.
std::string LeverTable::Describe() const {
  const Levers levers = Snapshot();
  std::string text;
  for (const auto& [code, lever] : levers) text.append(LeverLine(code, lever)).append("\n");
  return text.empty() ? "no levers\n" : text;
}

// Checks in order: a known stock first, then at least one field, then the ranges. A price of 0 is
// refused, and main may be negative within the bound.
std::optional<std::string> LeverRefusal(std::string_view code, const Lever& lever) {
  if (FindStock(code) == nullptr) return "unknown code: " + std::string(code);
  if (!lever.price && !lever.mainNet) return std::string("give price=YUAN or main=YUAN");
  if (lever.price && (*lever.price <= 0 || *lever.price > kMaxLeverPrice)) {
    return "price must be above 0 and at most " + Figure(kMaxLeverPrice, 0);
  }
  if (lever.mainNet && std::fabs(*lever.mainNet) > kMaxLeverMainNet) {
    return "main must be within +-" + Figure(kMaxLeverMainNet, 0);
  }
  return std::nullopt;
}

// "clear" with no code clears every lever, and with a code only that one. No code and no clear
// lists the levers.
SimAnswer ControlLevers(const SimRequest& request, LeverTable& table) {
  const std::string code = Param(request, "code");
  if (request.params.count("clear") > 0) {
    if (code.empty()) {
      table.ClearAll();
      return Plain(200, "ok: all levers cleared");
    }
    table.Clear(code);
    return Plain(200, "ok: cleared " + code);
  }
  if (code.empty()) return Plain(200, table.Describe());
  Lever lever;
  // Only keys present are parsed. A present key that does not parse answers 400 before the table
  // changes.
  for (const auto& [key, field] :
       {std::pair{"price", &Lever::price}, std::pair{"main", &Lever::mainNet}}) {
    if (request.params.count(key) == 0) continue;
    const std::optional<double> value = Number(Param(request, key));
    if (!value) return Plain(400, std::string(key) + " must be a number");
    lever.*field = value;
  }
  if (const auto refusal = LeverRefusal(code, lever)) return Plain(400, *refusal);
  table.Set(code, lever);
  // The reply reads the lever back after Set, so it shows the merged fields and not only the ones
  // just sent.
  return Plain(200, "ok: " + LeverLine(code, table.Snapshot().at(code)));
}

}  // namespace zembrin::sim
