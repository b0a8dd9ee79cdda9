#pragma once
// What the battle tells the music, which lives in a higher layer: a boss is out, the
// battle is won. The music player registers its answers as the program loads; without
// one registered the calls do nothing.
namespace lb {

class 音乐接口 {
 public:
  using 开关 = void (*)(bool);

  static void 设置Boss战(bool on) {
    if (boss_) boss_(on);
  }
  static void 设置胜利(bool on) {
    if (胜利_) 胜利_(on);
  }
  // Returns true, so that a registration can initialise a constant.
  static bool 注册(开关 Boss战, 开关 胜利) {
    boss_ = Boss战;
    胜利_ = 胜利;
    return true;
  }

 private:
  static inline 开关 boss_ = nullptr;
  static inline 开关 胜利_ = nullptr;
};

}  // namespace lb
