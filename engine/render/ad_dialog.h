#pragma once
// The window's dialog for the desktop publisher SDK's simulated ads: while an ad "plays" it covers
// the game (which keeps running, and gets no input) with the ad's kind, a bar that fills over the
// ad's length, and two buttons: "Watch to the end" and "Close early". Ads that arrive while one
// is shown wait their turn.
#include <deque>
#include <string>

#include "engine/platform/desktop_sdk.h"
#include "engine/render/draw_list.h"

namespace engine::render {

class AdDialog {
 public:
  struct Layout {
    PixelRect panel, bar, watch, close;
  };

  void open(DesktopAdShow show, double nowSeconds);
  bool isOpen() const { return !queue_.empty(); }
  size_t waiting() const { return queue_.size(); }
  DesktopAdShow::Kind kind() const { return queue_.front().show.kind; }

  static Layout layout(int width, int height);
  // A click in window pixels while open: on a button it finishes the ad; elsewhere it is swallowed.
  void click(float x, float y, int width, int height);
  void watchToEnd() { finish(true); }
  void closeEarly() { finish(false); }

  // Appends the dialog's commands to a frame.
  void appendTo(DrawList& list, double nowSeconds);

 private:
  void finish(bool watched);
  struct Entry {
    DesktopAdShow show;
    double openedAt;
  };
  std::deque<Entry> queue_;
  std::string title_, detail_;
};

}  // namespace engine::render
