#pragma once
// Canvas: drawing on an SDL renderer, and the walk that draws a scene (world, then screen layers).
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/color.h"
#include "engine/node.h"
#include "engine/node2d.h"
#include "engine/rect.h"
#include "engine/texture_cache.h"
#include "engine/vec2.h"

namespace engine {

class Camera;

/// The axis-aligned box around a local rectangle once mapped by `t`.
Rect transformed_bounds(const Transform2D& t, const Rect& local);

/// Marks a subtree drawn in screen pixels above the world, untouched by the camera and the world
/// tint (the HUD). Layers draw in order of `layer`, then tree order.
class ScreenLayer : public Node {
  public:
    using Node::Node;
    int layer = 1;
};

/// A colour that multiplies everything the world layer draws (the scene tint). The first visible one
/// met in tree order counts.
class WorldTint : public Node {
  public:
    using Node::Node;
    Color color = Color::white();
    bool visible = true;
};

/// One copy as the canvas hands it to SDL (for replaying a frame's draws in measurements): a texture
/// copy, or a filled rectangle when `texture` is null.
struct DrawCommand {
    SDL_Texture* texture;  // not owned
    SDL_Rect src;
    SDL_FRect dst;
    double degrees;
    SDL_FPoint pivot;
    SDL_RendererFlip flip;
    SDL_Color color;
    SDL_BlendMode blend;
};

/// Draws textures and shapes through an SDL renderer, in the local space of the node being drawn.
/// The renderer must outlive the canvas.
class Canvas {
  public:
    explicit Canvas(SDL_Renderer* renderer, TextureCache::Resolver resolver = {});
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    TextureCache& textures() { return textures_; }
    /// Whether `texture` was made by this canvas (not by another one, gone or alive, that may have
    /// stood at the same address): pictures kept between frames are checked with this before use.
    bool owns(const Texture& texture) const { return texture.of_renderer(alive_); }
    /// An owned texture made from a surface (text, generated pictures); null on failure.
    std::unique_ptr<Texture> make_texture(SDL_Surface& surface) const;
    /// The renderer's output in pixels.
    Vec2 output_size() const;

    /// Widget scale for this screen (1 at a 720-pixel-high output), set by the app.
    double ui_scale() const { return ui_scale_; }
    void set_ui_scale(double s) { ui_scale_ = s > 0 ? s : 1.0; }
    void set_clear_color(Color c) { clear_color_ = c; }
    Color clear_color() const { return clear_color_; }

    // --- the view of the world ---
    /// Output pixels per world pixel at zoom 1 (1 unless set; the app sets it from the output size, so
    /// every screen shows the same stretch of the world). Values that are not positive count as 1.
    void set_view_scale(double s) { view_scale_ = s > 0 && std::isfinite(s) ? s : 1.0; }
    double view_scale() const { return view_scale_; }
    /// Centres the view on a world point; zoom is a view scale (2 shows twice the width and height),
    /// relative to the view scale.
    void set_view(Vec2 center, Vec2 zoom);
    /// No camera: world (0, 0) at the top-left corner of the output, one world pixel per pixel.
    void clear_view();
    Vec2 view_center() const { return view_center_; }
    Vec2 view_zoom() const { return view_zoom_; }
    /// World to output pixels under the current view.
    const Transform2D& view() const { return view_; }
    Vec2 world_to_screen(Vec2 p) const { return view_.xform(p); }
    Vec2 screen_to_world(Vec2 p) const { return view_.affine_inverse().xform(p); }
    /// The part of the world the view shows.
    Rect visible_world_rect() const;

    /// A base tint for the world layer (multiplied with any WorldTint of the scene).
    void set_world_tint(Color c) { world_tint_ = c; }
    Color world_tint() const { return world_tint_; }

    // --- drawing, in the local space of the current node ---
    /// Where local coordinates go: `node_to_layer` places them in the world (world layer, seen through
    /// the view and the world tint) or in screen pixels (screen layer).
    void set_transform(const Transform2D& node_to_layer, bool world_layer);
    const Transform2D& node_transform() const { return node_to_layer_; }
    bool in_world_layer() const { return world_layer_; }

