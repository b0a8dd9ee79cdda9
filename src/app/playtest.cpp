/*
 * Plays levels in a simulated world and records the input given as a script. playtest_cli picks
 * levels and seeds, and playtest_run builds a fresh world for a run and steps it frame by frame;
 * before a step the player object studies the world and may send input. Its taps and pointer moves
 * go through 发, which applies a step and appends it to the run's script, so the two agree.
 * Planting takes several frames (tap the card, tap the cell, look at the result), with pending_
 * carrying the state between calls. Waits are stored as frame numbers, so frames must rise from
 * call to call.
 */
#include "app/playtest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "battlefield/battle_ui.h"
#include "battlefield/cards.h"
#include "battlefield/grid.h"
#include "battlefield/pickups.h"
#include "battlefield/spawner.h"
#include "core/game_manager.h"
#include "core/unit_record.h"
#include "platform/content.h"
#include "platform/content_check.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb::app {

namespace {

// What a card is for, read from its unit's template: the player plans by these.
enum class 用途 { 产能, 射手, 墙, 速攻, 底座, 其他 };

// Searches the root's own components, not those of its children. The field's name does not matter:
// a string counts once it names a template that has Data_阳光.
bool 造阳光(const Content& c, const Template& t) {
  // A maker of sun names a pickup template among its behaviour's fields.
  for (const ComponentSpec& spec : t.root.components) {
    for (auto it = spec.fields.begin(); it != spec.fields.end(); ++it) {
      if (!it->is_string()) continue;
      const Template* p = c.find_template(it->get<std::string>());
      if (p && p->has_component(Data_阳光::static_type())) return true;
    }
  }
  return false;
}

// The first test that holds wins, so their order is part of the rule: a unit with damage 1000 and
// range 8 is an instant, not a shooter, and a sun-maker stays one even if it also deals damage.
用途 用途_of(const Content& c, const Template& t) {
  const Data_单位主属性* r = t.prototype<Data_单位主属性>();
  if (!r) return 用途::其他;
  if (r->底座_水承载) return 用途::底座;
  if (造阳光(c, t)) return 用途::产能;
  if (r->攻击_伤害值 >= 1000) return 用途::速攻;
  if (r->攻击_伤害值 > 0 && r->攻击_范围 >= 6) return 用途::射手;
  if (r->攻击_伤害值 <= 0 && r->生命值_上限值 >= 2000) return 用途::墙;
  return 用途::其他;
}

// One cell of the player's side. 行 counts from 1 at the highest y, 列 from 0 at the smallest x; 水
// is set when the cell takes water plants but no ground plants.
struct 格 {
  Data_地图格子* cell;
  Vec2 at;
  int 行, 列;
  bool 水;
};

// A card that could be played in the current pass. The list is local to 计划, so a pointer to an
// entry must not be kept beyond it.
struct 卡 {
  Ref<Data_卡槽> slot;
  用途 kind;
  std::string tag;
};

// Holds what the player remembers during one run. It keeps raw pointers into the world and a
// reference to the script, so both must outlive it.
class 玩家 {
 public:
  玩家(World& w, bool plant, Script& out) : w_(w), plant_(plant), out_(out) {}

  // Makes at most one move a frame, by priority: choose cards, finish a planting, gather sun,
  // plan. A planting under way blocks the last two, so no other input comes between the tap on a
  // card and the tap on its cell.
  void 行动(int frame) {
    frame_ = frame;
    for (auto& k : release_) w_.input().push_key(k, false);
    release_.clear();
    auto* ui = Mannger_UI管理器::get();
    if (!ui || ui->游戏结束) return;
    if (!ui->开始战斗) {
      选卡(*ui);
      return;
    }
    // Read once, when the battle has started; the mowers are counted at the same moment.
    if (cells_.empty()) 认识战场();
    auto* gm = Mannger_游戏管理器::get();
    if (!gm || gm->游戏属性_游戏速度 <= 0) return;
    if (pending_.slot) {
      继续种植();
      return;
    }
    if (收阳光()) return;
    // Only 计划 begins a planting, so with plant_ false pending_ stays empty and the player just
    // gathers sun.
    if (plant_ && frame_ >= next_plan_) 计划(*ui, *gm);
  }

