#pragma once
// Requests to the host app: advertisements, the privacy and more-games pages, quit.
#include <functional>
#include <string>
#include <vector>

namespace lb {

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  virtual void show_interstitial() = 0;
  // `on_complete` runs when the video has been watched to the end. Callers bind it
  // weakly (through handles): it may arrive after the scene that asked is gone.
  virtual void show_rewarded_video(std::function<void()> on_complete) = 0;
  virtual void open_privacy_page() = 0;
  virtual void open_more_games() = 0;
  virtual void quit() = 0;
  // Called by the world once per frame with engine time; delivers due callbacks.
  virtual void tick(double /*now*/) {}
};

// The desktop stand-in: logs each request. No advertisement exists here, so a rewarded
// video counts as watched at once: its completion arrives at the next tick, never inside
// the request itself, so the caller finishes its own step first.
class DesktopHostBridge : public HostBridge {
 public:
  bool quit_requested = false;
  bool log = true;
  void show_interstitial() override;
  void show_rewarded_video(std::function<void()> on_complete) override;
  void open_privacy_page() override;
  void open_more_games() override;
  void quit() override;
  void tick(double now) override;

 private:
  struct Pending { double due; std::function<void()> cb; };
  std::vector<Pending> pending_;
  double now_ = 0;
};

// Records every request; tests complete videos by hand.
class RecordingHostBridge : public HostBridge {
 public:
  std::vector<std::string> requests;
  std::vector<std::function<void()>> videos;  // completion callbacks not yet delivered
  void show_interstitial() override { requests.push_back("interstitial"); }
  void show_rewarded_video(std::function<void()> cb) override {
    requests.push_back("rewarded_video");
    videos.push_back(std::move(cb));
  }
  void open_privacy_page() override { requests.push_back("privacy"); }
  void open_more_games() override { requests.push_back("more_games"); }
  void quit() override { requests.push_back("quit"); }
  // Completes the oldest outstanding video; false when none is waiting.
  bool complete_video() {
    if (videos.empty()) return false;
    auto cb = std::move(videos.front());
    videos.erase(videos.begin());
    if (cb) cb();
    return true;
  }
  int count(const std::string& what) const {
    int n = 0;
    for (auto& r : requests) n += r == what;
    return n;
  }
};

}  // namespace lb
