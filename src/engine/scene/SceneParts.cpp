/*
 * Fills a node's built-in parts from the keys of its JSON object. SceneParts::read offers each
 * part key to read_part, which wraps the value in a SceneObject, lets a small reader add the part
 * and copy its fields, then reports the keys nobody asked for. Animation goes deeper, from player
 * to clips to events and tracks, and to the keys of a track. Wrong values are reported and reading
 * goes on, so one pass can show many problems. Track targets are only recorded in SceneReferences,
 * because the nodes they name may not exist yet.
 */
#include "engine/scene/SceneParts.hpp"

#include "engine/ClassInfo.hpp"
#include "engine/Node.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/SceneReferences.hpp"
#include "engine/scene/SceneValue.hpp"
#include "engine/scene/SceneValueReader.hpp"

#include <sstream>

namespace engine {

namespace {

// The position of the matching name in `names` is cast to the enum, so the list must follow the
// order and values of the enumerators. With an absent or unknown name `out` keeps its default.
template <class E>
void read_choice(SceneObject& object, const SceneValueReader& values, std::string_view key,
                 std::initializer_list<std::string_view> names, E& out) {
    std::size_t index = 0;
    const SceneValue* v = object.take(key);
    if (v && values.read_choice(*v, object.where(key), names, index))
        out = static_cast<E>(index);
}

// Calls `each` for every object of the array under `key`; other elements are reported.
template <class Each>
void for_each_object(SceneObject& parent, const SceneValueReader& values, std::string_view key,
                     Each&& each) {
    const SceneValue* list = parent.take(key);
    if (!list)
        return;
    const SceneWhere where = parent.where(key);
    if (!list->is_array()) {
        values.report().error(where, "expected an array [...], found " + list->describe());
        return;
    }
    const auto items = list->elements();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // An element that is not an object is reported by this constructor, with its index in the
        // place, and the loop goes on to the next one.
        SceneObject object(values, items[i], where.element(i));
        if (object.is_object())
            each(object);
        // Must follow `each`, whose reads are what make keys known. For an element that is not an
        // object it does nothing.
        object.report_unknown_keys();
    }
}

void read_sprite(SceneObject& o, const SceneValueReader& values, Sprite& s) {
    o.read("picture", s.picture);
    o.read("color", s.color);
    o.read("sorting_order", s.sorting_order);
    o.read("size", s.size);
    o.read("enabled", s.enabled);
    read_choice(o, values, "mask_interaction",
                {"none", "visible_inside_mask", "visible_outside_mask"}, s.mask_interaction);
}

void read_mask(SceneObject& o, SpriteMask& m) {
    o.read("picture", m.picture);
    o.read("size", m.size);
    o.read("front_order", m.front_order);
    o.read("back_order", m.back_order);
    o.read("enabled", m.enabled);
}

void read_text(SceneObject& o, TextLabel& t) {
    o.read("text", t.text);
    o.read("font_size", t.font_size);
    o.read("color", t.color);
    o.read("size", t.size);
    o.read("enabled", t.enabled);
}

void read_image(SceneObject& o, const SceneValueReader& values, UiImage& image) {
    o.read("picture", image.picture);
    o.read("color", image.color);
    o.read("size", image.size);
    // Read into a copy first, so that a value out of range, such as 1.5, is reported and never
    // reaches the image. When the key is absent the copy still holds the default, and storing it
    // back changes nothing.
    float fill = image.fill_amount;
    if (o.read("fill_amount", fill) && (fill < 0 || fill > 1))
        values.report().error(o.where("fill_amount"), "goes from 0 to 1");
    else
        image.fill_amount = fill;
    read_choice(o, values, "fill_method", {"horizontal", "vertical", "radial360"},
                image.fill_method);
    o.read("enabled", image.enabled);
}

void read_raw_image(SceneObject& o, RawImage& image) {
    o.read("picture", image.picture);
    o.read("color", image.color);
    o.read("size", image.size);
    o.read("enabled", image.enabled);
}

void read_line(SceneObject& o, const SceneValueReader& values, LineStrip& line) {
    if (const SceneValue* points = o.take("points")) {
        const SceneWhere where = o.where("points");
        if (!points->is_array())
            values.report().error(where, "expected an array of [x, y] or [x, y, z], found " +
                                             points->describe());
        const auto items = points->elements();
        // The point is appended before it is read, so point i of the file stays point i of the
        // line even if its value is refused.
        for (std::size_t i = 0; i < items.size(); ++i)
            values.read(items[i], where.element(i), line.points.emplace_back());
    }
    o.read("start_width", line.start_width);
    o.read("end_width", line.end_width);
    o.read("texture", line.texture);
    o.read("color", line.color);
    o.read("sorting_order", line.sorting_order);
    o.read("enabled", line.enabled);
}

void read_particles(SceneObject& o, ParticleEmitter& p) {
    o.read("picture", p.picture);
    o.read("start_size", p.start_size);
    o.read("burst_count", p.burst_count);
    o.read("lifetime", p.lifetime);
    o.read("playing", p.playing);
}

void read_audio(SceneObject& o, AudioSource& a) {
    o.read("clip", a.clip);
    o.read("volume", a.volume);
    o.read("pitch", a.pitch);
    o.read("loop", a.loop);
}

void read_collider(SceneObject& o, BoxCollider& c) {
    o.read("size", c.size);
    o.read("offset", c.offset);
    o.read("trigger", c.is_trigger);
    o.read("enabled", c.enabled);
}

std::string format_seconds(float seconds) {
    std::ostringstream out;
    out << seconds << " s";
    return out.str();
}

// Looks at the components attached so far, so a check made before they are attached would refuse
// valid operations.
bool has_operation(const Node& node, const std::string& operation) {
    for (const auto& c : node.components())
        if (c->class_info().operation(operation))
            return true;
    return false;
}

// The forms of a key for each track property: the time, then the value.
std::string_view key_forms(TrackProperty property) {
    switch (property) {
    case TrackProperty::Position:
        return "[time, x, y] or [time, x, y, z]";
    case TrackProperty::Scale:
        return "[time, s], [time, x, y] or [time, x, y, z]";
    case TrackProperty::Rotation:
        return "[time, z] or [time, x, y, z]";
    case TrackProperty::Alpha:
        return "[time, alpha]";
    }
    return {};
}

// `size` counts the time too: a Position of size 3 is [time, x, y]. Rotation refuses size 3,
// because it is either one angle about z or all three. No size above 4 fits, which read_key relies
// on for its buffer.
bool key_size_fits(TrackProperty property, std::size_t size) {
    switch (property) {
    case TrackProperty::Position:
        return size == 3 || size == 4;
    case TrackProperty::Scale:
        return size >= 2 && size <= 4;
    case TrackProperty::Rotation:
        return size == 2 || size == 4;
    case TrackProperty::Alpha:
        return size == 2;
    }
    return false;
}

// The key's value from the numbers after its time, as the transform keys of a node read.
Vec3 key_value(TrackProperty property, const float* n, std::size_t count) {
    // One number scales x and y alike and leaves z at 1: the key [0.5, 2] gives {2, 2, 1}.
    if (property == TrackProperty::Scale && count == 1)
        return {n[0], n[0], 1};
    // A single angle turns about z: the key [1, 90] gives {0, 0, 90}.
    if (property == TrackProperty::Rotation && count == 1)
        return {0, 0, n[0]};
    // A z left out must not change the node's depth scale, hence 1 for Scale and 0 otherwise: [0,
    // 2, 3] gives {2, 3, 1} as a Scale and {2, 3, 0} as a Position. Alpha travels in x, so [0,
    // 0.5] gives {0.5, 0, 0}.
    const float missing_z = property == TrackProperty::Scale ? 1.0f : 0.0f;
    return {n[0], count > 1 ? n[1] : 0, count > 2 ? n[2] : missing_z};
}

bool read_key(const SceneValueReader& values, const SceneValue& v, const SceneWhere& where,
              TrackProperty property, AnimationKey& out) {
    const auto items = v.elements();
    // Shape and element types are checked before any number is read, so a malformed key gets one
    // error that lists the accepted forms instead of one for each element. `out` is written only
    // when the whole key is good.
    bool numbers = v.is_array() && key_size_fits(property, items.size());
    for (std::size_t i = 0; numbers && i < items.size(); ++i)
        numbers = items[i].is_number();
    if (!numbers) {
        values.report().error(where, "expected " + std::string(key_forms(property)) + ", found " +
                                         v.describe());
        return false;
    }
    // Four places suffice, since key_size_fits has refused longer keys.
    float n[4] = {};
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!values.read(items[i], where, n[i]))
            return false;
    out.time = n[0];
    // The time is skipped, so `count` is one less than the size of the key.
    out.value = key_value(property, n + 1, items.size() - 1);
    return true;
}

} // namespace

