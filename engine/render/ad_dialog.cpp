/*
 * Keeps simulated ads in a first-in, first-out queue and draws and hit-tests only the front one.
 * Drawing and clicking each compute the same layout from the window size they are given, so the
 * two sizes must agree for the buttons to respond where they appear. The bar only reports elapsed
 * time: an ad leaves the queue when it is finished from a button or by a direct call, whatever the
 * bar shows.
 */
#include "engine/render/ad_dialog.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine::render {

namespace {
constexpr std::string_view kWatch = "Watch to the end";
constexpr std::string_view kClose = "Close early";
}  // namespace

void AdDialog::open(DesktopAdShow show, double now) { queue_.push_back({std::move(show), now}); }

AdDialog::Layout AdDialog::layout(int width, int height) {
  // Both sides are capped: a 1000 by 800 window gives a 520 by 300 panel at (240, 250).
  float w = std::min(width * 0.86f, 520.0f), h = std::min(height * 0.42f, 300.0f);
  PixelRect panel{(width - w) / 2, (height - h) / 2, w, h};
  float pad = w * 0.06f, bh = h * 0.2f;
  PixelRect bar{panel.x + pad, panel.y + h * 0.48f, w - 2 * pad, h * 0.07f};
  // Three pads are left, between and right of two equal buttons: at width 520 the pad is 31.2 and
  // each button 213.2.
  float bw = (w - 3 * pad) / 2;
  PixelRect watch{panel.x + pad, panel.y + h - pad - bh, bw, bh};
  PixelRect close{watch.x + bw + pad, watch.y, bw, bh};
  return {panel, bar, watch, close};
}

void AdDialog::click(float x, float y, int width, int height) {
  if (!isOpen()) return;
  Layout l = layout(width, height);
  if (l.watch.contains(x, y)) finish(true);
  else if (l.close.contains(x, y)) finish(false);
}

void AdDialog::finish(bool watched) {
  // The direct calls reach this without checking that an ad is open.
  if (queue_.empty()) return;
  // The ad is moved out and popped before its callback runs, so a callback that opens another ad
  // finds the queue already updated.
  DesktopAdShow show = std::move(queue_.front().show);
  queue_.pop_front();
  if (show.finish) show.finish(watched);
}

void AdDialog::appendTo(DrawList& list, double now) {
  if (!isOpen()) return;
  const Entry& e = queue_.front();
  Layout l = layout(list.width, list.height);
  PixelRect screen{0, 0, static_cast<float>(list.width), static_cast<float>(list.height)};
  bool rewarded = e.show.kind == DesktopAdShow::Kind::Rewarded;
  double elapsed = std::max(0.0, now - e.openedAt);
  // An ad with no length counts as complete at once, which also avoids dividing by zero.
  float progress = e.show.seconds > 0 ? static_cast<float>(std::min(1.0, elapsed / e.show.seconds)) : 1.0f;
  title_ = rewarded ? "Rewarded ad (simulated)" : "Full-screen ad (simulated)";
  // Adding 0.499 before rounding to whole seconds rounds up: 4.2 left shows 5, while exactly 4
  // still shows 4.
  detail_ = progress >= 1 ? std::string(rewarded ? "Finished: watch to the end to earn the reward" : "Finished")
                          : fmt::format("{:.0f} s left{}", std::max(0.0, e.show.seconds - elapsed) + 0.499,
                                        rewarded ? "; closing early earns nothing" : "");
  auto shape = [&](PixelRect r, Shape s, Color fill, Color outline = Color::clear()) {
    DrawCmd c;
    c.kind = CmdKind::Shape;
    c.shape = s;
    c.rect = r;
    c.clip = screen;
    c.fill = fill;
    c.outline = outline;
    list.cmds.push_back(c);
  };
  auto text = [&](PixelRect r, std::string_view t, float px, Color colour) {
    DrawCmd c;
    c.kind = CmdKind::Text;
    c.rect = r;
    c.clip = screen;
    c.text = t;
    c.textPx = px;
    c.fill = colour;
    c.align = Align::MiddleCenter;
    list.cmds.push_back(c);
  };
  float px = std::max(12.0f, std::round(l.panel.h * 0.075f));
  // Order matters from here: the translucent screen cover goes over what the list already holds,
  // then the panel and its contents over that.
  shape(screen, Shape::Box, {0, 0, 0, 0.6f});
  shape(l.panel, Shape::RoundedBox, {0.97f, 0.96f, 0.92f, 1}, {0.2f, 0.2f, 0.25f, 1});
  text({l.panel.x, l.panel.y + l.panel.h * 0.06f, l.panel.w, l.panel.h * 0.2f}, title_, px * 1.2f, {0.15f, 0.15f, 0.2f, 1});
  text({l.panel.x, l.panel.y + l.panel.h * 0.28f, l.panel.w, l.panel.h * 0.16f}, detail_, px * 0.85f, {0.3f, 0.3f, 0.35f, 1});
  shape(l.bar, Shape::Box, {0.82f, 0.82f, 0.85f, 1});
  shape({l.bar.x, l.bar.y, l.bar.w * progress, l.bar.h}, Shape::Box, {0.95f, 0.65f, 0.15f, 1});
  shape(l.watch, Shape::RoundedBox, {0.2f, 0.68f, 0.33f, 1}, {0.1f, 0.35f, 0.15f, 1});
  shape(l.close, Shape::RoundedBox, {0.78f, 0.27f, 0.25f, 1}, {0.4f, 0.12f, 0.1f, 1});
  text(l.watch, kWatch, px, Color::white());
  text(l.close, kClose, px, Color::white());
}

}  // namespace engine::render
