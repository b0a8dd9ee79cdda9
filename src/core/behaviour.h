#pragma once
// The skeleton every unit behaviour shares: start-up with the staggered repeating
// target search, the four steps of each frame, animation by state name with its
// time scales, draw order, and the two target tests with their searches. A unit
// behaviour derives from AI_单位行为, picks a settings table and overrides only
// the steps that are its own. Its reflect calls AI_单位行为::reflect(b) first, so the
// engine finds 行动_目标集判断 and 响应_事件响应 by name (they dispatch to the overrides).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/unit_record.h"
#include "platform/anim_player.h"
#include "platform/object.h"
#include "platform/resource_refs.h"
#include "platform/sorting_lookup.h"

namespace lb {

class Armature;
class Data_单位主属性;
class Mannger_游戏管理器;

// Which target test and search a behaviour uses.
enum class 目标判断形式 {
  无,    // passive units: no repeating search is scheduled
  射手,  // first passing unit; searches only while the attack is ready
  僵尸,  // nearest unit, with the candidate's thickness as slack
};

// How a state's animation speed is made from the record's modifiers.
enum class 时间缩放规则 {
  站立,  // 全局 × 移动 × speed × r
  行走,  // 全局 × 移动 × speed / 尺寸 × r
  攻击,  // 全局 × 攻击 × speed × r
  死亡,  // 全局 × speed × r
};

struct 状态时间缩放 {
  std::string 状态;
  时间缩放规则 规则;
};

// Body classes as bits (1 << 单位_碰撞类型).
constexpr uint32_t 碰撞类型位(单位_碰撞类型 t) { return 1u << static_cast<int32_t>(t); }
// What the common target tests may hit: 地面, 低矮 and 低空.
constexpr uint32_t 常规可攻击碰撞类型 =
    碰撞类型位(单位_碰撞类型::地面) | 碰撞类型位(单位_碰撞类型::低矮) | 碰撞类型位(单位_碰撞类型::低空);

class AI_单位行为;

// Whether two state names are the same. State names are a few bytes, asked for several
// times a unit a frame: compared here in the caller, in words that may overlap, without
// the library's call.
[[gnu::always_inline]] inline bool 同名(const std::string& a, const std::string& b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  if (n >= 8) {
    uint64_t x, y;
    for (size_t i = 0; i + 8 < n; i += 8) {
      std::memcpy(&x, p + i, 8);
      std::memcpy(&y, q + i, 8);
      if (x != y) return false;
    }
    std::memcpy(&x, p + n - 8, 8);
    std::memcpy(&y, q + n - 8, 8);
    return x == y;
  }
  if (n >= 4) {
    uint32_t x, y, u, v;
    std::memcpy(&x, p, 4);
    std::memcpy(&y, q, 4);
    std::memcpy(&u, p + n - 4, 4);
    std::memcpy(&v, q + n - 4, 4);
    return x == y && u == v;
  }
  for (size_t i = 0; i < n; ++i)
    if (p[i] != q[i]) return false;
  return true;
}

// Whether the name is one of the list's.
inline bool 含名(const std::vector<std::string>& 表, const std::string& 名) {
  for (const std::string& e : 表)
    if (同名(e, 名)) return true;
  return false;
}

// ---- the one target test, built from parts ----
// Every unit's target tests (the shooters', the zombies', each plant's own) are tables of
// these parts, judged by AI_单位行为::判断_按判定.

// How far a candidate is, from this unit's object to the candidate's.
enum class 距离度量 {
  X间隙,     // |own x − x| − the candidate's 判断_厚度
  平面间隙,  // plane distance − the candidate's 判断_厚度
  平面距离,
  X距离,  // |own x − x|
};
// Where along this unit's facing the candidate must stand (mirrored when it faces left).
enum class 前方判定 {
  严格,      // x ≥ own x
  超前,      // x > own x
  宽松,      // x ≥ own x − the candidate's 判断_厚度 (its body as slack)
  身后,      // x < own x − 判断_厚度: behind it, body and all
  身后含界,  // x ≤ own x − 判断_厚度
  无,
};
// A condition of a table beyond its parts: true lets the candidate pass.
using 目标条件 = bool (*)(const AI_单位行为& 自身, const Data_单位主属性& 单位);

struct 目标判定 {
  bool 友方 = false;     // ally tests: the own camp, never the unit itself
  bool 任意阵营 = false;  // either camp, never the unit itself (blasts that spare no side)
  bool 含自身 = false;    // with 友方 or 任意阵营: the unit itself may pass too
  bool 高于临界 = false;  // alive means HP above the unit's 生命值_临界值, else above 0
  bool 须存活 = false;    // with 高于临界: above 0 as well
  bool 不问生命 = false;  // no HP condition at all
  bool 需可检测 = true;   // units hidden from units (特性_无法被单位检测) fail
  bool Z射线例外 = false;  // a hidden unit still passes while its 状态_Z射线 timer runs
  uint32_t 碰撞类型 = 常规可攻击碰撞类型;
  前方判定 前方 = 前方判定::严格;
  距离度量 距离 = 距离度量::平面距离;
  bool 限距离 = true;                // false: no reach condition
  double 范围倍数 = 1;               // reach = 攻击_范围 × 倍数 × 属性修正_尺寸
  bool 范围随尺寸 = true;            // false: the size leaves the reach alone
  std::optional<float> 固定范围{};   // a fixed reach, not scaled by size, in place of the above
  std::optional<float> 尺寸范围{};   // a fixed reach × 属性修正_尺寸, in place of the above
  // The reach in float, as the shooters and the zombies measure it; else in double.
  bool 单精度 = false;
  int 行差 = 1;                      // |row difference| < 行差 (1: the same row)
  目标条件 附加 = nullptr;
  std::optional<距离度量> 近者{};    // the nearer rule, by this gap
};
// A row difference no field reaches: the rows come from the lists gathered.
constexpr int 任意行 = 1 << 20;

// The variants of the zombie target test, as settings of the one test. The default is
// the standard form: thickness as slack ahead, planar reach, the strictly-nearer rule.
struct 僵尸目标选项 {
  enum class 前方规则 {
    含厚度,  // ahead, the candidate's thickness counting as slack
    无余量,  // ahead, no slack
    不限,    // no direction test
  };
  前方规则 前方 = 前方规则::含厚度;
  // Another unit replaces a held target only when strictly nearer; without it the
  // search ends on the last passing unit of the row list.
  bool 最近规则 = true;
  bool 水平距离 = false;  // reach measured along x only
  float 范围倍率 = 1;     // reach = 攻击_范围 × this × 属性修正_尺寸
  float 自有范围 = 0;     // above 0: reach = this × 属性修正_尺寸 instead (a halt short of the attack's reach)
  // Body classes that may pass; 0 takes the class's 可攻击碰撞类型.
  uint32_t 碰撞类型 = 0;
  // An undetectable unit still passes while its 状态_Z射线 timer runs.
  bool Z射线例外 = false;
};

// The per-class constants of the skeleton.
struct 单位行为设置 {
  目标判断形式 形式 = 目标判断形式::射手;
  // Facing follows the marching direction in the animation step (zombies, obstacles);
  // shooters copy it in their state machine instead.
  bool 朝向跟随前进方向 = false;
  // States whose time scale the animation step sets; other states keep the last one.
  std::vector<状态时间缩放> 时间缩放;
  uint32_t 可攻击碰撞类型 = 常规可攻击碰撞类型;
  int 层偏移 = 0;  // added to the sorting order: ground covers, shots and effects
  僵尸目标选项 僵尸目标{};  // the zombie form's test
  // Whether the start-up listens to the armature's frame events (passive units do not).
  bool 监听帧事件 = true;
  // Whether the first search runs at once instead of after the stagger's delay; the
  // stagger still advances for the next unit.
  bool 首次检测立即 = false;
  // Whether a unit that searches nothing still advances the stagger at its start, as a
  // searching unit does.
  bool 无检测仍错时 = false;