// The part itself is added inside `read`, which runs only for an object: "sprite": 5 is reported
// and the node gets no sprite. An absent key adds nothing either, but take has made it known to
// the node's object.
template <class Read>
void SceneParts::read_part(SceneObject& node_object, std::string_view key, Read&& read) {
    const SceneValue* value = node_object.take(key);
    if (!value)
        return;
    SceneObject object(values_, *value, node_object.where(key));
    if (object.is_object())
        read(object);
    object.report_unknown_keys();
}

// The lambdas call the add_ functions, so a node gets a part only if its key holds an object, even
// an empty one, which leaves the part at its defaults.
void SceneParts::read(SceneObject& node_object, Node& node) {
    const SceneValueReader& v = values_;
    read_part(node_object, "sprite", [&](SceneObject& o) { read_sprite(o, v, node.add_sprite()); });
    read_part(node_object, "mask", [&](SceneObject& o) { read_mask(o, node.add_sprite_mask()); });
    read_part(node_object, "text", [&](SceneObject& o) { read_text(o, node.add_text()); });
    read_part(node_object, "image", [&](SceneObject& o) { read_image(o, v, node.add_image()); });
    read_part(node_object, "raw_image",
              [&](SceneObject& o) { read_raw_image(o, node.add_raw_image()); });
    read_part(node_object, "line", [&](SceneObject& o) { read_line(o, v, node.add_line()); });
    read_part(node_object, "particles",
              [&](SceneObject& o) { read_particles(o, node.add_particles()); });
    read_part(node_object, "audio", [&](SceneObject& o) { read_audio(o, node.add_audio()); });
    read_part(node_object, "collider",
              [&](SceneObject& o) { read_collider(o, node.add_collider()); });
    read_part(node_object, "animation", [&](SceneObject& o) { read_animation(o, node); });
}