 private:
  // ---- input, recorded as it is given ----
  void 发(ScriptStep s) {
    s.frame = frame_;
    s.index = static_cast<int>(out_.steps.size());
    // Applied before it is recorded, because the move on the next line empties s.
    apply_step(w_, s, "playtest", release_);
    out_.steps.push_back(std::move(s));
  }
  // A widget by its path when the path finds it, else by a tap on its point.
  void 点(const Object& o) {
    // Names can repeat, so the path is used only if looking it up leads back to this very object;
    // otherwise the click could land on a namesake.
    std::string path = o.name();
    for (const Object* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    ScriptStep s;
    if (w_.find(path) == &o) {
      s.kind = ScriptStep::Click;
      s.text = path;
    } else if (const Widget* wd = o.get<Widget>()) {
      s.kind = ScriptStep::Tap;
      const Vec2 p = Ui::screen_point(w_, *wd);
      // The rounded point is the one applied as well as recorded, so a replay taps the same spot:
      // 123.456 becomes 123.5 in both.
      s.pos = {std::round(p.x * 10) / 10, std::round(p.y * 10) / 10};
    } else {
      return;
    }
    发(s);
  }
  void 点世界(Vec2 at) {
    ScriptStep s;
    s.kind = ScriptStep::TapWorld;
    s.pos = at;
    发(s);
  }
  void 移到(Vec2 at) {
    ScriptStep s;
    s.kind = ScriptStep::MoveWorld;
    s.pos = {std::round(at.x * 100) / 100, std::round(at.y * 100) / 100};
    发(s);
  }

  // ---- the chooser ----
  void 选卡(Mannger_UI管理器& ui) {
    if (frame_ < 10 || frame_ < next_choose_) return;
    Object* box = ui.UI_选择卡牌框.get();
    if (!box || !w_.has_content()) return;
    // The bar is full when no slot in it lacks a unit. From then on the start button is tried
    // every ten frames until the battle begins, as it may not be ready at once.
    bool 满 = true;
    for (auto& r : ui.UI_卡牌框集)
      if (Data_卡槽* c = r.get(); c && !c->资源_单位) 满 = false;
    if (满) {
      if (Button* b = ui.开始战斗按钮.get(); b && b->interactable && b->object().active()) 点(b->object());
      next_choose_ = frame_ + 10;
      return;
    }
    // The choice is made once and kept. If no card qualified, wanted_ is still empty and the next
    // pass chooses again.
    if (wanted_.empty()) 挑选(ui, *box);
    for (Object* o : wanted_) {
      auto* c = o->get<Data_卡槽>();
      // Each pass taps the first wanted card not yet selected, so a tap that did not take is
      // repeated on a later pass.
      if (!c || c->选中) continue;
      // Out of sight on another page: a person turns to it first.
      for (Object* a = o->parent(); a && !o->active(); a = a->parent()) w_.send(a, "reveal", ObjectRef(o));
      点(*o);
      next_choose_ = frame_ + 4;
      return;
    }
    next_choose_ = frame_ + 10;
  }

  // The bar's worth of cards: one sun-maker, shooters, one wall, one instant, then more
  // shooters and the rest, cheapest first within each kind; mushrooms sleep by day.
  void 挑选(Mannger_UI管理器& ui, Object& box) {
    const Content& c = w_.content();
    const bool 白天 = Mannger_游戏管理器::get() ? Mannger_游戏管理器::get()->游戏属性_白天 : true;
    const bool 有水 = [&] {
      for (auto* g : w_.find_components<Data_地图格子>())
        if (g->格子类型_水中可放置 && !g->格子类型_地面可放置) return true;
      return false;
    }();
    std::map<用途, std::vector<std::pair<int, Object*>>> by;
    for (Object* o : box.children()) {
      auto* card = o->get<Data_卡槽>();
      const Template* t = card ? card->资源_单位.get() : nullptr;
      const Data_单位主属性* r = t ? t->prototype<Data_单位主属性>() : nullptr;
      // r is null for a child without a card, a card without a unit and a unit without a record,
      // so all three drop out here.
      if (!r || !card->绿卡 || card->紫卡 || r->判断_阵营 != 1) continue;
      if (r->种族_蘑菇 && 白天) continue;
      by[用途_of(c, *t)].push_back({card->资源_价格, o});
    }
    // Stable, so cards of equal price keep their order in the box and the same box gives the same
    // choice.
    for (auto& [k, v] : by) std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.first < b.first; });
    const size_t n = ui.UI_卡牌框集.size();
    std::vector<Object*> pick;
    // Moves up to `count` of the cheapest remaining cards of kind k into pick, stopping when the
    // kind runs out or the bar's n slots are filled.
    auto take = [&](用途 k, size_t count) {
      auto& v = by[k];
      while (count-- > 0 && !v.empty() && pick.size() < n) {
        pick.push_back(v.front().second);
        v.erase(v.begin());
      }
    };
    // The order of these calls decides who gets in when the bar is short. With four slots, no
    // water and every kind at hand, it takes a shooter, a sun-maker, an instant and a wall; the
    // two further shooters find no room.
    take(用途::射手, 1);
    take(用途::产能, 1);
    if (有水) take(用途::底座, 1);
    take(用途::速攻, 1);
    take(用途::墙, 1);
    take(用途::射手, 2);
    // Fills the slots still free, one kind after another; pads come last, so a dry level gets one
    // only when the other kinds are used up.
    for (用途 k : {用途::射手, 用途::速攻, 用途::其他, 用途::墙, 用途::产能, 用途::底座}) take(k, n);
    wanted_ = pick;
  }

