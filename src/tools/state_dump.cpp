/*
 * Builds a JSON picture of the running game and writes it to a file. make() gathers the tick, the
 * scene, the store's values, the current player's profile and the nodes; nodes() starts walk() at
 * the scene's root, and walk() adds one describe() entry per node under its path. Values under
 * names that is_secret() matches are masked by hide_secrets() as each part is added, so a new part
 * of the dump needs that call too. The JSON type is the ordered one, so keys appear in the order
 * they are first written.
 */
#include "tools/state_dump.h"

#include <cxxabi.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>
#include <memory>
#include <typeinfo>

#include "engine/animation.h"
#include "engine/canvas.h"
#include "engine/compat.h"
#include "engine/inspect.h"
#include "engine/physics.h"
#include "engine/scene_tree.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/storage.h"
#include "engine/timer.h"
#include "engine/widgets.h"
#include "global/global.h"
#include "global/save_detail.h"
#include "object/diver/diver.h"
#include "object/ship/bullet/bullet.h"
#include "object/ship/ship.h"
#include "tools/store_fields.h"

namespace state_dump {
namespace {

using Json = nlohmann::ordered_json;

// A node's class as its code names it, without the namespace ("Label", "GUI").
std::string type_of(const engine::Node& node) {
    // Node is polymorphic, so typeid on the reference names the object's actual class and not
    // Node.
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence free as the deleter. When it fails, the
    // mangled name is used in its place.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // "engine::Label" becomes "Label"; a class outside any namespace keeps its whole name.
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

// A colour channel as the shortest decimal that names the same float (0.1, not 0.10000000149).
Json channel(float v) {
    char text[32];
    const auto end = engine::to_chars(text, text + sizeof text, v).ptr;
    // For 0.1f the text is "0.1" and strtod gives the double nearest to that. Widening the float
    // directly would carry its rounding error into the dump.
    return save_detail::number(std::strtod(std::string(text, end).c_str(), nullptr));
}

Json color(engine::Color c) {
    return Json::array({channel(c.r), channel(c.g), channel(c.b), channel(c.a)});
}

Json vec(engine::Vec2 v) {
    return Json::array({save_detail::number(v.x), save_detail::number(v.y)});
}

// The node's own switch, whatever its parents say; walk() combines it with theirs. Nodes that have
// no such switch count as visible.
bool own_flag(const engine::Node& node) {
    if (const engine::Node2D* n = node.as_node2d()) return n->visible;
    if (const auto* t = dynamic_cast<const engine::WorldTint*>(&node)) return t->visible;
    return true;
}

// Climbs from the node to the nearest Node2D, itself included, so a node without a place of its
// own reports its ancestor's. With none up to the root it gives a default Vec2.
engine::Vec2 position_of(const engine::Node& node) {
    for (const engine::Node* n = &node; n != nullptr; n = n->parent())
        if (const engine::Node2D* n2 = n->as_node2d()) return n2->global_position();
    return {};
}

// The actors' own fields by their names.
void actor_fields(const engine::Node& node, Json& f) {
    const auto num = [](double v) { return save_detail::number(v); };
    if (const auto* d = dynamic_cast<const ::diver*>(&node)) {
        f["vect"] = vec(d->vect);
        f["speed"] = num(d->speed);
        f["onclick_pos"] = vec(d->onclick_pos);
        f["offclick_pos"] = vec(d->offclick_pos);
        f["evt_index"] = d->evt_index;
        f["evil_ob"] = d->evil_ob;
    } else if (const auto* s = dynamic_cast<const ::ship*>(&node)) {
        f["target_point"] = vec(s->target_point);
        f["random"] = num(s->random);
        f["speed"] = num(s->speed);
        f["tm"] = num(s->tm);
        f["ta"] = num(s->ta);
        f["move"] = s->move;
        f["move_lock"] = s->move_lock;
        f["memsp"] = s->memsp;
        f["mem"] = s->mem;
    } else if (const auto* b = dynamic_cast<const ::bullet*>(&node)) {
        f["target_pos"] = vec(b->target_pos);
        f["tm_suicide"] = num(b->tm_suicide);
    }
}

// `shown` is passed in because it depends on the ancestors, while `visible` is the node's own
// flag. Several checks may apply to one node, and a later write to the same key replaces the
// earlier one.
Json describe(const engine::Node& node, bool shown) {
    Json d = Json::object();
    d["type"] = type_of(node);
    d["visible"] = own_flag(node);
    d["shown"] = shown;
    d["position"] = vec(position_of(node));
    if (const auto* c = dynamic_cast<const engine::CollisionObject*>(&node)) d["kind"] = c->kind;
    if (const auto* l = dynamic_cast<const engine::Label*>(&node)) {
        d["text"] = l->text;
    } else if (const auto* b = dynamic_cast<const engine::TextButton*>(&node)) {
        d["text"] = b->text;
    } else if (const auto* bar = dynamic_cast<const engine::ProgressBar*>(&node)) {
        // A bar has no text itself, so its "caption" child supplies text and tint. A bar without
        // that child still gets its value.
        if (const auto* caption = dynamic_cast<const engine::Label*>(bar->find_child("caption"))) {
            d["text"] = caption->text;
            d["tint"] = color(caption->tint);
        }
        d["value"] = save_detail::number(bar->value);
    }
    if (const auto* w = dynamic_cast<const engine::Widget*>(&node)) {
        // Keeps the caption's tint that a progress bar has already set above; other widgets report
        // their own.
        if (!d.contains("tint")) d["tint"] = color(w->tint);
        // The widget the keys act on, and whether its ring shows it.
        if (w->has_focus()) d["focus"] = w->shows_focus() ? "ring" : "no ring";
    }
    if (const auto* i = dynamic_cast<const engine::ImageButton*>(&node)) d["face"] = i->texture_normal;
    if (const auto* s = dynamic_cast<const engine::Sprite*>(&node)) {
        d["texture"] = s->texture;
        d["tint"] = color(s->tint);
    }
    if (const auto* t = dynamic_cast<const engine::WorldTint*>(&node)) d["color"] = color(t->color);
    if (const auto* a = dynamic_cast<const engine::AnimationPlayer*>(&node)) {
        d["animation"] = a->current_animation();
        d["playing"] = a->is_playing();
    }
    if (const auto* s = dynamic_cast<const engine::SoundPlayer*>(&node)) {
        d["sound"] = s->stream();
        d["playing"] = s->is_playing();
    }
    // A stopped timer gets no time_left at all, so the key's presence tells that it is running.
    if (const auto* t = dynamic_cast<const engine::Timer*>(&node); t && !t->is_stopped())
        d["time_left"] = save_detail::number(t->time_left());
    Json fields = Json::object();
    // Both calls fill the same object, so an actor field replaces an inspected one of the same
    // name. If neither adds anything, the "fields" key is left out.
    if (const auto* i = dynamic_cast<const engine::Inspectable*>(&node)) i->inspect(fields);
    actor_fields(node, fields);
    if (!fields.empty()) d["fields"] = std::move(fields);
    return d;
}

// Depth first, a parent before its children. Hiding a node turns `shown` off for its whole
// subtree, while each descendant's `visible` stays as it is.
void walk(const engine::Node& node, const std::string& path, bool parent_shown, Json& out) {
    const bool shown = parent_shown && own_flag(node);
    out[path] = describe(node, shown);
    // A node's path is its name, not a field: only what a node describes is looked through.
    hide_secrets(out[path]);
    std::map<std::string, int> taken;
    for (const auto& child : node.children()) {
        // Siblings of one name would overwrite each other in `out`, so they are numbered from the
        // second on: two children called "coin" become "coin" and "coin#2". The count starts
        // afresh for each parent.
        const int n = ++taken[child->name()];
        const std::string name = n == 1 ? child->name() : child->name() + "#" + std::to_string(n);
        walk(*child, path + "/" + name, shown, out);
    }
}

}  // namespace

// Matches anywhere in the name and in either case, so "AuthToken" and "old_password" both count.
bool is_secret(std::string_view name) {
    std::string lower(name);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("password") != std::string::npos || lower.find("token") != std::string::npos;
}

// Changes the JSON in place, going down through arrays and objects; a bare value is left alone, as
// it has no key to judge it by.
void hide_secrets(Json& object) {
    if (object.is_array()) {
        for (Json& item : object) hide_secrets(item);
        return;
    }
    if (!object.is_object()) return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        Json& value = it.value();
        if (!is_secret(it.key())) {
            hide_secrets(value);
        } else if (!value.is_null() && !(value.is_string() && value.get_ref<const std::string&>().empty())) {
            // Replaces the value whole, even an object, an array or a zero. Null and the empty
            // string stay, so a dump still shows that a field is unset: {"token": ""} is kept,
            // {"token": "abc"} becomes {"token": "***"}.
            value = "***";
        }
    }
}

// The root counts as having a shown parent, and its name is the first part of every path.
Json nodes(engine::Node& scene_root) {
    Json out = Json::object();
    walk(scene_root, scene_root.name(), true, out);
    return out;
}

Json make(engine::SceneTree& tree, std::uint64_t tick) {
    Json dump = Json::object();
    dump["tick"] = tick;
    dump["scene"] = tree.current_scene_prefab();
    dump["global"] = store_fields::global_values(global);
    hide_secrets(dump["global"]);
    // The name may have no entry, or an entry without a profile; either way "profile" is null,
    // which hide_secrets() passes over.
    auto it = global.players.find(global.player_name);
    dump["profile"] =
        it != global.players.end() && it->second ? store_fields::profile_fields(*it->second) : Json();
    hide_secrets(dump["profile"]);
    engine::Node* scene = tree.current_scene();
    dump["nodes"] = scene ? nodes(*scene) : Json::object();
    return dump;
}

std::string text(const Json& dump) {
    return save_detail::line(dump);
}

// Returns an empty string on success and a message on failure, so callers test for emptiness.
std::string write(const std::filesystem::path& file, const Json& dump) {
    if (!engine::write_file_atomic(file, text(dump)))
        return "the state dump could not be written to " + file.string();
    return {};
}

}  // namespace state_dump
