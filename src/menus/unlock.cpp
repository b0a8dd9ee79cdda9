/*
 * Sells covered items for a currency and tops it up through rewarded videos. The world's settings
 * hold the lasting state: the balance under "taiyang", and a flag per item under its index as
 * text, where 1 means bought. Starting the screen turns those flags into hidden covers, and a
 * purchase writes balance and flag before updating cover and label. A second component requests an
 * interstitial as it starts and hides its popup on request.
 */
#include "menus/unlock.h"

#include <string>

#include "platform/host_bridge.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace lb {

void jiesuo::reflect(TypeBuilder& b) {
  b.field("gg", &jiesuo::gg)
      .field("tt", &jiesuo::tt)
      .field("tishi", &jiesuo::tishi)
      .method("jiechu", &jiesuo::jiechu)
      .method("goumai", &jiesuo::goumai)
      .method("huoqu", &jiesuo::huoqu)
      .method("tishikuang", &jiesuo::tishikuang);
}

void guanbi::reflect(TypeBuilder& b) { b.field("GG", &guanbi::GG).method("guanbtn", &guanbi::guanbtn); }

LB_REGISTER(jiesuo)
LB_REGISTER(guanbi)

namespace {
// An index outside the list or an empty cover handle is skipped, so a shorter cover list does no
// harm.
void 隐藏(const std::vector<Ref<Object>>& covers, int i) {
  if (i < 0 || i >= static_cast<int>(covers.size())) return;
  if (Object* o = covers[static_cast<size_t>(i)].get()) o->set_active(false);
}
}  // namespace

// The covers are rebuilt from the stored flags each time the screen opens.
void jiesuo::on_start() {
  Settings& s = world().settings();
  for (int i = 0; i < 物品数; ++i)
    if (s.get_int(std::to_string(i), 0) == 1) 隐藏(gg, i);
  刷新货币();
}

void jiesuo::刷新货币() {
  if (Text* t = tt.get()) t->text = std::to_string(world().settings().get_int("taiyang", 0));
}

void jiesuo::jiechu(int name) {
  // The buttons pass 0..20 only; anything else would name no item and no flag.
  if (name < 0 || name >= 物品数) return;
  Settings& s = world().settings();
  const int 货币 = s.get_int("taiyang", 0);
  // A balance equal to the price is enough: 3 buys and leaves 0, while 2 shows the hint for two
  // seconds and writes nothing.
  if (货币 < 价格) {
    if (Object* h = tishi.get()) h->set_active(true);
    world().invoke(this, "tishikuang", 2.0f);
    return;
  }
  s.set_int("taiyang", 货币 - 价格);
  s.set_int(std::to_string(name), 1);
  隐藏(gg, name);
  刷新货币();
}

void jiesuo::goumai() {
  // The video may finish after the screen was left: then only the store changes.
  Ref<jiesuo> self(this);
  world().host().show_rewarded_video([self] {
    if (jiesuo* j = self.get()) {
      j->huoqu();
    } else if (World* cur = World::current()) {
      // The settings come from the current world, since an empty handle leaves no component to
      // ask.
      Settings& s = cur->settings();
      s.set_int("taiyang", saturating_add(s.get_int("taiyang", 0), 视频奖励));
    }
  });
  刷新货币();
}

void jiesuo::huoqu() {
  Settings& s = world().settings();
  s.set_int("taiyang", saturating_add(s.get_int("taiyang", 0), 视频奖励));
  刷新货币();
}

void jiesuo::tishikuang() {
  if (Object* h = tishi.get()) h->set_active(false);
}

void guanbi::on_start() { world().host().show_interstitial(); }

void guanbi::guanbtn() {
  if (Object* o = GG.get()) o->set_active(false);
}

}  // namespace lb
