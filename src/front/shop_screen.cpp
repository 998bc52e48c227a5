// The shop.
#include <cmath>

#include "engine/scene_tree.h"
#include "front/front_session.h"
#include "front/screens.h"
#include "front/shop.h"
#include "front/ui.h"
#include "global/global.h"
#include "global/text.h"

namespace front {
namespace {

using shop::Item;
using shop::Upgrade;

std::string look_picture(int look) {
    return "front/looks/look" + std::to_string(look) + ".png";
}

const char* item_picture(Item item) {
    // No default case, so a compiler can warn when a new Item is added without a picture.
    switch (item) {
        case Item::bandage:
            return "front/icons/bandage.png";
        case Item::heath_box:
            return "front/icons/heath_box.png";
        case Item::meat:
            return "front/icons/meat.png";
        case Item::bullet:
            return "front/icons/bullet.png";
        case Item::network:
            return "front/icons/network.png";
        case Item::anchor:
            return "front/icons/anchor.png";
    }
    return "";
}

const char* upgrade_picture(Upgrade u) {
    switch (u) {
        case Upgrade::oxygen:
            return "front/icons/oxygen.png";
        case Upgrade::speed:
            return "front/icons/speed.png";
        case Upgrade::turning:
            return "front/icons/turning.png";
        case Upgrade::health:
            return "front/icons/health.png";
        case Upgrade::coin_radius:
            return "front/icons/coin_radius.png";
        case Upgrade::ship_ray:
            return "front/icons/ship_ray.png";
        case Upgrade::ship_pause:
            return "front/icons/ship_pause.png";
    }
    return "";
}

// The level of an upgrade as ten marks, filled up to it.
class LevelBar : public engine::Widget {
  public:
    explicit LevelBar(int filled) : engine::Widget("level"), level(filled) { min_size = {0, 14}; }
    int level;
    void draw(engine::Canvas& canvas) const override {
        // Ten marks share the width left by nine gaps of 4: a bar 236 wide gives marks of 20,
        // starting at 0, 24, 48 and so on up to 216.
        const double w = (size.x - 4.0 * (shop::kMaxLevel - 1)) / shop::kMaxLevel;
        for (int i = 0; i < shop::kMaxLevel; ++i) {
            const engine::Rect r{i * (w + 4.0), 0, w, size.y};
            // Marks count from 0, so at level 3 the marks 0, 1 and 2 are gold and the rest faint.
            // At level 0 none is gold.
            canvas.fill_rect(r, (i < level ? ui::kGold : ui::Color{1, 1, 1, 0.18f}) * effective_tint());
        }
    }
};

// A card with a picture at its top, a name and lines of facts, and a button at its foot.
struct CardParts {
    // Borrowed pointers: the card belongs to the grid and the other three to the card. They hold
    // until fill() empties the grid.
    ui::Card* card;
    engine::Label* name;
    engine::Box* facts;
    engine::TextButton* button;
};

// Makes the shell that all four tabs share. Name and button start without text and the button
// without an action; fill() connects the press, and the closures in `updates_` write the button's
// text.
CardParts make_card(engine::Node& grid, const std::string& id, const std::string& picture,
                    double picture_height) {
    auto& card = ui::card(grid, id);
    card.spacing = 8;
    ui::picture(card, "picture", picture, {0, picture_height});
    auto& name = ui::label(card, "name", "", ui::kHeadingSize - 4, ui::kGold, true, engine::HAlign::Center);
    auto& facts = ui::column(card, "facts", 4);
    facts.stretch = 1;
    auto& b = ui::button(card, "buy", "", nullptr);
    return {&card, &name, &facts, &b};
}

// The old labels are taken out first, so the new ones can use the names "fact0", "fact1" and so on
// again. They stay alive in `gone` until the function returns.
void set_facts(engine::Box& facts, const std::vector<std::string>& lines, ui::Color color = ui::kInk) {
    // Lines change with the state; the box is filled anew.
    std::vector<std::unique_ptr<engine::Node>> gone;
    while (facts.child_count() > 0) gone.push_back(facts.take_child(*facts.child(0)));
    for (std::size_t i = 0; i < lines.size(); ++i)
        ui::label(facts, "fact" + std::to_string(i), lines[i], ui::kSmallSize, color, true,
                  engine::HAlign::Center);
}

}  // namespace

ShopScreen::ShopScreen() : Screen("Shop", tr("LC_SHOP_TITLE")) {}

void ShopScreen::build() {
    shop::update_progress();
    auto& tabs = ui::row(body(), "tabs", 10);
    tabs.cross_align = engine::Align::fill;
    const struct {
        Tab tab;
        const char* name;
        const char* key;
    } kTabs[] = {{Tab::looks, "looks", "LC_SHOP_LOOKS"},
                 {Tab::stock, "stock", "LC_SHOP_STOCK"},
                 {Tab::upgrades, "upgrades", "LC_SHOP_UPGRADES"},
                 {Tab::boat, "boat", "LC_SHOP_BOAT"}};
    for (const auto& t : kTabs) {
        // A copy for the closures, which outlive both the loop and the local table.
        const Tab tab = t.tab;
        engine::TextButton& b = ui::button(tabs, t.name, tr(t.key), [this, tab] { show(tab); });
        b.stretch = 1;
        engine::TextButton* shown = &b;
        // The open tab stands out from the others.
        tab_looks_.push_back(
            [this, shown, tab] { ui::style(*shown, tab == tab_ ? ui::Kind::normal : ui::Kind::quiet); });
    }
    auto& grid = body().emplace_child<engine::Grid>("grid");
    grid.min_cell_width = 250;
    grid.max_columns = 4;
    grid.spacing = 14;
    // Must be set before fill(), which reaches the grid through this handle.
    grid_ = grid.handle<engine::Widget>();
    fill();
    // The first child is the looks tab, the one `tab_` starts with.
    if (auto* first = tabs.child(0)) static_cast<engine::Widget*>(first)->start_focus();
}

// Takes effect in two steps: `tab_` changes at once, the cards when the deferred call runs. fill()
// reads `tab_` only then, so after two quick changes the cards are those of the last tab.
void ShopScreen::show(Tab tab) {
    if (tab == tab_) return;
    tab_ = tab;
    // Cards change between events, never while one is being handed round.
    if (tree()) {
        tree()->call_deferred(*this, [this] { fill(); });
    } else {
        fill();
    }
}

// Turns a purchase's outcome into a message and then brings the screen up to date. The result
// comes as an int, since the class's declaration does not name the shop's types, and is cast back
// here. `shortfall` is read only for too_dear; owned and invalid give no message of their own.
void ShopScreen::report(double shortfall, int result) {
    switch (static_cast<shop::Result>(result)) {
        case shop::Result::done:
            // Bought, but kept only in memory until a later save works: the player is told.
            if (profile_unsaved()) {
                say(save_failure_text(last_game_save_problem(), "LC_SAVE_KEPT_PURCHASE"), true);
            } else {
                say(tr("LC_SHOP_BOUGHT"));
            }
            break;
        case shop::Result::too_dear:
            say(texts::tr_fill("LC_SHOP_TOO_DEAR", {{"coins", texts::count(shortfall)}}), true);
            break;
        case shop::Result::full:
            say(tr("LC_SHOP_FULL"), true);
            break;
        case shop::Result::maxed:
            say(tr("LC_SHOP_MAXED"), true);
            break;
        default:
            break;
    }
    // Deferred because this runs inside a button's press, and refresh() replaces labels on the
    // cards. The cards and their buttons stay, unlike in fill().
    if (tree()) {
        tree()->call_deferred(*this, [this] { refresh(); });
    } else {
        refresh();
    }
}

// Builds the cards of the open tab. Each card gets a press handler, which buys and reports, and a
// closure in `updates_`, which writes whatever depends on the profile. A purchase thus needs only
// refresh(), while a change of tab needs this whole function. build() must have run before, as it
// makes the grid.
void ShopScreen::fill() {
    engine::Widget& grid = *grid_.get();
    // Cards go at once, so the new ones take their places in this same frame.
    while (grid.child_count() > 0) std::unique_ptr<engine::Node> gone = grid.take_child(*grid.child(0));
    // The closures hold plain pointers into the cards just removed, so they have to go before
    // anything calls refresh().
    updates_.clear();
    Profile* p = global.self_data.get();
    // Without a profile the grid stays empty and no closure is stored, which matters because the
    // closures read the profile without asking whether there is one.
    if (!p) return;

    switch (tab_) {
        case Tab::looks:
            for (int look = 1; look <= shop::kLookCount; ++look) {
                CardParts c = make_card(grid, "look" + std::to_string(look), look_picture(look), 150);
                c.name->text = texts::tr_fill("LC_LOOK_N", {{"look", std::to_string(look)}});
                set_facts(*c.facts, shop::look_effects(look), ui::kMuted);
                // Whether a press wears or buys is decided at the press, not when the card is
                // made: a look bought a moment ago keeps its card, and the next press must not try
                // to buy it again.
                c.button->pressed.connect([this, look] {
                    const Profile& now = *global.self_data;
                    if (shop::owns_look(now, look)) {
                        shop::choose_look(look);
                        // Wearing is no purchase: `owned` makes report() refresh the cards without
                        // a message, and the line after gives the fitting one.
                        report(0, static_cast<int>(shop::Result::owned));
                        say(tr("LC_SHOP_WEARING"));
                    } else {
                        const shop::Outcome o = shop::buy_look(look);
                        report(o.shortfall, static_cast<int>(o.result));
                    }
                });
                engine::TextButton* b = c.button;
                updates_.push_back([b, look] {
                    const Profile& now = *global.self_data;
                    if (!shop::owns_look(now, look)) {
                        b->text = texts::tr_fill("LC_SHOP_BUY_FOR",
                                                 {{"coins", texts::count(shop::look_price(look))}});
                        // A look that is too dear turns quiet but can still be pressed, which is
                        // how the player learns how many coins are missing. With 2750 in the bank
                        // the look for 2000 stands out and the one for 3000 does not.
                        ui::style(
                            *b, now.bankscore >= shop::look_price(look) ? ui::Kind::strong : ui::Kind::quiet);
                    } else if (std::lround(now.skin) == look) {
                        b->text = tr("LC_SHOP_WORN");
                        ui::style(*b, ui::Kind::quiet);
                    } else {
                        b->text = tr("LC_SHOP_WEAR");
                        ui::style(*b, ui::Kind::normal);
                    }
                });
            }
            break;
        case Tab::stock:
            for (Item item : shop::kItems) {
                const shop::ItemInfo& info = shop::item_info(item);
                CardParts c = make_card(grid, info.id, item_picture(item), 96);
                c.name->text = tr(info.name_key);
                // Captures the item by value, as the loop variable is gone by the time of the
                // press.
                c.button->pressed.connect([this, item] {
                    const shop::Outcome o = shop::buy_item(item);
                    report(o.shortfall, static_cast<int>(o.result));
                });
                engine::TextButton* b = c.button;
                engine::Box* facts = c.facts;
                // The facts are written here and not once at the making of the card, because the
                // count in stock changes with each purchase. `info` is copied into the closure.
                updates_.push_back([b, facts, info] {
                    const Profile& now = *global.self_data;
                    set_facts(*facts,
                              {tr(info.info_key),
                               texts::tr_fill("LC_SHOP_HAVE", {{"count", texts::count(now.*info.stock)}})});
                    b->text = texts::tr_fill("LC_SHOP_PACK", {{"count", std::to_string(info.pack)},
                                                              {"coins", texts::count(info.price)}});
                    ui::style(*b, now.bankscore >= info.price ? ui::Kind::strong : ui::Kind::quiet);
                });
            }
            break;
        case Tab::upgrades:
            for (Upgrade u : shop::kUpgrades) {
                const shop::UpgradeInfo& info = shop::upgrade_info(u);
                CardParts c = make_card(grid, info.id, upgrade_picture(u), 96);
                c.name->text = tr(info.name_key);
                // Added last, the bar lands below the button, so the button is taken out and put
                // back behind it. It is the same object that moves, so `c.button` stays valid for
                // the lines below.
                auto& bar = c.card->add_child(std::make_unique<LevelBar>(0));
                // The bar sits above the button.
                std::unique_ptr<engine::Node> button = c.card->take_child(*c.button);
                c.card->add_child(std::move(button));
                c.button->pressed.connect([this, u] {
                    const shop::Outcome o = shop::buy_upgrade(u);
                    report(o.shortfall, static_cast<int>(o.result));
                });
                engine::TextButton* b = c.button;
                engine::Box* facts = c.facts;
                LevelBar* level_bar = &bar;
                updates_.push_back([b, facts, level_bar, u, info] {
                    const Profile& now = *global.self_data;
                    const int level = shop::level(now, u);
                    // The bar was made with 0 marks; the refresh() at the end of fill() gives it
                    // its real level before the cards are laid out.
                    level_bar->level = level;
                    set_facts(*facts,
                              {tr(info.info_key),
                               texts::tr_fill("LC_SHOP_LEVEL", {{"level", std::to_string(level)},
                                                                {"max", std::to_string(shop::kMaxLevel)}})});
                    // Asked first, as there is no next level to price at the top: upgrade_price()
                    // would clamp 11 to 10 and show 600 again.
                    if (level >= shop::kMaxLevel) {
                        b->text = tr("LC_SHOP_TOP_LEVEL");
                        b->disabled = true;
                    } else {
                        // The price shown is the one buy_upgrade() will take, since both ask for
                        // the level after the current one: at level 4 that is 300.
                        const double price = shop::upgrade_price(level + 1);
                        b->text = texts::tr_fill("LC_SHOP_BUY_FOR", {{"coins", texts::count(price)}});
                        ui::style(*b, now.bankscore >= price ? ui::Kind::strong : ui::Kind::quiet);
                    }
                });
            }
            break;
        case Tab::boat: {
            CardParts c = make_card(grid, "decoration", "front/icons/decoration.png", 150);
            c.name->text = tr("LC_SHOP_DECORATION");
            set_facts(*c.facts, {tr("LC_SHOP_DECORATION_INFO")}, ui::kMuted);
            c.button->pressed.connect([this] {
                const shop::Outcome o = shop::buy_decoration();
                // The button is disabled only by the deferred refresh, so a second press may come
                // before it. It costs nothing, and returning here leaves the first press's message
                // in place.
                if (o.result == shop::Result::owned) return;
                report(o.shortfall, static_cast<int>(o.result));
            });
            engine::TextButton* b = c.button;
            updates_.push_back([b] {
                const Profile& now = *global.self_data;
                // The same test as in buy_decoration(), so the button and the rule agree on what
                // counts as bought.
                if (now.item1 == 1) {
                    b->text = tr("LC_SHOP_OWNED");
                    b->disabled = true;
                } else {
                    b->text = texts::tr_fill("LC_SHOP_BUY_FOR",
                                             {{"coins", texts::count(shop::decoration_price())}});
                    ui::style(*b,
                              now.bankscore >= shop::decoration_price() ? ui::Kind::strong : ui::Kind::quiet);
                }
            });
            break;
        }
    }
    // Writes the texts the cards were made without. The layout comes after it, because the sizes
    // depend on those texts.
    refresh();
    engine::layout_tree(ui());
}

// Brings everything that depends on the profile or the open tab up to date without making new
// cards. `updates_` belongs to the cards now in the grid and is replaced by each fill();
// `tab_looks_` belongs to the tab buttons, which build() makes and fill() leaves alone.
void ShopScreen::refresh() {
    for (auto& update : updates_) update();
    for (auto& look : tab_looks_) look();
    show_player_status();
}

}  // namespace front
