/*
 * Supplies the point, rectangle and matrix types used to place nodes. Matrices chain from parent
 * to child with operator*, and inverse takes a point back the other way.
 */
#pragma once
// 2D affine transforms: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#include <cmath>

namespace eng {

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return !(w > 0 && h > 0); }
    // The right and bottom edges are excluded, so rectangles that share an edge do not both claim
    // a point on it.
    bool contains(double px, double py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotate(double radians) {
        double cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // this * o: apply o first, then this.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point apply(Point p) const { return apply(p.x, p.y); }
    double determinant() const { return a * d - b * c; }
    bool invertible() const { return determinant() != 0 && std::isfinite(determinant()); }
    Affine inverse() const {
        double det = determinant();
        // No inverse exists: the zero matrix sends every point to 0, 0, so callers that must tell
        // this apart ask invertible() first.
        if (det == 0 || !std::isfinite(det)) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone through the inverted linear part: scale 2 with tx 10 gives ia
        // 0.5 and tx -5, so x = 14 maps back to 2.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace eng