  static const 单位行为设置& 射手();  // stand and attack scaled
  static const 单位行为设置& 僵尸();  // stand, walk, attack and death scaled; faces its march
  static const 单位行为设置& 被动();  // no search, no time scales

  // The zombie form's test of this table, made at its first use (a copy of the table makes
  // its own).
  const 目标判定& 僵尸判定() const;
  struct 判定缓存 {
    mutable std::optional<目标判定> 值;
    判定缓存() = default;
    判定缓存(const 判定缓存&) {}
    判定缓存& operator=(const 判定缓存&) {
      值.reset();
      return *this;
    }
  } 僵尸判定缓存{};
  // The shooter form's test of this table, made at its first use as the zombie form's is.
  const 目标判定& 射手判定() const;
  判定缓存 射手判定缓存{};
};

// The zombie form's test with these options, for units of these body classes.
目标判定 僵尸目标判定(const 僵尸目标选项& 选项, uint32_t 可攻击碰撞类型);
// Inline: every zombie-form search asks for it per candidate.
inline const 目标判定& 单位行为设置::僵尸判定() const {
  if (!僵尸判定缓存.值) 僵尸判定缓存.值 = 僵尸目标判定(僵尸目标, 可攻击碰撞类型);
  return *僵尸判定缓存.值;
}

// One slot switch: display index (−1 hides) and the display controller that keeps any
// other animation from switching the slot again.
struct 槽位显示 {
  std::string 槽;
  int 显示 = -1;
  std::optional<std::string> 控制器{};
};

// A clip a behaviour's armature must carry: its name, the events the behaviour
// waits for in it, and whether it must loop or play once.
struct 动画要求 {
  enum 播放 { 任意, 循环, 单次 };
  std::string 动画;
  std::vector<std::string> 事件;
  播放 次数 = 任意;
};

// Clips a behaviour needs of its armature, for the content check that runs on every
// template as content loads.
class 骨架需求 {
 public:
  virtual ~骨架需求() = default;
  virtual std::vector<动画要求> 动画需求() const = 0;
};

// Whether a hit's ammunition sounds on armour and shields: a melee, straight or lobbed hit.
bool 弹药可闻(伤害_弹药类型 弹药类型);

// Looks by HP band: 0 above 阈值1 of the span from the critical value to the maximum,
// 1 above 阈值2, else 2.
int 血段(const Data_单位主属性& d, float 阈值1 = 0.66f, float 阈值2 = 0.33f);

class AI_单位行为 : public Component {
  LB_COMPONENT(AI_单位行为)
 public:
  Ref<Data_单位主属性> Data_主属性;
  std::string 状态机_当前动画;  // the state whose animation was last started; empty forces a restart