  // ---- the field ----
  void 认识战场() {
    // The sets sort the coordinates and merge equal ones. Comparison is exact, so cells of one row
    // must share the very same y, and those of one column the same x.
    std::set<float> ys, xs;
    for (auto* g : w_.find_components<Data_地图格子>()) {
      if (g->阵营 != 1) continue;
      const Vec3 p = g->transform().position();
      ys.insert(p.y);
      xs.insert(p.x);
    }
    // Reversed, so the highest row is number 1: y values 2, 0 and -2 become rows 1, 2 and 3.
    std::vector<float> 行表(ys.rbegin(), ys.rend()), 列表(xs.begin(), xs.end());
    for (auto* g : w_.find_components<Data_地图格子>()) {
      if (g->阵营 != 1) continue;
      const Vec3 p = g->transform().position();
      const int row = static_cast<int>(std::find(行表.begin(), 行表.end(), p.y) - 行表.begin()) + 1;
      const int col = static_cast<int>(std::find(列表.begin(), 列表.end(), p.x) - 列表.begin());
      cells_.push_back({g, {p.x, p.y}, row, col, g->格子类型_水中可放置 && !g->格子类型_地面可放置});
    }
    // Column first, then row. Other methods rely on this: front() is a leftmost cell, and the
    // first match within a row is its leftmost.
    std::sort(cells_.begin(), cells_.end(), [](const 格& a, const 格& b) { return a.列 < b.列 || (a.列 == b.列 && a.行 < b.行); });
    rows_ = static_cast<int>(行表.size());
    // The rows the waves are sent down: their spawn points' rows, as the level narrows them.
    if (auto* sp = w_.find_component<Data_刷怪器>()) {
      for (int g = 0; g < 3; ++g) {
        const std::vector<int>& only = g == 0 ? sp->出怪行 : g == 1 ? sp->二路出怪行 : sp->三路出怪行;
        for (auto& p : sp->出怪点配置组(g)) {
          auto* d = p ? p->get<Data_出怪点>() : nullptr;
          if (!d) continue;
          // An empty list does not narrow its group, so all its spawn points count; with {2, 4}
          // only points in those rows do.
          if (only.empty() || std::find(only.begin(), only.end(), d->行) != only.end()) 来路_.insert(d->行);
        }
      }
    }
    // With nothing known about the spawn points every row counts as threatened. The size of this
    // set also caps the number of sun-makers.
    if (来路_.empty())
      for (int r = 1; r <= rows_; ++r) 来路_.insert(r);
    mowers_ = static_cast<int>(w_.find_all_with_tag("割草机").size());
  }

  // The sky's sun under the pointer once it is well in view; a sun a plant makes pays by
  // itself. A sun the pointer missed is tried again a little later.
  bool 收阳光() {
    for (auto* s : w_.find_components<Data_阳光>()) {
      if (s->拾取状态 || !s->从天而降 || s->阵营 != 1) continue;
      const Vec3 p = s->transform().position();
      if (p.y > 6.6f) continue;
      auto it = tried_.find(&s->object());
      if (it != tried_.end() && it->second > frame_) continue;
      // Noted before the pointer moves, so other suns get their turn during the next ten frames if
      // this one stays.
      tried_[&s->object()] = frame_ + 10;
      移到({p.x, p.y});
      return true;
    }
    return false;
  }

  // The tally of one row, rebuilt in each planning pass. 最近 starts far beyond the field, so the
  // first zombie's x replaces it.
  struct 行情 {
    int 僵尸 = 0;
    float 威胁 = 0;
    float 最近 = 1e9f;  // the x of the nearest zombie
    int 射手 = 0, 产能 = 0, 墙 = 0, 速攻 = 0;
  };

