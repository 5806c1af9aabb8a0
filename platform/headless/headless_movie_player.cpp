#include "platform/headless/headless_movie_player.h"

namespace platform {

namespace {

constexpr const char* kPlayerClass = "HeadlessMoviePlayer";

intptr_t PlayerWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return windowing().DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

class HeadlessMoviePlayers::Player : public MoviePlayer {
 public:
  Player(HeadlessMoviePlayers& owner, int version, WindowHandle window)
      : owner_(owner), version_(version), window_(window) {}
  ~Player() override {
    owner_.calls_.push_back("Release");
    if (owner_.current_ == this) owner_.current_ = nullptr;
    owner_.playing_ = false;
    if (window_ != 0) windowing().DestroyWindow(window_);
  }

  WindowHandle Window() override { return window_; }
  int MajorVersion() override { return version_; }
  bool SetMovie(const std::string& path) override {
    owner_.calls_.push_back("SetMovie " + path);
    return !owner_.failMovies_;
  }
  bool SetLoop(bool loop) override {
    owner_.calls_.push_back(std::string("SetLoop ") + (loop ? "true" : "false"));
    return true;
  }
  bool Stop() override {
    owner_.calls_.push_back("Stop");
    owner_.playing_ = false;
    return true;
  }
  bool Play() override {
    owner_.calls_.push_back("Play");
    owner_.playing_ = true;
    return true;
  }
  bool IsPlaying() override { return owner_.playing_; }
  bool GetVariable(const std::string& name, std::string* value) override {
    owner_.calls_.push_back("GetVariable " + name);
    auto it = owner_.answers_.find(name);
    if (it == owner_.answers_.end()) return false;
    if (value) *value = it->second;
    return true;
  }
  bool SetVariable(const std::string& name, const std::string& value) override {
    owner_.calls_.push_back("SetVariable " + name + "=" + value);
    return true;
  }
  void SetMessageFilter(MessageFilter filter) override { filter_ = std::move(filter); }

  bool Deliver(uint32_t message) {
    if (filter_ && filter_(message)) return false;
    owner_.received_.push_back(message);
    return true;
  }

 private:
  HeadlessMoviePlayers& owner_;
  int version_;
  WindowHandle window_;
  MessageFilter filter_;
};

HeadlessMoviePlayers::HeadlessMoviePlayers() = default;

HeadlessMoviePlayers::~HeadlessMoviePlayers() = default;

std::unique_ptr<MoviePlayer> HeadlessMoviePlayers::Create(const std::string& playerId, WindowHandle parent,
                                                          const Rect& area) {
  calls_.push_back("Create " + playerId);
  if (!available_) return nullptr;
  auto kind = installed_.find(playerId);
  if (kind == installed_.end()) return nullptr;
  WindowClass playerClass;
  playerClass.name = kPlayerClass;
  playerClass.proc = PlayerWindowProc;
  windowing().RegisterWindowClass(playerClass);  // false once it exists, which is fine
  WindowDesc desc;
  desc.className = kPlayerClass;
  desc.title = playerId;
  desc.x = area.left;
  desc.y = area.top;
  desc.width = area.Width();
  desc.height = area.Height();
  desc.style = style::Child | style::Visible;
  desc.parent = parent;
  const WindowHandle window = windowing().CreateWindow(desc);
  if (window == 0) return nullptr;
  received_.clear();
  auto player = std::make_unique<Player>(*this, kind->second, window);
  current_ = player.get();
  return player;
}

MoviePlayer* HeadlessMoviePlayers::Current() const { return current_; }

bool HeadlessMoviePlayers::Deliver(uint32_t message) { return current_ != nullptr && current_->Deliver(message); }

}  // namespace platform