    /// Draws `region` of the texture (all of it when empty) stretched over the local rectangle `dest`.
    void draw_texture(const Texture& texture, const std::optional<Rect>& region, const Rect& dest,
                      Color tint = Color::white(), bool flip_h = false, bool flip_v = false);
    /// The whole texture with its top-left corner at a local point, at its own size.
    void draw_texture(const Texture& texture, Vec2 top_left, Color tint = Color::white());
    void fill_rect(const Rect& local, Color color);
    /// An outline of `width` pixels drawn inside the local rectangle.
    void draw_rect(const Rect& local, Color color, double width = 1.0);
    /// Lays a translucent colour over the local rectangle as fill_rect does (to within 1/255 a channel),
    /// blending the output's pixels in place, several times faster than SDL's software fill: for a
    /// software renderer drawing on its output (not into a texture) of 32-bit pixels, the rectangle not
    /// turned. Pixels whose centres lie inside the rectangle are covered. False, nothing drawn, where
    /// this cannot be done: draw it another way then.
    bool tint_rect(const Rect& local, Color color);
    /// The surface a renderer made by SDL_CreateSoftwareRenderer draws on, which tint_rect blends into
    /// (a window's software renderer needs none: its window's surface is found). Null forgets it; it
    /// must outlive the canvas or be forgotten first.
    void set_output_surface(SDL_Surface* surface) { output_surface_ = surface; }
    /// Lays `picture` (premultiplied 32-bit pixels in the output's own format, see
    /// make_output_picture) with its top-left corner at the output pixel (x, y), straight on the
    /// output's pixels as tint_rect does, several times faster than copying a texture of it: where the
    /// picture is clear nothing is touched. False, nothing drawn, where this cannot be done.
    bool overlay_picture(const SDL_Surface& picture, int x, int y);
    /// `source` stretched to w x h pixels, premultiplied, in the format overlay_picture takes on this
    /// canvas's output; null where overlay_picture cannot be used.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> make_output_picture(SDL_Surface& source, int w,
                                                                             int h) const;

    // --- frames ---
    /// Fills the whole output with the clear colour.
    void clear();
    /// Draws a scene: the world through the current camera (tinted, culled, by z_index then tree order),
    /// then each ScreenLayer in screen pixels.
    void draw_tree(Node& root);
    /// A whole frame: the output filled with the clear colour under this frame's world tint (the open
    /// water darkens with the world), then the scene.
    void render_frame(Node& root);

    /// What the last draw_tree did.
    struct Stats {
        int world_drawn = 0;  // world nodes whose draw() ran
        int culled = 0;       // world nodes skipped as out of view
        int screen_drawn = 0;
        int targets_painted = 0;  // draw_into calls (pictures made anew this frame)
    };
    const Stats& stats() const { return stats_; }
    /// While set, every copy and filled rectangle the frame issues to SDL is also appended to `out`
    /// (null stops it), exactly as issued: ready-made copies by their visible parts. Sheared pictures,
    /// drawn as triangles, are not recorded.
    void record_draws(std::vector<DrawCommand>* out) { record_ = out; }
    bool recording_draws() const { return record_ != nullptr; }

    /// Whether scaled, mirrored and turned pictures are drawn from ready-made copies (see
    /// TransformCache). On by default for a software renderer that can draw into textures; a GPU scales
    /// for nothing.
    bool transform_cache_enabled() const { return use_transformed_; }
    void set_transform_cache_enabled(bool on) { use_transformed_ = on; }

    /// Whether layers that change seldom are better painted ahead into textures and copied (the lit
    /// sand a band of rows a frame, the water's tint in tiles) than drawn afresh every frame. On for a
    /// software renderer, where every blended pixel is the processor's work; off for a GPU, which blends
    /// a layer for next to nothing but waits whenever the drawing turns to a texture in the middle of a
    /// frame (a browser's WebGL asks its GPU process and waits for the answer there).
    bool premade_layers() const { return premade_layers_; }
    void set_premade_layers(bool on) { premade_layers_ = on; }

    /// A texture the size of w x h pixels that can be drawn into (opaque ones copy faster); null when the
    /// renderer cannot draw into textures.
    std::unique_ptr<Texture> make_target(int w, int h, bool opaque) const;
    /// Runs `paint` with the drawing going into `target` (cleared to transparent first) in its own pixels,
    /// outside the world layer; the previous target and transform come back afterwards. False when the
    /// renderer refused the target.
    bool draw_into(Texture& target, const std::function<void()>& paint);
    /// The same for the rows [top, top + rows) of `target` only: they are cleared and the drawing is
    /// clipped to them; the rest of the target keeps its pixels.
    bool draw_into_rows(Texture& target, int top, int rows, const std::function<void()>& paint);