  static void reflect(TypeBuilder& b);

  // The class's constants; subclasses return their own static table.
  virtual const 单位行为设置& 设置() const { return 单位行为设置::射手(); }

  // ---- start-up and frame ----
  void on_start() override;
  void on_frame() override;
  // The four steps in their order; also run once by the start-up.
  void 行动_帧步骤();
  // The state the start-up enters ("stand"; sleeping mushrooms choose "sj").
  virtual std::string 初始状态() { return "stand"; }
  // A unit's own creation step, after its state and listener are set and before its
  // first frame step (looks that follow a restored record, summons).
  virtual void 创建附加() {}

  // ---- the four steps ----
  // Plant form: at 0 HP or below the object is destroyed at once.
  virtual void 行动_生命值检测();
  // Drops a target that no longer passes; units add their own states after it.
  virtual void 行动_状态机();

  virtual void 行动_动画更新();
  virtual void 行动_层更新();

  // ---- targets ----
  // The repeating search (engine time, every 检测_时间间隔).
  virtual void 行动_目标集判断();
  // The class's target test: the table 目标表() gives, or else the class's own test.
  bool 判断_目标判断(Data_单位主属性* data) {
    const 目标判定* t = 目标表();
    return t ? 判断_按判定(data, *t) : 判断_自有目标(data);
  }
  // The table that is the whole of the class's target test (the form's: the shooter's or
  // the zombie's), or null for a class with a test of its own in 判断_自有目标. A search
  // prepares the table once (目标判定器) instead of a virtual call per candidate; a class
  // that overrides 判断_自有目标 returns null here.
  virtual const 目标判定* 目标表() const;
  virtual bool 判断_自有目标(Data_单位主属性* data) {
    (void)data;
    return false;
  }
  // The two forms of the test, for units that change or extend it.
  // 朝前 false drops the facing test (targets on either side).
  bool 判断_射手目标(Data_单位主属性* data, bool 朝前 = true);
  bool 判断_僵尸目标(Data_单位主属性* data);
  // The zombie form with other settings than the class's own (a second test of the class).
  bool 判断_僵尸目标(Data_单位主属性* data, const 僵尸目标选项& 选项);
  // Live, of the other camp, detectable and of a body class in the table.
  bool 判断_共同条件(const Data_单位主属性* data) const;
  // The same with the body classes given as bits, and the Z-ray exception to detection.
  bool 判断_共同条件(const Data_单位主属性* data, uint32_t 碰撞类型, bool Z射线例外 = false) const;
  // The test of a table, by this unit. The nearer rule reads the current target.
  bool 判断_按判定(const Data_单位主属性* data, const 目标判定& t) const;
  // How far a unit is by a measure.
  float 度量(const Data_单位主属性* data, 距离度量 m) const;
  // Whether a unit stands where the rule asks along this unit's facing.
  bool 判断_前方(const Data_单位主属性* data, 前方判定 f) const;
  // The nearer rule: true with no target held or for the held one; else only for a unit
  // strictly nearer than the held one by the measure.
  bool 判断_更近(const Data_单位主属性* data, 距离度量 m) const;
  // Whether 判断_目标判断 passes only live units of the other camp, as both forms do.
  // The row search then steps over the rest without asking the test, so a row crowded
  // with the unit's own side stays cheap. A test that may take its own camp or the dead
  // overrides this with false (the contract is checked on every shipped template).
  virtual bool 目标限敌方存活() const { return true; }
  // Walks its own row's list with 判断_目标判断: each passing unit becomes the target;
  // with 首个即停 the walk ends at the first.
  void 行内搜索(bool 首个即停);
  // The same over row 行, with 行动_搜索逐个 before each test when 逐个.
  void 行内搜索(int 行, bool 首个即停, bool 逐个);
  // Each candidate of a search with 逐个, before its test (a plant that crushes what it
  // walks over). It leaves the searcher as it stands: a table's test is prepared once a search.
  virtual void 行动_搜索逐个(Data_单位主属性*) {}
  // The same with another test (a member's second test). Nothing while 判断_行 is 0.
  // 限敌方存活 says the test passes only live units of the other camp (see above).
  void 搜索目标(const std::function<bool(Data_单位主属性*)>& 判断, bool 取首个, bool 限敌方存活 = false);
  // The same over the list of another row (rows outside 1 to 6 have none).
  void 搜索目标(int 行, const std::function<bool(Data_单位主属性*)>& 判断, bool 取首个, bool 限敌方存活 = false);
  // First step of every state machine: clear a target that fails the test.
  void 状态机_目标检查();

