/*
 * Paints a faceted gem on a violet rounded square and returns it as RGBA bytes with straight
 * alpha. Each pixel is sampled on a 4 by 4 grid: a sample outside the square adds nothing, one
 * inside takes the colour of the first facet containing it, or else the background gradient. The
 * shapes sit at fixed pixel coordinates, so changing LOGO_SIZE would stretch the gradient but not
 * the shapes.
 */
#include "logo_drawing.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace vantrell::ui {
namespace {

struct Point {
    float x;
    float y;
};

struct Colour {
    float r, g, b;
};

struct Facet {
    std::vector<Point> corners;  // convex, any winding
    Colour colour;
};

// A point is inside when no two edges see it on opposite sides, whichever way the corners wind. A
// zero cross product counts for neither side, so points on an edge are inside. For the facet (100,
// 70), (156, 70), (128, 110), the point (128, 80) gives 560, 840 and 840 and is in; (128, 60)
// gives -560, then 1400, and is out.
bool inside_convex(const std::vector<Point>& poly, Point p) {
    bool positive = false;
    bool negative = false;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point a = poly[i];
        const Point b = poly[(i + 1) % poly.size()];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        positive = positive || cross > 0.0f;
        negative = negative || cross < 0.0f;
    }
    return !(positive && negative);
}

bool inside_rounded_square(Point p, float min, float max, float radius) {
    if (p.x < min || p.x > max || p.y < min || p.y > max) return false;
    // With bounds 6 and 250 and radius 52, the clamp range is 58 to 198. The point (10, 10) clamps
    // to (58, 58), and 4608 exceeds 2704, so the corner is cut. The radius must not exceed half
    // the side, or the clamp bounds would cross.
    const float cx = std::clamp(p.x, min + radius, max - radius);
    const float cy = std::clamp(p.y, min + radius, max - radius);
    const float dx = p.x - cx;
    const float dy = p.y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

// Side view of a brilliant cut: crown above the girdle, pavilion down to the culet.
std::vector<Facet> gem_facets() {
    const Point table_l{100, 70}, table_r{156, 70};
    const Point girdle_l{50, 110}, girdle_r{206, 110};
    const Point crown_l{110, 110}, crown_r{146, 110}, crown_m{128, 110};
    const Point culet{128, 206};
    const Colour lightest{232, 245, 255}, light{196, 226, 253}, medium{160, 204, 247}, dark{118, 170, 232},
        darkest{96, 146, 214};
    return {
        {{girdle_l, table_l, crown_l}, light},
        {{table_l, crown_m, crown_l}, lightest},
        {{table_l, table_r, crown_m}, {244, 250, 255}},
        {{table_r, crown_r, crown_m}, lightest},
        {{table_r, girdle_r, crown_r}, medium},
        {{girdle_l, crown_l, culet}, medium},
        {{crown_l, crown_m, culet}, light},
        {{crown_m, crown_r, culet}, dark},
        {{crown_r, girdle_r, culet}, darkest},
    };
}

}  // namespace

std::vector<std::uint8_t> draw_logo() {
    constexpr int samples = 4;  // per axis, for smooth edges
    const std::vector<Facet> facets = gem_facets();
    std::vector<std::uint8_t> pixels(LOGO_BYTES);
    for (int y = 0; y < LOGO_SIZE; ++y) {
        for (int x = 0; x < LOGO_SIZE; ++x) {
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied sums
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const Point p{x + (sx + 0.5f) / samples, y + (sy + 0.5f) / samples};
                    if (!inside_rounded_square(p, 6.0f, 250.0f, 52.0f)) continue;
                    // Violet, lighter at the top.
                    const float t = p.y / LOGO_SIZE;
                    Colour c{142 - 52 * t, 108 - 46 * t, 240 - 44 * t};
                    for (const Facet& facet : facets) {
                        if (inside_convex(facet.corners, p)) {
                            c = facet.colour;
                            break;
                        }
                    }
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += 1.0f;
                }
            }
            const std::size_t at = (static_cast<std::size_t>(y) * LOGO_SIZE + static_cast<std::size_t>(x)) * 4;
            if (a > 0.0f) {
                // Dividing by the covered samples instead of all 16 keeps edge colours undarkened,
                // as coverage goes into alpha alone. With 4 samples inside, alpha is 63.75,
                // rounded to 64.
                pixels[at + 0] = static_cast<std::uint8_t>(std::lround(r / a));
                pixels[at + 1] = static_cast<std::uint8_t>(std::lround(g / a));
                pixels[at + 2] = static_cast<std::uint8_t>(std::lround(b / a));
                pixels[at + 3] = static_cast<std::uint8_t>(std::lround(255.0f * a / (samples * samples)));
            }
        }
    }
    return pixels;
}

}  // namespace vantrell::ui
