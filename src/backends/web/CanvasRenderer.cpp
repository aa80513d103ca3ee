/*
 * Draws the game on the page's canvas from a sorted-out list of items. collect builds that list
 * and returns its signature, by which the caller decides whether to draw; draw then walks the list
 * as last built, so collect must come first. Each item kind is reduced to one of three page calls:
 * a picture with a frame, a text, or a set of triangles. corners_ is scratch space shared by
 * images and lines, and it has to be empty again after each use.
 */
#include "backends/web/CanvasRenderer.hpp"

#include "engine/Game.hpp"
#include "engine/Node.hpp"
#include "engine/PictureStore.hpp"

#include <algorithm>
#include <cmath>
#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, fw_begin_frame, (), { Module.fw.beginFrame(); });
EM_JS(void, fw_end_frame, (), { Module.fw.endFrame(); });
// The strings are copied by UTF8ToString, but frame and corners are addresses in the program's
// memory. The page has to read them during the call, since the corners are cleared right after it.
EM_JS(void, fw_draw_picture, (const char* name, const float* frame, float w, float h, float r,
                              float g, float b, float a, const float* corners, int count), {
    Module.fw.drawPicture(UTF8ToString(name), frame, w, h, r, g, b, a, corners, count);
});
EM_JS(void, fw_draw_text, (const char* text, const float* frame, int size, int wrap, float scale,
                           float r, float g, float b, float a), {
    Module.fw.drawText(UTF8ToString(text), frame, size, wrap, scale, r, g, b, a);
});
EM_JS(void, fw_draw_triangles, (const char* name, const float* vertices, const int* indices,
                                int count, float r, float g, float b, float a), {
    Module.fw.drawTriangles(UTF8ToString(name), vertices, indices, count, r, g, b, a);
});
EM_JS(int, fw_has_picture, (const char* name), {
    return Module.fw.hasPicture(UTF8ToString(name)) ? 1 : 0;
});
EM_JS(void, fw_add_fetched, (const char* name, const char* bytes, int length), {
    Module.fw.addFetched(UTF8ToString(name), bytes, length);
});
// clang-format on