  // ---- state changes ----
  // With a target: "attack" (the shooter form also needs a full attack interval and
  // restarts the animation).
  virtual void 状态改变_攻击();
  // Without a target: "walk".
  virtual void 状态改变_移动();
  // Sets the state; with 重播 the animation starts again even when it is the same.
  void 切换状态(const std::string& 状态, bool 重播 = false);

  // ---- armature events ----
  // Every event of the armature; frame events go on to 响应_事件响应.
  virtual void 响应_动画事件(const AnimEvent& e);
  // Frame events by name: "DEATH" destroys the unit.
  virtual void 响应_事件响应(const AnimEvent& e);
  // The same by name, for bindings and scripted calls.
  void 响应_事件响应_按名(const std::string& 事件);

  // ---- animation speed ----
  // The time scale of a state, or none when the state has no rule. Never NaN, never
  // infinite, never negative.
  virtual std::optional<float> 状态时间缩放值(const std::string& 状态);
  // A rule applied with the random factor r.
  float 规则时间缩放(时间缩放规则 规则, float r) const;

  // ---- helpers for the units ----
  Data_单位主属性* 记录() const { return Data_主属性.get(); }
  Armature* 骨架() const;
  float 游戏速度() const;
  float 游戏帧时间() const;  // frame time × game speed
  // Distance in x-y between the two units' objects.
  float 距离(const Data_单位主属性* data) const;
  // One clip of the list at random; an empty list plays nothing.
  void 播放音效(const ClipList& 声音集);
  // Switches the armature's slots in order. A list written at the call is switched from where
  // it stands (no list made each time).
  void 切换槽位(std::span<const 槽位显示> 槽位);
  void 切换槽位(std::initializer_list<槽位显示> 槽位) { 切换槽位(std::span<const 槽位显示>(槽位.begin(), 槽位.size())); }
  // The sorting group the layer step writes: the one on the armature's object, else the
  // first under the unit.
  SortingGroup* 层组(Armature* arm);