  // Tallies the rows and occupied cells, lists the playable cards, then tries the numbered steps
  // in order of priority. The first one that finds both a card and a cell starts a planting and
  // ends the pass, so no pass starts two.
  void 计划(Mannger_UI管理器& ui, Mannger_游戏管理器& gm) {
    next_plan_ = frame_ + 6;
    const Content& c = w_.content();
    std::map<int, 行情> rows;
    std::vector<Data_单位主属性*> 僵尸;
    // Rebuilt from nothing, so cells whose plants are gone become free again; its pointers are
    // meant for this pass alone.
    占用_.clear();
    遍历单位集(gm.Obj总单位集, [&](Data_单位主属性* d) {
      if (d->object().destroy_pending() || d->生命值_当前值 <= 0) return;
      const Vec3 p = d->transform().position();
      if (d->判断_阵营 == 2) {
        if (d->特征_无法攻击 || d->判断_行 < 1) return;
        行情& r = rows[d->判断_行];
        ++r.僵尸;
        // Health and armour weigh the same: 270 health with 540 armour adds 3, a bare 270 adds 1.
        r.威胁 += (d->生命值_当前值 + d->防具_当前值) / 270.0f;
        r.最近 = std::min(r.最近, p.x);
        僵尸.push_back(d);
        return;
      }
      if (d->判断_阵营 != 1 || !d->判断_占据格子) return;
      // A unit's y is taken to lie half a unit below its cell's point, so that half is added back
      // before the search.
      const 格* g = 最近格(Vec2{p.x, p.y + 0.5f});
      if (!g) return;
      // Units that share a cell are all listed; a pad and the plant on it make two entries, which
      // 可种 counts.
      占用_[g->cell].push_back(d);
      const Template* t = c.find_template("Obj_" + d->标签);
      const 用途 k = t ? 用途_of(c, *t) : 用途::其他;
      行情& r = rows[g->行];
      if (k == 用途::射手) ++r.射手;
      if (k == 用途::产能) ++r.产能;
      if (k == 用途::墙) ++r.墙;
      if (k == 用途::速攻) ++r.速攻;
    });

    std::vector<卡> ready;
    for (auto& ref : ui.UI_卡牌框集) {
      Data_卡槽* s = ref.get();
      // Cards that cost more than the sun at hand drop out here, so the steps below see only what
      // can be paid for now.
      if (!s || !s->资源_单位 || s->无法使用 || !s->已充能() || s->资源_价格 > ui.资源_阳光) continue;
      ready.push_back({ref, 用途_of(c, *s->资源_单位.get()), s->卡标签()});
    }
    // The card in hand decides which cells can take it (a pad goes onto open water).
    auto 找卡 = [&](用途 k, bool 地雷 = false) -> const 卡* {
      for (auto& r : ready) {
        if (r.kind != k) continue;
        const auto* rec = r.slot->资源_单位.get()->prototype<Data_单位主属性>();
        if (k == 用途::速攻 && (rec->攻击_范围 < 1) != 地雷) continue;
        拿(r);
        return &r;
      }
      return nullptr;
    };
    int 产能数 = 0, 射手数 = 0;
    for (auto& [row, r] : rows) {
      产能数 += r.产能;
      射手数 += r.射手;
    }
    const float 左 = cells_.empty() ? -9 : cells_.front().at.x;
    const float 格宽 = 列宽();
    // Distance in columns from the leftmost cells: with 左 at -7 and columns 2 wide, x = 0 gives
    // 3.5. Left of those cells it is negative.
    auto 格距 = [&](float x) { return (x - 左) / 格宽; };

    // 1. A zombie near the house in a row nothing shoots down: an instant plant on it.
    for (int row : 行序(rows, false)) {
      const 行情& r = rows[row];
      // Shooters are trusted with their row until a zombie is within 1.5 columns; without any, 3.5
      // columns is near enough. At distance 3 a row with one shooter is passed over.
      if (r.僵尸 == 0 || 格距(r.最近) > 3.5f || (r.射手 > 0 && 格距(r.最近) > 1.5f)) continue;
      // Aims 0.3 of a column to the house side of the zombie. If the row has no fitting cell the
      // loop goes on to the next.
      if (const 卡* k = 找卡(用途::速攻))
        if (const 格* g = 空格(row, r.最近 - 0.3f * 格宽, true)) return 种(*k, *g);
    }
    // 2. Every row zombies walk down gets a shooter first, the nearest threat first.
    {
      int best = 0;
      float nearest = 1e9f;
      for (int row : 行序(rows, false)) {
        const 行情& r = rows[row];
        if (r.僵尸 > 0 && r.射手 == 0 && r.最近 < nearest && 最左空格(row)) nearest = r.最近, best = row;
      }
      // Rows are numbered from 1, so 0 means that no row was found.
      if (best) {
        if (const 卡* k = 找卡(用途::射手)) {
          if (const 格* g = 最左空格(best)) return 种(*k, *g);
        } else if (格距(nearest) < 6) {
          // No shooter to hand: a mine in its path, far enough ahead to arm.
          if (const 卡* m = 找卡(用途::速攻, true))
            if (const 格* g = 空格(best, nearest - 3 * 格宽, true); g && g->at.x > 左 + 格宽) return 种(*m, *g);
        }
        return;  // save the sun for that shooter
      }
    }
    // 3. Sun-makers: one for each row the zombies come down, never more than the shooters + 2.
    if (const 卡* k = 找卡(用途::产能);
        k && 产能数 < static_cast<int>(来路_.size()) + 1 && 产能数 < 射手数 + 2) {
      // With five incoming rows and one shooter the caps let a third sun-maker in, while a fourth
      // waits for another shooter. Rows that already have one are skipped.
      for (int row : 行序(rows, true))
        if (rows[row].产能 == 0)
          if (const 格* g = 最左空格(row)) return 种(*k, *g);
    }
    // 4. A crowd: an instant plant at its heart.
    if (const 卡* k = 找卡(用途::速攻)) {
      Data_单位主属性* best = nullptr;
      int most = 0;
      for (auto* z : 僵尸) {
        const Vec3 p = z->transform().position();
        if (格距(p.x) > 8.5f) continue;
        // Counts zombies within 1.3 columns and one row either way, including z itself, so a crowd
        // of four is z and three more. Those beyond 8.5 columns cannot be the heart but still
        // count as neighbours.
        int n = 0;
        for (auto* o : 僵尸) {
          const Vec3 q = o->transform().position();
          if (std::fabs(q.x - p.x) < 1.3f * 格宽 && std::abs(o->判断_行 - z->判断_行) <= 1) ++n;
        }
        if (n > most) most = n, best = z;
      }
      if (best && most >= 4)
        if (const 格* g = 空格(best->判断_行, best->transform().position().x, false)) return 种(*k, *g);
    }
    // 5. A water row takes a pad first; the plants then stand on it.
    if (const 卡* k = 找卡(用途::底座)) {
      // With a pad in hand 可种 accepts free dry cells too, hence the test for 水 on the cell found.
      for (int row : 行序(rows, false))
        if (const 格* g = 最左空格(row); g && g->水) return 种(*k, *g);
    }
    // 6. More shooters where the threat is highest for the shooters there.
    if (const 卡* k = 找卡(用途::射手)) {
      int best = 0;
      float score = -1;
      for (int row : 行序(rows, false)) {
        const 行情& r = rows[row];
        // More zombies for fewer shooters first; a nearer one and a row whose mower is spent
        // (no second chance there) weigh more.
        float s = (r.威胁 + (来路_.count(row) ? 0.5f : 0.1f)) / (r.射手 + 1.0f);
        // Worked through: threat 2 in an incoming row with one shooter gives (2 + 0.5) / 2 = 1.25;
        // a zombie two columns out triples that to 3.75, and a missing mower doubles it to 7.5.
        // The max keeps the divisor at 1 or more once a zombie is past the leftmost cells.
        if (r.僵尸 > 0) s *= 1 + 6 / (std::max(格距(r.最近), 0.0f) + 1);
        if (r.僵尸 > 0 && !有割草机(row)) s *= 2;
        if (s > score && 最左空格(row)) score = s, best = row;
      }
      // A quiet incoming row without a shooter scores 0.5 and gets one. With one shooter it scores
      // 0.25, so a second waits until there is sun for two such cards.
      if (best && (score > 0.4f || ui.资源_阳光 >= 2 * k->slot->资源_价格))
        if (const 格* g = 最左空格(best)) return 种(*k, *g);
    }
    // 7. A wall just ahead of the zombie nearest the shooters of its row.
    if (const 卡* k = 找卡(用途::墙)) {
      for (int row : 行序(rows, false)) {
        const 行情& r = rows[row];
        // One wall a row, and only where shooters stand behind it. For a zombie five columns out
        // the target below is column distance 4.
        if (r.僵尸 == 0 || r.墙 > 0 || r.射手 == 0 || 格距(r.最近) > 7) continue;
        if (const 格* g = 空格(row, std::min(r.最近 - 格宽, 左 + 6 * 格宽), true)) return 种(*k, *g);
      }
    }
    // 8. The rest of the bar when the sun runs over.
    if (ui.资源_阳光 >= 300)
      for (const 卡& k : ready) {
        if (k.kind != 用途::其他) continue;
        // Taken in hand here because this loop walks the cards itself instead of going through 找卡.
        拿(k);
        for (int row : 行序(rows, false))
          if (const 格* g = 最左空格(row)) return 种(k, *g);
      }
  }