  private:
    bool paint_target(Texture& target, const SDL_Rect* rows, const std::function<void()>& paint);
    /// The pixels a software renderer draws on when they can be written directly (drawing on its
    /// output, one to one, 32-bit pixels with whole-byte channels); null otherwise.
    SDL_Surface* direct_output() const;
    /// The output's pixels drawing may touch now: all of `out` within the renderer's clip. False when
    /// the clip leaves none.
    bool output_area(const SDL_Surface& out, SDL_Rect& area) const;
    /// Draws `src` of the texture over the local rectangle `dest` placed by `m` (any turn, stretch or
    /// mirror) straight on the output's pixels in one pass, tinted by `color`, mirrored further as asked:
    /// several times faster than SDL's software turn, which makes and frees a turned copy each time.
    /// False, nothing drawn, where the output's pixels cannot be reached, and while draws are recorded.
    bool draw_direct(const Texture& texture, const SDL_Rect& src, const Rect& dest, const Transform2D& m,
                     Color color, bool flip_h, bool flip_v);
    struct Item {
        const Node2D* node;
        Transform2D transform;
        int z;
        std::uint32_t order;
        std::optional<Rect> clip;  // screen layers: the pixels it may touch, from its clipping parents
    };
    struct Layer {
        const ScreenLayer* layer;
        std::uint32_t order;
    };
    void visit(const Node& node, const Transform2D& parent, int parent_z, bool drawable, bool world,
               std::vector<Item>& out, const std::optional<Rect>& clip = std::nullopt);
    void draw_frame(Node& root, bool clear_first);
    void draw_items(std::vector<Item>& items, bool world);
    /// Sets the tint and the blend mode the copy needs; returns the blend mode.
    SDL_BlendMode apply_color(const Texture& t, Color c) const;
    Color effective(Color c) const { return world_layer_ ? c * frame_tint_ : c; }
    Transform2D full_transform() const { return world_layer_ ? view_ * node_to_layer_ : node_to_layer_; }

    SDL_Renderer* renderer_;
    std::shared_ptr<const void> alive_;  // textures test this before freeing themselves
    TextureCache textures_;
    double ui_scale_ = 1.0;
    double view_scale_ = 1.0;
    Color clear_color_ = Color::black();
    Color world_tint_ = Color::white();
    Color frame_tint_ = Color::white();
    Vec2 view_center_{0, 0};
    Vec2 view_zoom_{1, 1};
    bool has_view_ = false;
    Transform2D view_;
    Transform2D node_to_layer_;
    bool world_layer_ = true;
    Stats stats_;
    std::vector<DrawCommand>* record_ = nullptr;  // not owned
    bool use_transformed_ = false;
    bool software_ = false;
    bool premade_layers_ = false;
    SDL_Surface* output_surface_ = nullptr;  // not owned
    // Reused between frames so a frame allocates nothing once warm.
    std::vector<Item> world_items_;
    std::vector<Item> screen_items_;
    std::vector<Layer> layers_;
    const Camera* frame_camera_ = nullptr;
    Vec2 frame_camera_center_{0, 0};
    std::uint32_t order_ = 0;
    const WorldTint* frame_world_tint_ = nullptr;
};

/// A picture kept in a texture and made anew a band of rows per frame, so that remaking it never costs
/// one frame the whole picture: the last finished picture is shown while the next one is painted into a
/// second texture, which takes its place once whole. Pictures are told apart by a version number.
class BandedTarget {
  public:
    /// Draws the picture of a version into the target in its own pixels (the canvas clips it to the
    /// band being painted).
    using Paint = std::function<void(std::uint64_t version)>;

    /// A w x h picture painted in `bands` bands (at least 1).
    BandedTarget(int w, int h, bool opaque, int bands);

    /// The picture to show this frame, wanting `version`. The first picture is painted whole at once;
    /// after that a version other than the shown one is painted a band per call, and a version wanted
    /// while another is half painted waits until that one is finished. Null when the renderer cannot
    /// draw into textures (failed() then stays true: draw the picture directly instead). `at_once`
    /// paints the wanted version whole now, dropping any half-painted one (for a picture that has fallen
    /// too far behind, as when frames are drawn seldom).
    const Texture* show(Canvas& canvas, std::uint64_t version, const Paint& paint, bool at_once = false);
    /// The version of the picture show() returns.
    std::optional<std::uint64_t> shown() const { return shown_; }
    /// Whether a picture is half painted.
    bool painting() const { return next_version_.has_value(); }
    bool failed() const { return failed_; }
    int bands() const { return bands_; }

  private:
    int w_, h_;
    bool opaque_;
    int bands_;
    bool failed_ = false;
    std::unique_ptr<Texture> shown_texture_;
    std::unique_ptr<Texture> next_texture_;
    std::optional<std::uint64_t> shown_;
    std::optional<std::uint64_t> next_version_;
    int next_band_ = 0;
};

}  // namespace engine
