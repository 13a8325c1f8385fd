#pragma once
// Counts one more level of a call that may come back into itself (a callback that creates,
// activates or instantiates again) for as long as it lives, so each level can keep scratch lists
// of its own.

namespace engine::detail {

template <class Count>
class NestingLevel {
 public:
  explicit NestingLevel(Count& depth) : depth_(depth) { ++depth_; }
  ~NestingLevel() { --depth_; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

 private:
  Count& depth_;
};

}  // namespace engine::detail