  // Rows the zombies come down first (those with zombies by threat), then the rest.
  std::vector<int> 行序(std::map<int, 行情>& rows, bool 仅来路) {
    std::vector<int> out;
    // Reading rows[r] adds an empty tally for a row without units, so the map cannot be const.
    for (int r = 1; r <= rows_; ++r)
      if (!仅来路 || 来路_.count(r) || rows[r].僵尸 > 0) out.push_back(r);
    // Stable, so rows of equal threat stay in order from the top and the plan is repeatable.
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
      const bool ca = 来路_.count(a) || rows[a].僵尸 > 0, cb = 来路_.count(b) || rows[b].僵尸 > 0;
      if (ca != cb) return ca;
      return rows[a].威胁 > rows[b].威胁;
    });
    return out;
  }

  // Looks for a mower near the row's height and left of the leftmost cells; one that has driven
  // onto the field no longer counts.
  bool 有割草机(int row) const {
    if (cells_.empty()) return false;
    float y = 0;
    for (auto& g : cells_)
      if (g.行 == row) y = g.at.y;
    for (Object* m : w_.find_all_with_tag("割草机"))
      if (std::fabs(m->transform().position().y - (y - 0.5f)) < 1.0f && m->transform().position().x < cells_.front().at.x)
        return true;
    return false;
  }
  // Relies on the sort: cells_[0] is in column 0, and the first cell of column 1 gives the step.
  // Columns differ in x, so the result is above zero and 格距 can divide by it; a single column or
  // no cells gives the fixed width.
  float 列宽() const {
    for (size_t i = 1; i < cells_.size(); ++i)
      if (cells_[i].列 == 1) return cells_[i].at.x - cells_[0].at.x;
    return 2.1f;
  }
  // Null when no cell's point is closer than 0.8, so a unit standing off the grid occupies
  // nothing.
  const 格* 最近格(Vec2 p) const {
    const 格* best = nullptr;
    float d = 0.8f;
    for (auto& g : cells_) {
      const float e = std::hypot(g.at.x - p.x, g.at.y - p.y);
      if (e < d) d = e, best = &g;
    }
    return best;
  }
  // Judges g for the card last passed to 拿, by the occupancy gathered in the current pass.
  bool 可种(const 格& g, bool 要空) {
    // Refusals are kept per cell and card tag, so another card may still try the cell. count comes
    // first so that the lookup adds no entry.
    if (失败_.count({g.cell, pending_tag_}) && 失败_[{g.cell, pending_tag_}] > frame_) return false;
    auto it = 占用_.find(g.cell);
    const bool 空 = it == 占用_.end() || it->second.empty();
    if (g.水) {
      // Open water takes only a pad; a pad takes one plant.
      if (pending_kind_ == 用途::底座) return 空;
      // Exactly one entry, and it must be a pad: with a plant already on the pad there are two and
      // the cell is full.
      return !空 && it->second.size() == 1 && it->second[0]->底座_水承载;
    }
    return 空 || !要空;
  }
  const 格* 最左空格(int row) {
    for (auto& g : cells_)
      if (g.行 == row && 可种(g, true)) return &g;
    return nullptr;
  }
  // The free cell of the row nearest to x (behind it when `向后`).
  const 格* 空格(int row, float x, bool 向后) {
    const 格* best = nullptr;
    float d = 1e9f;
    for (auto& g : cells_) {
      if (g.行 != row || !可种(g, true)) continue;
      // Allows a little to the right of x: with columns 2 wide and x = 1, cells up to 2.2 qualify.
      if (向后 && g.at.x > x + 0.6f * 列宽()) continue;
      const float e = std::fabs(g.at.x - x);
      if (e < d) d = e, best = &g;
    }
    return best;
  }

  // ---- planting: the card, the cell, and a look whether it took ----
  void 拿(const 卡& k) {
    // Sets only what 可种 goes by. pending_ is untouched, so trying several cards in a pass starts
    // nothing.
    pending_tag_ = k.tag;
    pending_kind_ = k.kind;
  }
  // Taps just the card; 继续种植 taps the cell later. The slot and the cell's point are copied, as k
  // belongs to a list that ends with the pass.
  void 种(const 卡& k, const 格& g) {
    pending_ = {k.slot, g.cell, g.at, frame_, 0};
    点(k.slot->object());
  }
  // Leaves two frames after each tap for the game to react: a planting begun on frame 100 taps the
  // cell on 102 and is judged on 104. The slot's 选中 is the only evidence used: it must be on after
  // the first tap and off after the second.
  void 继续种植() {
    Data_卡槽* s = pending_.slot.get();
    if (!s) {
      pending_ = {};
      return;
    }
    if (pending_.stage == 0 && frame_ >= pending_.since + 2) {
      if (!s->选中) {  // the card would not be taken (recharging, too dear): try later
        pending_ = {};
        next_plan_ = frame_ + 30;
        return;
      }
      pending_.stage = 1;
      pending_.since = frame_;
      点世界(pending_.at);
      return;
    }
    if (pending_.stage == 1 && frame_ >= pending_.since + 2) {
      if (s->选中) {
        // The cell refused it: put the card back and leave that cell alone for a while.
        失败_[{pending_.cell, s->卡标签()}] = frame_ + 60 * 20;
        点(s->object());
      }
      pending_ = {};
      next_plan_ = frame_ + 4;
    }
  }

  // A planting under way. `since` is the frame of the last tap; stage 0 waits on the card, stage 1
  // on the cell. An empty slot means there is none.
  struct 待种 {
    Ref<Data_卡槽> slot;
    Data_地图格子* cell = nullptr;
    Vec2 at{};
    int since = 0;
    int stage = 0;
  };

  World& w_;
  bool plant_;
  Script& out_;
  std::vector<std::string> release_;
  int frame_ = 0, next_choose_ = 0, next_plan_ = 0;
  std::vector<Object*> wanted_;
  std::vector<格> cells_;
  int rows_ = 0;
  std::set<int> 来路_;
  std::map<const Object*, int> tried_;
  std::map<Data_地图格子*, std::vector<Data_单位主属性*>> 占用_;
  // The frame until which a cell is closed to a card with this tag.
  std::map<std::pair<Data_地图格子*, std::string>, int> 失败_;
  // These two describe the card being considered, and can change many times in a pass; pending_ is
  // filled only once a planting starts.
  std::string pending_tag_;
  用途 pending_kind_ = 用途::其他;
  待种 pending_;
  int mowers_ = 0;

 public:
  int 割草机() const { return mowers_; }
};