namespace web {

namespace {

// How many canvas units one local unit covers (the square root of the area scale).
float pixel_scale(const engine::Affine& m, float canvas_factor) {
    // The determinant is the area scale: axes scaled by 2 and 8 give 16, so the result is 4 times
    // the canvas factor. The absolute value keeps a mirrored node from producing the root of a
    // negative number.
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * canvas_factor;
}

// The page reads corners as pairs of floats: position, then texture coordinate.
static_assert(sizeof(engine::MeshCorner) == 4 * sizeof(float));

} // namespace

std::uint64_t CanvasRenderer::collect(engine::Game& game) {
    game_ = &game;
    return list_.build(game);
}

void CanvasRenderer::draw(engine::Game& game) {
    // Set again because frame_of, show_fetched and the text and line drawing read the game from
    // this member.
    game_ = &game;
    fw_begin_frame();
    for (const Item& item : list_.items())
        draw_item(item);
    fw_end_frame();
}

void CanvasRenderer::draw_item(const Item& item) {
    switch (item.kind) {
    case engine::DrawKind::Sprite:
        return draw_sprite(item);
    case engine::DrawKind::Text:
        return draw_text(item);
    case engine::DrawKind::Image:
        return draw_image(item);
    case engine::DrawKind::Raw: {
        const engine::RawImage& r = *item.node->raw_image();
        return draw_rect(r.picture, frame_of(item.world), r.size, r.color);
    }
    case engine::DrawKind::Line:
        return draw_line(item);
    case engine::DrawKind::Particles:
        return draw_particles(item);
    }
}

// The world transform followed by the canvas's, read off where the local axes land.
CanvasRenderer::Frame CanvasRenderer::frame_of(const engine::Affine& world,
                                               const engine::DrawMask* mask) const {
    const engine::CanvasScaler& canvas = game_->canvas();
    // The origin is subtracted from the two axis points below to leave pure directions. If the
    // origin lands on (100, 50) and the x axis on (102, 50), the first two values are 2 and 0.
    const engine::Vec2 o = canvas.world_to_screen(world.apply({0, 0, 0}));
    const engine::Vec2 x = canvas.world_to_screen(world.apply({1, 0, 0}));
    const engine::Vec2 y = canvas.world_to_screen(world.apply({0, 1, 0}));
    // Six values for the transform (x axis, y axis, origin), then four for the clip rectangle
    // (left, top, width, height). Without a mask the width stays -1, which a mask whose max is not
    // below its min cannot give.
    Frame f{x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y, 0, 0, -1, 0};
    if (mask) {
        // Masks clip as their bounds, as on the desktop.
        f[6] = std::floor(mask->min_x);
        f[7] = std::floor(mask->min_y);
        f[8] = std::ceil(mask->max_x - mask->min_x);
        f[9] = std::ceil(mask->max_y - mask->min_y);
    }
    return f;
}

// A picture fetched at run time is handed to the page once, as its bytes.
void CanvasRenderer::show_fetched(const std::string& picture) {
    // rfind from position 0 can match only at the start, so this is a prefix test. Names without
    // the prefix and pictures the page already has stop here.
    if (picture.rfind(engine::PictureStore::kPrefix, 0) != 0 || fw_has_picture(picture.c_str()))
        return;
    const platform::WebPicture* fetched = game_->pictures().find(picture);
    // A picture whose bytes are not there yet is passed over and tried again at the next draw that
    // uses it.
    if (fetched && fetched->bytes)
        fw_add_fetched(picture.c_str(), fetched->bytes->data(),
                       static_cast<int>(fetched->bytes->size()));
}

void CanvasRenderer::draw_rect(const std::string& picture, const Frame& frame, engine::Vec2 size,
                               engine::Color color) {
    // Done before the draw call, so the page has the bytes when it is asked for the name.
    show_fetched(picture);
    fw_draw_picture(picture.c_str(), frame.data(), size.x, size.y, color.r, color.g, color.b,
                    color.a, reinterpret_cast<const float*>(corners_.data()),
                    static_cast<int>(corners_.size()));
    // Emptied so that the next plain picture does not inherit this one's partial shape.
    corners_.clear();
}

void CanvasRenderer::draw_sprite(const Item& item) {
    const engine::Sprite& s = *item.node->sprite();
    // Sprites are the one kind drawn here with the list's clipping mask.
    draw_rect(s.picture, frame_of(item.world, list_.clipping_mask(item)), s.size, s.color);
}

void CanvasRenderer::draw_text(const Item& item) {
    const engine::TextLabel& t = *item.node->text();
    const float scale = pixel_scale(item.world, game_->canvas().scale_factor());
    // A node scaled down to almost nothing has no usable font size.
    if (scale <= 1e-4f || t.text.empty())
        return;
    // The size is rounded to whole pixels and kept within 1 to 512: a font size of 24 at scale 1.5
    // gives 36. The wrap width is scaled alike, so 200 becomes 300. The exact scale is passed
    // along as well.
    const int pixels = std::clamp(static_cast<int>(std::lround(t.font_size * scale)), 1, 512);
    const int wrap = std::max(1, static_cast<int>(std::lround(t.size.x * scale)));
    fw_draw_text(t.text.c_str(), frame_of(item.world).data(), pixels, wrap, scale, t.color.r,
                 t.color.g, t.color.b, t.color.a);
}

void CanvasRenderer::draw_image(const Item& item) {
    const engine::UiImage& i = *item.node->image();
    if (i.fill_amount <= 0)
        return;
    // Leaves the shape of the filled part in corners_, which draw_rect passes on and then clears.
    engine::partial_fill(i, corners_);
    draw_rect(i.picture, frame_of(item.world), i.size, i.color);
}

void CanvasRenderer::draw_line(const Item& item) {
    const engine::LineStrip& l = *item.node->line();
    // The mesh is built with the node's transform and the canvas, so no frame goes with the
    // triangles.
    engine::line_strip_mesh(l, item.world, game_->canvas(), corners_, indices_);
    if (!indices_.empty()) {
        show_fetched(l.texture);
        fw_draw_triangles(l.texture.c_str(), reinterpret_cast<const float*>(corners_.data()),
                          indices_.data(), static_cast<int>(indices_.size()), l.color.r, l.color.g,
                          l.color.b, l.color.a);
    }
    // Outside the test, so that corners left by a line without triangles do not reach the next
    // picture.
    corners_.clear();
}

void CanvasRenderer::draw_particles(const Item& item) {
    const engine::ParticleEmitter& p = *item.node->particles();
    // particles_ is a member reused from one emitter to the next. Each particle brings its own
    // transform, so each needs its own frame and draw call; its colour is white, with only the
    // alpha varying.
    engine::particle_burst(p, item.world, particles_);
    for (const engine::Particle& particle : particles_)
        draw_rect(p.picture, frame_of(particle.world), {particle.size, particle.size},
                  {1, 1, 1, particle.alpha});
}

} // namespace web
