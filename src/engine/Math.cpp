#include "Math.hpp"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Most nodes are not turned at all: their angles skip the library's trigonometry, with the
// very values it gives for a zero (a negative zero's sine included).
float cos_deg(float degrees) {
    return degrees == 0 ? 1.0f : std::cos(degrees * kDegToRad);
}
float sin_deg(float degrees) {
    return degrees == 0 ? degrees : std::sin(degrees * kDegToRad);
}
} // namespace

Affine Affine::from_trs(Vec3 position, Vec3 euler_deg, Vec3 scale) {
    // Turning about x or y foreshortens the flat picture, which is how a card flip looks in 2D.
    const float sx = scale.x * cos_deg(euler_deg.y);
    const float sy = scale.y * cos_deg(euler_deg.x);
    const float cz = cos_deg(euler_deg.z);
    const float sz = sin_deg(euler_deg.z);
    Affine m;
    m.a = cz * sx;
    m.b = sz * sx;
    m.c = -sz * sy;
    m.d = cz * sy;
    m.tx = position.x;
    m.ty = position.y;
    m.tz = position.z;
    return m;
}

Affine Affine::operator*(const Affine& in) const {
    Affine m;
    m.a = a * in.a + c * in.b;
    m.b = b * in.a + d * in.b;
    m.c = a * in.c + c * in.d;
    m.d = b * in.c + d * in.d;
    m.tx = a * in.tx + c * in.ty + tx;
    m.ty = b * in.tx + d * in.ty + ty;
    m.tz = tz + in.tz;
    return m;
}

Vec3 Affine::apply(Vec3 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz};
}

std::optional<Affine> Affine::inverse() const {
    if (is_singular())
        return std::nullopt;
    const float det = a * d - b * c;
    Affine m;
    m.a = d / det;
    m.b = -b / det;
    m.c = -c / det;
    m.d = a / det;
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    m.tz = -tz;
    return m;
}

} // namespace engine