// Victory is tested first, so it wins if both hold. A world with neither manager nor spawner
// counts as unfinished, which keeps the run going.
std::string 结局(World& w) {
  auto* sp = w.find_component<Data_刷怪器>();
  auto* ui = Mannger_UI管理器::get();
  if (sp && sp->已胜利()) return "victory";
  if (ui && ui->游戏结束) return "defeat";
  return "unfinished";
}

// Sorts its own copy. An even count gives the upper of the middle two: {1, 3, 5, 7} gives 5.
int 中位数(std::vector<int> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

PlaytestRun playtest_run(const std::shared_ptr<const Content>& content, const std::string& scene,
                         const std::string& level, uint64_t seed, bool plant, int max_frames, const Script* prefix) {
  PlaytestRun run;
  run.level = level;
  run.scene = scene;
  run.seed = seed;
  run.script.scene = scene;
  run.script.level = level;
  auto settings = Settings::in_memory();
  // The level reaches the game as a setting. The world gets only a raw pointer to the store, so
  // `settings` must be declared before it and live longer.
  settings->set_string("关卡", level);
  WorldOptions wo;
  wo.content = content;
  wo.seed = seed;
  wo.settings = settings.get();
  World w(wo);
  w.load_scene_now(scene);
  玩家 p(w, plant, run.script);
  // The prefix's own steps come first (menus, say); the player takes over after its last.
  const int 接手 = prefix && !prefix->steps.empty() ? prefix->steps.back().frame + 1 : 0;
  std::vector<std::string> release;
  size_t next = 0;
  int f = 0;
  for (; f < max_frames; ++f) {
    // Last frame's keys go up before this frame's steps come in, the same order as in
    // ScriptPlayer::apply.
    if (prefix) {
      for (auto& k : release) w.input().push_key(k, false);
      release.clear();
      while (next < prefix->steps.size() && prefix->steps[next].frame <= f) {
        apply_step(w, prefix->steps[next], prefix->file, release);
        run.script.steps.push_back(prefix->steps[next++]);
      }
    }
    // Input goes in before the step, so a recorded frame number names the step that sees it.
    if (f >= 接手) p.行动(f);
    w.step();
    if (结局(w) != "unfinished") {
      // break skips the loop's own increment; this makes f the number of steps played, so a battle
      // that ends in the step of frame 99 gives 100.
      ++f;
      break;
    }
  }
  run.frames = f;
  run.script.frames = f;
  run.outcome = 结局(w);
  // The player's count is 0 if it never saw the battle start, and max then keeps the loss from
  // going negative. Five mowers at the start and three left give 2.
  run.mowers_lost = std::max(0, p.割草机() - static_cast<int>(w.find_all_with_tag("割草机").size()));
  return run;
}

std::string playtest_scene(const Content& content, const std::string& level) {
  // The demos name the scene each level is played in.
  std::error_code ec;
  const std::filesystem::path dir = content.dir() / "demos";
  if (!std::filesystem::is_directory(dir, ec)) return "";
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // A directory lists its files in no fixed order; sorting makes the first match the same
  // everywhere.
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    try {
      // A demo that fails to load is passed over, so the search goes on to the others.
      Script s = load_script(f);
      if (s.level == level && !s.scene.empty()) return s.scene;
    } catch (const ContentError&) {
    }
  }
  return "";
}

