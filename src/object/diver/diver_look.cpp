#include "object/diver/diver_look.h"

#include <algorithm>

namespace diver_look {

namespace {

using engine::FigurePart;
using engine::Rect;

// The pieces of a figure sheet (192 x 96 pixels), each drawn pointing along +x from its joint.
constexpr Rect kTorso{0, 0, 72, 46};
constexpr Rect kHead{76, 0, 30, 28};
constexpr Rect kUpperArm{110, 0, 32, 14};
constexpr Rect kForearm{146, 0, 36, 14};
constexpr Rect kThigh{0, 50, 34, 18};
constexpr Rect kShin{38, 50, 32, 16};
constexpr Rect kFin{74, 50, 46, 26};

// Rest pose: arms reaching forward and folded, legs trailing a little apart.
constexpr double kArmRest = -0.5;
constexpr double kForearmRest = 0.9;
constexpr double kLegRest = 3.2616;  // half a turn and a little outward
constexpr double kShinRest = -0.05;
constexpr engine::Vec2 kMirror{1, -1};

}  // namespace

const std::vector<FigurePart>& figure_parts() {
    static const std::vector<FigurePart> parts = {
        // name      parent    joint        piece      pivot     rest turn      scale    z
        {"fund", "", {0, 0}},
        {"tors", "", {0, 0}, kTorso, {36, 23}},
        {"hand", "fund", {34, 0}, kHead, {4, 14}, 0.0, {1, 1}, 1},
        {"l_ruka", "fund", {22, -17}, kUpperArm, {4, 7}, kArmRest, {1, 1}, -1},
        {"r_ruka", "fund", {22, 17}, kUpperArm, {4, 7}, -kArmRest, kMirror, -1},
        {"l_kist", "l_ruka", {26, 0}, kForearm, {3, 7}, kForearmRest},
        {"r_kist", "r_ruka", {26, 0}, kForearm, {3, 7}, kForearmRest},
        {"l_bedr", "fund", {-26, -10}, kThigh, {3, 9}, kLegRest, {1, 1}, -1},
        {"r_bedr", "fund", {-26, 10}, kThigh, {3, 9}, -kLegRest, kMirror, -1},
        {"l_stup", "l_bedr", {28, 0}, kShin, {3, 8}, kShinRest},
        {"r_stup", "r_bedr", {28, 0}, kShin, {3, 8}, kShinRest},
        {"l_last", "l_stup", {26, 0}, kFin, {4, 13}},
        {"r_last", "r_stup", {26, 0}, kFin, {4, 13}},
    };
    return parts;
}

const std::vector<FigurePart>& water_overlays() {
    static const std::vector<FigurePart> overlays = [] {
        std::vector<FigurePart> out;
        for (const char* part : {"tors", "l_bedr", "r_bedr", "l_stup", "r_stup", "l_last", "r_last"}) {
            const FigurePart* p = find_part(part);
            // Hidden until the water animation shows it; it draws over its own part.
            out.push_back({std::string(part) + "_water", part, {0, 0}, p->region, p->pivot});
        }
        return out;
    }();
    return overlays;
}

const FigurePart* find_part(std::string_view name) {
    const auto& parts = figure_parts();
    auto it = std::find_if(parts.begin(), parts.end(), [&](const FigurePart& p) { return p.name == name; });
    return it == parts.end() ? nullptr : &*it;
}

std::string figure_texture(int skin) {
    return "object/diver/resourse/diver_texture_" + std::to_string(skin) + ".png";
}
std::string shadow_texture(int skin) {
    return "object/diver/resourse/diver_texture_shadow_" + std::to_string(skin) + ".png";
}
std::string water_texture(int skin) {
    return "object/diver/resourse/diver_texture_water_" + std::to_string(skin) + ".png";
}

}  // namespace diver_look
