/*
 * Hands out money pickups, flying icons and amount labels from three object pools, one for each
 * template field. CheckFields verifies that each template carries the component its pool serves,
 * OnCreated builds the pools, and the getters pull from them. The getters dereference their pool
 * unchecked, so they may be called only after OnCreated.
 */
#include "game/services/Pool.h"

#include "engine/scene/DumpWriter.h"
#include "engine/scene/Engine.h"
#include "game/level/Money.h"
#include "game/ui/FlyingMoneyIcon.h"
#include "game/ui/MoneyCounterUI.h"
#include "game/services/pooling/ObjectPool.h"

namespace game {

namespace {

template <class T>
void CheckTemplate(engine::FieldCheck& check, const char* field, const engine::TemplateRef& templ, const char* type) {
  // The empty reference is ruled out first, since the second message reads the template's name
  // through it.
  if (!templ) {
    check.Fail(field, std::string("names no template of a ") + type + " to pool");
  } else if (!pooling::PoolCopies::Carries(templ, typeid(T))) {
    check.Fail(field, "the template \"" + templ.templ->Name() + "\" has no " + type + " on its root");
  }
}

template <class T>
void DumpPool(engine::DumpWriter& out, const char* name, const std::unique_ptr<pooling::ObjectPool<T>>& pool) {
  out.Group(name, [&pool](engine::DumpWriter& counts) {
    // Before OnCreated there is no pool yet, and both counts are written as 0.
    counts.Int("made", pool ? pool->MadeCount() : 0).Int("waiting", pool ? pool->PooledCount() : 0);
  });
}

}  // namespace

// Defined here, where ObjectPool is a complete type: the header only declares it, and destroying
// the unique_ptr members needs its definition.
Pool::Pool() = default;
Pool::~Pool() = default;

FlyingMoneyIcon& Pool::GetIcon() { return _iconsPool->PullInjected(); }

Money& Pool::GetMoney() { return _moneyPool->PullInjected(); }

MoneyCounterUI& Pool::GetMoneyCounterUI() { return _moneyCounterUI->PullInjected(); }

void Pool::CheckFields(engine::FieldCheck& check) {
  CheckTemplate<FlyingMoneyIcon>(check, "_moneyIconPref", _moneyIconPref, "FlyingMoneyIcon");
  CheckTemplate<Money>(check, "_money", _money, "Money");
  CheckTemplate<MoneyCounterUI>(check, "_moneyCounterUIPref", _moneyCounterUIPref, "MoneyCounterUI");
}

// After injection and before anything of the scene runs, so a request at any start finds them.
void Pool::OnCreated() {
  _iconsPool = MakePool<FlyingMoneyIcon>(_moneyIconPref);
  _moneyPool = MakePool<Money>(_money);
  _moneyCounterUI = MakePool<MoneyCounterUI>(_moneyCounterUIPref);
}

template <class T>
std::unique_ptr<pooling::ObjectPool<T>> Pool::MakePool(const engine::TemplateRef& templ) const {
  // A plain copy of the pool's object has no container: its pools make plain copies too.
  if (!_diContainer) return std::make_unique<pooling::ObjectPool<T>>(GetEngine(), templ, 0);
  return std::make_unique<pooling::ObjectPool<T>>(templ, *_diContainer);
}

void Pool::DumpState(engine::DumpWriter& out) const {
  DumpPool(out, "icons", _iconsPool);
  DumpPool(out, "money", _moneyPool);
  DumpPool(out, "labels", _moneyCounterUI);
}

}  // namespace game