// Strips the prefix from each level name and keeps those a demo gives a scene for; the demos are
// read anew for each candidate.
std::vector<std::string> playtest_levels(const Content& content) {
  std::vector<std::string> out;
  const std::string prefix = "刷怪器_";
  for (const std::string& n : content.level_names())
    if (n.rfind(prefix, 0) == 0 && !playtest_scene(content, n.substr(prefix.size())).empty())
      out.push_back(n.substr(prefix.size()));
  return out;
}

std::string script_text(const Script& s, const std::string& comment) {
  // Dumping through Json adds the quotes and escapes, so text with quotes or line breaks still
  // gives valid JSON.
  auto q = [](const std::string& t) { return Json(t).dump(); };
  auto num = [](float v) {
    std::ostringstream o;
    o << v;
    return o.str();
  };
  std::ostringstream o;
  o << "{\n";
  if (!comment.empty()) o << "  \"comment\": " << q(comment) << ",\n";
  o << "  \"scene\": " << q(s.scene) << ",\n";
  if (!s.level.empty()) o << "  \"level\": " << q(s.level) << ",\n";
  o << "  \"frames\": " << s.frames << ",\n  \"steps\": [\n";
  for (size_t i = 0; i < s.steps.size(); ++i) {
    const ScriptStep& st = s.steps[i];
    o << "    {\"frame\": " << st.frame << ", ";
    // These keys must match the table in parse_script, or a script written here could not be
    // loaded back.
    switch (st.kind) {
      case ScriptStep::Click: o << "\"click\": " << q(st.text); break;
      case ScriptStep::Tap: o << "\"tap\": [" << num(st.pos.x) << ", " << num(st.pos.y) << "]"; break;
      case ScriptStep::TapWorld: o << "\"tap_world\": [" << num(st.pos.x) << ", " << num(st.pos.y) << "]"; break;
      case ScriptStep::Move: o << "\"move\": [" << num(st.pos.x) << ", " << num(st.pos.y) << "]"; break;
      case ScriptStep::MoveWorld: o << "\"move_world\": [" << num(st.pos.x) << ", " << num(st.pos.y) << "]"; break;
      case ScriptStep::Key: o << "\"key\": " << q(st.text); break;
      case ScriptStep::KeyDown: o << "\"key_down\": " << q(st.text); break;
      case ScriptStep::KeyUp: o << "\"key_up\": " << q(st.text); break;
      case ScriptStep::Text: o << "\"text\": " << q(st.text); break;
    }
    o << "}" << (i + 1 < s.steps.size() ? "," : "") << "\n";
  }
  o << "  ]\n}\n";
  return o.str();
}

