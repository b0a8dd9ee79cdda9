#pragma once
// The hit rules every projectile shares: which touched units count, when a hit comes
// from behind, chill and thaw, blocking units, armour-first hits, the row-list area
// search and the status visuals. Each projectile names the rules it uses.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/borrowed_units.h"
#include "core/hit_forms.h"
#include "core/output.h"
#include "platform/object.h"
#include "platform/resource_refs.h"

namespace lb {

class Data_单位主属性;
class Data_子弹主属性;
class World;

constexpr uint32_t 碰撞位(单位_碰撞类型 t) { return 1u << static_cast<int32_t>(t); }

// Body classes a projectile can touch.
inline constexpr uint32_t 碰撞集_直线 = 碰撞位(单位_碰撞类型::地面) | 碰撞位(单位_碰撞类型::低空);
inline constexpr uint32_t 碰撞集_直线低矮 = 碰撞集_直线 | 碰撞位(单位_碰撞类型::低矮);
inline constexpr uint32_t 碰撞集_地面 =
    碰撞位(单位_碰撞类型::地面) | 碰撞位(单位_碰撞类型::低矮) | 碰撞位(单位_碰撞类型::伏地);
inline constexpr uint32_t 碰撞集_地上 = 碰撞集_地面 | 碰撞位(单位_碰撞类型::低空) | 碰撞位(单位_碰撞类型::飞行);

// Whether the body class is in the set (out-of-range classes never are).
bool 子弹_碰撞类型符合(单位_碰撞类型 t, uint32_t 碰撞集);

// A touched unit is a target: alive (a dying unit above 0 HP still counts), of another
// camp than the shot, detectable by shots and of a body class in the set.
bool 子弹_目标判断(const Data_子弹主属性& 子弹, const Data_单位主属性* 单位, uint32_t 碰撞集);

// Only front-only armour has a back: the shot at or past the unit's x on the side it
// faces away from.
bool 子弹_背后命中(float 子弹x, const Data_单位主属性& 单位);

// Armour that is up: points left and a name.
bool 子弹_防具完好(const Data_单位主属性& 单位);

// The chill exemptions: immune to chill or to every debuff, or chill-immune armour up
// and met from the front. Also guards statuses that follow the chill's rules.
bool 子弹_冰冻豁免(const Data_单位主属性& 单位, float 子弹x);

// Chills the unit for `时间` seconds unless exempt (子弹_有声冰冻). Returns whether the
// status was sent.
bool 子弹_冰冻(Data_单位主属性& 单位, float 子弹x, const ClipList& 音效_冰冻, float 时间 = 5);

// The chill heard: a unit not chilled yet first gets one of the sounds, then the chill
// for `时间` seconds.
void 子弹_有声冰冻(Data_单位主属性& 单位, const ClipList& 音效_冰冻, float 时间);

// A chilled unit loses its chill and its freeze; a unit only frozen keeps the freeze.
void 子弹_解冻(Data_单位主属性& 单位);

// Blocking units stop (or bounce) the shots that care: blocking armour up, or the trait.
bool 子弹_阻挡(const Data_单位主属性& 单位);

// Whether the armour flags say the armour covers only part of the body, so a hit goes
// to the armour first and then past it. `含局部` also counts local-only armour.
bool 子弹_防具优先(const Data_单位主属性& 单位, bool 含局部);

// The armour-first hit (输出_防具优先伤害) for partial armour, by 子弹_防具优先.
void 子弹_防具优先伤害(Object* 攻击者, Data_单位主属性& 单位, float 伤害值, const 伤害三元组& 三元组, bool 含局部,
                     bool 穿透 = true);

// A shot at height h reaches the unit: from its feet to its head (判断_身高 × size) and
// 余量 above it.
bool 子弹_在高度窗口(float h, const Data_单位主属性& 单位, float 余量);

// The area search: a fresh list from the game manager's row lists, the shot's row
// first, then (三行) the rows below and above; each entry must pass `判断` and lie
// within R of the shot's x (横向距离), in the shot's row or (三行) a neighbouring one.
// Destroyed entries are skipped, and a unit listed twice is taken once.
借用单位表 子弹_范围搜索(int 行, float 子弹x, float R, bool 三行,
                                            const std::function<bool(Data_单位主属性*)>& 判断);

// The height a shot gives the visual of a status it sends: the unit's height times its
// size, plus half a unit.
float 子弹_状态特效高度(const Data_单位主属性& 单位);

// A status with a visual: the visual is created only while the unit's timer for the
// status is 0 or less, so a unit shows one per running status; then the status is sent.
// An empty template sends the status alone. Returns the visual, when one was made.
Object* 子弹_状态特效(World& w, const TemplateRef& 物体_BUFF, Data_单位主属性& 单位, std::string_view 状态,
                     float 时间);

}  // namespace lb