void SceneParts::read_animation(SceneObject& object, Node& node) {
    AnimationPlayer& player = node.add_animation();
    object.read("speed", player.speed);
    object.read("play_on_start", player.play_on_start);
    for_each_object(object, values_, "clips", [&](SceneObject& clip_object) {
        AnimationClip clip;
        read_clip(clip_object, clip, node);
        // The clip is not in the player yet, so find sees only earlier clips and a clip cannot
        // clash with itself. An empty name is passed over here; read_required has reported it if
        // the key was absent.
        if (!clip.name.empty() && player.find(clip.name))
            values_.report().error(clip_object.where("name"),
                                   "another clip of this node has the name \"" + clip.name + "\"");
        player.clips.push_back(std::move(clip));
    });
}

void SceneParts::read_clip(SceneObject& object, AnimationClip& clip, Node& node) {
    object.read_required("name", clip.name, "every clip has a name");
    object.read("length", clip.length);
    object.read("loop", clip.loop);
    // Comes after "length", because each event's time is measured against clip.length; read
    // earlier, events would be compared with the default length.
    read_events(object, clip, node);
    for_each_object(object, values_, "tracks", [&](SceneObject& track_object) {
        read_track(track_object, clip.tracks.emplace_back(), node);
    });
}

void SceneParts::read_events(SceneObject& clip_object, AnimationClip& clip, const Node& node) {
    for_each_object(clip_object, values_, "events", [&](SceneObject& o) {
        AnimationEvent& event = clip.events.emplace_back();
        o.read("time", event.time);
        o.read("argument", event.argument);
        // The operation is looked up only if a name was read, so a missing one yields a single
        // error.
        if (o.read_required("operation", event.operation, "an event calls an operation") &&
            !has_operation(node, event.operation))
            values_.report().error(o.where("operation"),
                                   "no component of this node has an operation \"" +
                                       event.operation + "\"");
        // Both ends belong to the clip. With a length of 2, an event at 2 passes and one at 2.5 is
        // warned about as outside "0 to 2 s". Being a warning, it does not refuse the scene.
        if (event.time < 0 || event.time > clip.length)
            values_.report().warning(o.where("time"), "lies outside the clip (0 to " +
                                                          format_seconds(clip.length) +
                                                          "); the event never runs");
    });
}

void SceneParts::read_track(SceneObject& object, AnimationTrack& track, Node& node) {
    // Only the path is noted, along with the field name for a later error;
    // SceneReferences::resolve checks it when the tree is complete. A track without a target has
    // nothing to look up.
    if (object.read("target", track.target) && !track.target.empty())
        references_.add_track_target(node, track.target, object.where("target").field());
    // Must be read before "keys": the property decides how many numbers a key may have and what
    // they mean.
    read_choice(object, values_, "property", {"position", "scale", "rotation", "alpha"},
                track.property);
    const SceneValue* keys = object.take("keys");
    if (!keys)
        return;
    const SceneWhere where = object.where("keys");
    if (!keys->is_array()) {
        values_.report().error(where, "expected an array of keys, found " + keys->describe());
        return;
    }
    const auto items = keys->elements();
    for (std::size_t i = 0; i < items.size(); ++i) {
        AnimationKey key;
        if (!read_key(values_, items[i], where.element(i), track.property, key))
            continue;
        // Equal times are allowed; only a step back is an error. Times 0, 1, 0.5 are reported at
        // the third key. A key that could not be read was skipped, so the comparison is with the
        // last one that could.
        if (!track.keys.empty() && key.time < track.keys.back().time)
            values_.report().error(where.element(i), "keys go in time order");
        track.keys.push_back(key);
    }
}

} // namespace engine
