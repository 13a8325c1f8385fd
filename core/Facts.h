#pragma once
// A fact a lower layer publishes for the layers above it ("the gold changed by 40", "a coin was
// collected"): whoever cares subscribes, usually in its `awake`, and leaves in its `onDestroy`.
// The publisher knows nobody above it and a fact nobody listens to costs one empty loop.
//
// A subscriber may subscribe or leave while the fact is being published (a panel that closes on a
// change): one that leaves is not called again, one that joins is called from the next publication.
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class Fact {
 public:
  using Token = uint64_t;

  // A token to leave with; never 0, so 0 can stand for "not subscribed".
  Token subscribe(std::function<void(Args...)> fn) {
    const Token token = ++lastToken_;
    subscribers_.push_back({token, std::move(fn)});
    return token;
  }

  // Leaving twice, or with 0, does nothing.
  void leave(Token& token) {
    if (token == 0) return;
    for (Subscriber& s : subscribers_)
      if (s.token == token) {
        s.token = 0;  // its function may be running: it goes when nothing is published
        ++left_;
      }
    token = 0;
    compact();
  }

  void publish(Args... args) {
    ++publishing_;
    const size_t count = subscribers_.size();  // those joining now wait for the next one
    for (size_t i = 0; i < count; ++i)
      if (subscribers_[i].token != 0) subscribers_[i].fn(args...);  // a deque keeps it in place
    --publishing_;
    compact();
  }

  size_t subscribers() const { return subscribers_.size() - left_; }

 private:
  struct Subscriber {
    Token token;
    std::function<void(Args...)> fn;
  };
  void compact() {
    if (publishing_ != 0 || left_ == 0) return;
    std::erase_if(subscribers_, [](const Subscriber& s) { return s.token == 0; });
    left_ = 0;
  }

  std::deque<Subscriber> subscribers_;
  Token lastToken_ = 0;
  size_t left_ = 0;
  int publishing_ = 0;
};

// The subscriptions of one subscriber, left together (in its `onDestroy`, or when it goes).
class Subscriptions {
 public:
  Subscriptions() = default;
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;
  ~Subscriptions() { leaveAll(); }

  template <class Fn, class... Args>
  void add(Fact<Args...>& fact, Fn&& fn) {
    leaves_.push_back([&fact, token = fact.subscribe(std::forward<Fn>(fn))]() mutable { fact.leave(token); });
  }
  void leaveAll() {
    for (auto& leave : leaves_) leave();
    leaves_.clear();
  }

 private:
  std::vector<std::function<void()>> leaves_;
};
