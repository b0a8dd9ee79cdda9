/*
 * Keeps requests local to the process: each is logged while log is set, rewarded-video callbacks
 * wait in a list until tick() runs them, and quitting only raises a flag.
 */
#include "platform/host_bridge.h"

#include <cstdio>

namespace lb {

void DesktopHostBridge::show_interstitial() {
  if (log) std::fprintf(stderr, "host: interstitial advertisement\n");
}

void DesktopHostBridge::show_rewarded_video(std::function<void()> cb) {
  if (log) std::fprintf(stderr, "host: rewarded video (completed: no advertisement on the desktop)\n");
  pending_.push_back({now_, std::move(cb)});
}

void DesktopHostBridge::open_privacy_page() {
  if (log) std::fprintf(stderr, "host: privacy page\n");
}

void DesktopHostBridge::open_more_games() {
  if (log) std::fprintf(stderr, "host: more games page\n");
}

void DesktopHostBridge::quit() {
  if (log) std::fprintf(stderr, "host: quit\n");
  quit_requested = true;
}

void DesktopHostBridge::tick(double now) {
  now_ = now;
  for (size_t i = 0; i < pending_.size();) {
    if (pending_[i].due <= now) {
      // Moved out and erased before the call, since a callback may ask for another video and grow
      // pending_; that new entry is due at now, so this same loop delivers it.
      auto cb = std::move(pending_[i].cb);
      pending_.erase(pending_.begin() + static_cast<long>(i));
      if (cb) cb();
    } else {
      ++i;
    }
  }
}

}  // namespace lb