 private:
  bool 已订阅_ = false;
  SortingGroupLookup 层组_;
};

// The measures and the facing rule from two positions already read: the target test reads
// both positions once per candidate instead of once per part. Inlined: the test calls
// them once per candidate, and its setting picks one case.
[[gnu::always_inline]] inline float 度量于(Vec3 a, Vec3 b, float 厚度, 距离度量 m) {
  switch (m) {
    case 距离度量::X间隙: return std::fabs(a.x - b.x) - 厚度;
    case 距离度量::平面间隙: return distance2d(a, b) - 厚度;
    case 距离度量::平面距离: return distance2d(a, b);
    case 距离度量::X距离: return std::fabs(a.x - b.x);
  }
  return 0;
}

[[gnu::always_inline]] inline bool 前方于(bool 右, float sx, float dx, float t, 前方判定 f) {
  switch (f) {
    case 前方判定::严格: return 右 ? dx >= sx : dx <= sx;
    case 前方判定::超前: return 右 ? dx > sx : dx < sx;
    case 前方判定::宽松: return 右 ? dx >= sx - t : dx <= sx + t;
    case 前方判定::身后: return 右 ? dx < sx - t : dx > sx + t;
    case 前方判定::身后含界: return 右 ? dx <= sx - t : dx >= sx + t;
    case 前方判定::无: return true;
  }
  return true;
}

// A table's test (AI_单位行为::判断_按判定) made ready for one searcher: what the searcher
// and the table give (its record, position, facing and reach) is read once, so a search or
// a gather judges each candidate with the candidate's reads alone. Every part keeps the
// test's arithmetic; they are pure, so their order changes no answer, and the reach goes
// first (most candidates of a search fail it) with the table's condition and the nearer
// rule last, as before. It holds while the searcher stands as it was made: over one search
// or gather, whose walk changes only the held target (read afresh for each candidate).
class 目标判定器 {
 public:
  目标判定器(const AI_单位行为& 自身, const 目标判定& t) : 自身_(自身), t_(t), S_(自身.记录()) {
    if (!S_) return;
    sp_ = 自身.transform().position();
    右_ = S_->判断_当前方向 > 0;
    if (!t.限距离) return;
    const float 尺寸 = t.范围随尺寸 ? S_->属性修正_尺寸 : 1.0f;
    if (t.单精度) {
      范围_ = t.固定范围   ? *t.固定范围
              : t.尺寸范围 ? *t.尺寸范围 * S_->属性修正_尺寸
                           : S_->攻击_范围 * static_cast<float>(t.范围倍数) * 尺寸;
    } else {
      双范围_ = t.固定范围   ? static_cast<double>(*t.固定范围)
                : t.尺寸范围 ? static_cast<double>(*t.尺寸范围) * static_cast<double>(S_->属性修正_尺寸)
                             : static_cast<double>(S_->攻击_范围) * t.范围倍数 * static_cast<double>(尺寸);
    }
  }

  // Inlined: a walk calls it for every candidate.
  [[gnu::always_inline]] bool operator()(const Data_单位主属性* D) const {
    const 目标判定& t = t_;
    const Data_单位主属性* S = S_;
    if (!S || !D) return false;
    const Vec3 dp = D->transform().position();
    // The reach is measured once; the nearer rule reuses it when it goes by the same measure.
    float 所距 = 0;
    if (t.限距离) {
      所距 = 度量于(sp_, dp, D->判断_厚度, t.距离);
      if (t.单精度 ? 所距 > 范围_ : !(static_cast<double>(所距) <= 双范围_)) return false;
    }
    if (!t.不问生命) {
      if (t.高于临界 ? !(D->生命值_当前值 > D->生命值_临界值) : !(D->生命值_当前值 > 0)) return false;
      if (t.高于临界 && t.须存活 && !(D->生命值_当前值 > 0)) return false;
    }
    if (t.任意阵营) {
      if (D == S && !t.含自身) return false;
    } else if (t.友方) {
      if ((D == S && !t.含自身) || D->判断_阵营 != S->判断_阵营) return false;
    } else if (D->判断_阵营 == S->判断_阵营) {
      return false;
    }
    if (t.需可检测 && D->特性_无法被单位检测 && !(t.Z射线例外 && D->状态_Z射线 > 0)) return false;
    const int32_t cls = static_cast<int32_t>(D->判断_碰撞类型);
    if (cls < 0 || cls >= 32 || !(t.碰撞类型 & (1u << cls))) return false;
    if (!前方于(右_, sp_.x, dp.x, D->判断_厚度, t.前方)) return false;
    if (std::abs(D->判断_行 - S->判断_行) >= t.行差) return false;
    if (t.附加 && !t.附加(自身_, *D)) return false;
    if (t.近者) {
      const Data_单位主属性* T = S->判断_当前目标.get();
      if (T && T != D) {
        const float dD = t.限距离 && *t.近者 == t.距离 ? 所距 : 度量于(sp_, dp, D->判断_厚度, *t.近者);
        if (!(dD < 度量于(sp_, T->transform().position(), T->判断_厚度, *t.近者))) return false;
      }
    }
    return true;
  }

 private:
  const AI_单位行为& 自身_;
  const 目标判定& t_;
  const Data_单位主属性* S_;
  Vec3 sp_{};
  bool 右_ = false;
  float 范围_ = 0;
  double 双范围_ = 0;
};

}  // namespace lb