// Returns 0 once the table is printed, whoever won; 1 when the record cannot be written; 2 when
// content, prefix or a level's scene cannot be loaded or found; 4 when the options name no level,
// or not exactly one for a record.
int playtest_cli(const PlaytestOptions& o) {
  std::shared_ptr<const Content> content;
  try {
    content = Content::load(o.content_dir);
  } catch (const ContentError& e) {
    for (auto& m : e.all()) std::fprintf(stderr, "lanebattle: %s\n", m.c_str());
    return 2;
  }
  Script prefix;
  if (!o.prefix.empty()) {
    try {
      prefix = load_script(o.prefix);
    } catch (const ContentError& e) {
      for (auto& m : e.all()) std::fprintf(stderr, "lanebattle: %s\n", m.c_str());
      return 2;
    }
  }
  std::vector<std::string> levels = o.all ? playtest_levels(*content) : o.levels;
  if (levels.empty() && !prefix.level.empty()) levels.push_back(prefix.level);
  if (levels.empty()) {
    std::fprintf(stderr, "lanebattle: playtest needs --level L or --all\n");
    return 4;
  }
  if (!o.record.empty() && levels.size() != 1) {
    std::fprintf(stderr, "lanebattle: --record writes one level's play: name one --level\n");
    return 4;
  }
  if (o.markdown)
    std::printf("| level | scene | wins | median end frame | mowers lost (median) |\n|---|---|---|---|---|\n");
  else
    std::printf("%-16s %-28s %8s %18s %12s\n", "level", "scene", "wins", "median end frame", "mowers lost");
  for (const std::string& level : levels) {
    // A prefix that names a scene fixes it for every level in the table; otherwise the demos
    // decide.
    const std::string scene = !prefix.scene.empty() ? prefix.scene : playtest_scene(*content, level);
    if (scene.empty() || !content->find_level("刷怪器_" + level)) {
      std::fprintf(stderr, "lanebattle: no scene plays level '%s'\n", level.c_str());
      return 2;
    }
    int wins = 0;
    std::vector<int> ends, mowers;
    // Seeds run from 1 to o.seeds, so the same call repeats the same runs. Only seed 1 is
    // recorded, whether it wins or not.
    for (int k = 0; k < o.seeds; ++k) {
      PlaytestRun r = playtest_run(content, scene, level, static_cast<uint64_t>(k + 1), o.plant, 60 * 60 * 15,
                                   o.prefix.empty() ? nullptr : &prefix);
      wins += r.outcome == "victory";
      ends.push_back(r.frames);
      mowers.push_back(r.mowers_lost);
      if (k == 0 && !o.record.empty()) {
        std::ofstream f(o.record, std::ios::binary);
        f << script_text(r.script, "");
        if (!f) {
          std::fprintf(stderr, "lanebattle: cannot write %s\n", o.record.c_str());
          return 1;
        }
      }
    }
    const std::string w = std::to_string(wins) + "/" + std::to_string(o.seeds);
    if (o.markdown)
      std::printf("| %s | %s | %s | %d | %d |\n", level.c_str(), scene.c_str(), w.c_str(), 中位数(ends), 中位数(mowers));
    else
      std::printf("%-16s %-28s %8s %18d %12d\n", level.c_str(), scene.c_str(), w.c_str(), 中位数(ends), 中位数(mowers));
  }
  return 0;
}

}  // namespace lb::app
