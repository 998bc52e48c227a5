// The front screens as prefabs.
#include "engine/prefab.h"
#include "front/screens.h"

namespace front {

// Each name gets a factory, so a screen is made when its prefab is asked for, not at registration.
// The names must match those used to open screens, such as "front/menu" and "front/sign_in" from
// first_screen().
void register_front_prefabs() {
    auto& r = engine::PrefabRegistry::shared();
    r.add("front/sign_in", [] { return std::make_unique<SignInScreen>(); });
    r.add("front/menu", [] { return std::make_unique<MenuScreen>(); });
    r.add("front/days", [] { return std::make_unique<DaysScreen>(); });
    r.add("front/shop", [] { return std::make_unique<ShopScreen>(); });
    r.add("front/achievements", [] { return std::make_unique<AchievementsScreen>(); });
    r.add("front/settings", [] { return std::make_unique<SettingsScreen>(); });
    r.add("front/keys", [] { return std::make_unique<KeysScreen>(); });
    r.add("front/rules", [] { return std::make_unique<RulesScreen>(); });
}

}  // namespace front
