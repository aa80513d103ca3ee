#pragma once

// Animates the texture of the node's line strip: every 1 / fps seconds the next texture of the
// active list (`fix_textures` when `fix_line`, else `textures`) becomes the line's texture.
// line_texture logs "line_text" at each step through `textures`; line_texture1 is the same
// animation without the log.

#include "engine/Component.hpp"
#include "engine/Describe.hpp"

#include <string>
#include <vector>

namespace engine {
struct LineStrip;
}

namespace puzzles {

class line_texture : public engine::Component {
  public:
    bool fix_line = false;
    std::vector<std::string> textures;
    std::vector<std::string> fix_textures;
    float fps = 30;

    // Code fields.
    engine::LineStrip* lineRenderer = nullptr;
    int animationStep = 0;
    float fpsCounter = 0;

    line_texture() = default;
    static void describe(engine::Describe<line_texture>& d);

    void on_created() override;
    void update() override;

  protected:
    explicit line_texture(bool logs_steps) : logs_steps_(logs_steps) {}
    template <class T> static void describe_fields(engine::Describe<T>& d) {
        d.field("fix_line", &line_texture::fix_line)
            .field("textures", &line_texture::textures)
            .field("fix_textures", &line_texture::fix_textures)
            .field("fps", &line_texture::fps);
    }

  private:
    [[nodiscard]] const std::vector<std::string>& active_list() const;
    void step();

    bool logs_steps_ = true;
};

} // namespace puzzles
