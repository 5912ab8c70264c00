#include "Mallet.h"

#include <cmath>

#include "Art.h"

namespace art {
namespace {

using namespace assetgen;

constexpr double kPi = 3.14159265358979323846;
const Rgb kWood = RgbOf(204, 146, 84);
const Rgb kWoodShade = RgbOf(160, 104, 56);
const Rgb kWoodLight = RgbOf(232, 186, 122);
const Rgb kBand = RgbOf(112, 66, 34);
const Rgb kHandle = RgbOf(222, 176, 112);
const Rgb kGlove = RgbOf(250, 250, 246);
const Rgb kGloveShade = RgbOf(204, 208, 216);
const Rgb kStreak = RgbOf(250, 250, 244);
const Rgb kBurst = RgbOf(255, 214, 72);
const Rgb kBurstCore = RgbOf(255, 252, 232);

struct HeadSize {
    double Length;  // along the barrel's axis
    double Radius;
};
constexpr HeadSize kHead{30, 13};
constexpr HeadSize kStretchedHead{32, 12.4};  // drawn out by its speed
constexpr HeadSize kSquashedHead{27, 13.8};   // squashed by the blow
constexpr double kHandleLength = 46;
constexpr double kGripFromHandleEnd = 15;
// The striking burst lies flat on the ground a little right of the face's
// middle, where the sheet's edge leaves it room.
const Vec kBurstFromFace{5, 3};
constexpr double kBurstRadius = 19;
constexpr double kBurstFlatten = 0.72;

// One pose of the swing. Turning the handle by a positive angle lifts the
// head up and back and lowers the hand at the right.
struct PoseShape {
    Vec Face;        // middle of the striking face, from the pointer
    double TiltDeg;  // the handle's turn
    double ArmDeg;   // the cuff's turn: the forearm rises with the mallet
    HeadSize Head;
    double HandleScale;  // below 1 the handle points a little towards us
};
const PoseShape kPoses[3] = {
    {{6, -5.5}, 34, -25, kHead, 0.8},          // raised: cocked back, the face over the pointer
    {{2, -3}, 17, -6, kStretchedHead, 1},       // lowered: on its way down
    {{1, 0}, 0, 8, kSquashedHead, 1},           // striking: flat on the pointer
};

// Where the parts of one pose lie.
struct Frame {
    Vec Face;  // middle of the striking face
    Vec Dir;   // along the handle, towards the hand
    Vec Axis;  // from the face up the barrel
    HeadSize Head;
    double HandleLength;
    Vec Top() const { return Face + Axis * Head.Length; }
    Vec HandleStart() const { return Face + Axis * (Head.Length / 2) + Dir * (Head.Radius - 1); }
    Vec HandleEnd() const { return HandleStart() + Dir * HandleLength; }
    Vec Grip() const { return HandleEnd() - Dir * kGripFromHandleEnd; }
};

Vec Unit(double deg) { return {std::cos(deg * kPi / 180), std::sin(deg * kPi / 180)}; }
Vec Normal(Vec dir) { return {dir.Y, -dir.X}; }
double DegreesOf(Vec v) { return std::atan2(v.Y, v.X) * 180 / kPi; }

Vec RotateAbout(Vec p, Vec pivot, double deg) {
    const Vec u = Unit(deg), d = p - pivot;
    return pivot + Vec{d.X * u.X - d.Y * u.Y, d.X * u.Y + d.Y * u.X};
}

// An outline in ink under a fill, the way every part of the sheet is drawn.
void Inked(Canvas& c, const Contour& k, double width, const Paint& fill) {
    c.Fill(Stroke(k, width, true), Paint(kInk));
    c.Fill(k, fill);
}

// The barrel seen from the side: a rounded box along the axis.
Contour Barrel(const Frame& f, double t0, double t1, double bulge) {
    const Vec a = f.Face + f.Axis * t0, b = f.Face + f.Axis * t1, side = f.Dir;
    const Vec mid = (a + b) * 0.5;
    const double r = f.Head.Radius;
    return BezierLoop({a + side * r, mid + side * (r + bulge), mid + side * (r + bulge), b + side * r,
                       b, b, b - side * r,
                       b - side * r, mid - side * (r + bulge), mid - side * (r + bulge), a - side * r,
                       a, a, a + side * r});
}

// An end of the barrel: a flat oval across it.
Contour EndOval(const Frame& f, Vec centre, double scale, double thickness) {
    return Ellipse(centre, f.Head.Radius * scale, thickness, DegreesOf(f.Dir));
}

void Head(Canvas& c, const Frame& f) {
    const double len = f.Head.Length;
    const Contour body = Barrel(f, 0, len, 1.2);
    Inked(c, body, 2.0, Paint(kWoodShade));
    c.PushClip({body});
    c.Fill(Transformed(body, f.Dir * -3.0), Paint(kWood));
    c.Fill(Transformed(Barrel(f, 3, len - 3, 0), f.Dir * -7.5), Paint(kWoodLight));
    // Two darker bands round the barrel.
    for (double t : {6.0, len - 6.0}) {
        const Vec p = f.Face + f.Axis * t;
        c.Line({p + f.Dir * (f.Head.Radius + 2), p - f.Dir * (f.Head.Radius + 2)}, 3.4, Paint(kBand));
    }
    c.PopClip();
    // End grain on the top end: rings on a light oval.
    Inked(c, EndOval(f, f.Top(), 1, 3.6), 1.6, Paint(RgbOf(236, 200, 146)));
    c.Outline(EndOval(f, f.Top(), 0.62, 2.1), 0.7, RgbOf(176, 124, 70));
    c.Outline(EndOval(f, f.Top(), 0.28, 0.9), 0.7, RgbOf(176, 124, 70));
    // The striking face at the bottom end.
    Inked(c, EndOval(f, f.Face, 1, 3.6), 1.6, Paint(kWoodShade));
}

void Handle(Canvas& c, const Frame& f) {
    const Vec from = f.HandleStart(), to = f.HandleEnd(), up = f.Axis;
    Inked(c, {from + up * 2.6, to + up * 2.9, to - up * 2.9, from - up * 2.6}, 2.0, Paint(kHandle));
    c.Line({from + up * 1.4, to + up * 1.6}, 1.2, Paint(RgbOf(240, 206, 150)));
    c.Line({from - up * 1.6, to - up * 1.8}, 1.0, Paint(RgbOf(170, 120, 66)));
}

// Glove parts: white, shaded away from the light at the top left.
void GloveShape(Canvas& c, const Shape& s) {
    for (const Contour& k : s) c.Fill(Stroke(k, 2.0, true), Paint(kInk));
    c.Fill(s, Paint(kGloveShade));
    c.PushClip(s);
    Shape lit;
    for (const Contour& k : s) lit.push_back(Transformed(k, {-1.2, -1.6}));
    c.Fill(lit, Paint(kGlove));
    c.PopClip();
}

// A white cartoon glove round the handle: fingers wrapped round it, the
// thumb over it, and a flared cuff that follows the forearm.
void Glove(Canvas& c, const Frame& f, Vec arm) {
    const Vec grip = f.Grip(), armUp = Normal(arm);
    auto at = [&](double a, double b) { return grip + f.Dir * a + f.Axis * b; };
    auto cuffAt = [&](double a, double b) { return grip + arm * a + armUp * b; };
    GloveShape(c, {{cuffAt(6, 8.5), cuffAt(17, 11.5), cuffAt(17, -11.5), cuffAt(6, -8.5)}});
    for (double a : {9.5, 13.0}) {
        const double h = 8.6 + (a - 9.5) * 0.3;
        c.Line({cuffAt(a, h), cuffAt(a, -h)}, 0.8, Paint(RgbOf(170, 176, 190)));
    }
    const double ang = DegreesOf(f.Dir);
    GloveShape(c, {Ellipse(at(0, 0), 9.5, 8.5, ang)});
    // Four fingers curled round the front of the handle.
    for (int k = 0; k < 4; ++k) GloveShape(c, {Ellipse(at(-6.3 + 3.9 * k, -4.2), 2.6, 3.6, ang)});
    GloveShape(c, {Ellipse(at(-4, 4.6), 6.5, 3.0, ang - 8)});  // the thumb over the handle
}

// White streaks behind the top of a falling head, along the arcs its
// corners swept about the hand, thinning towards where it came from.
void SwingStreaks(Canvas& c, const Frame& f) {
    const struct {
        double Across, SweepDeg;
    } streaks[3] = {{-8, 15}, {-0.5, 12}, {7, 8}};
    for (const auto& s : streaks) {
        const Vec start = f.Top() + f.Dir * s.Across + f.Axis * 2.5;
        std::vector<Vec> arc;
        for (double d = 0; d <= s.SweepDeg + 1e-9; d += 1) arc.push_back(RotateAbout(start, f.Grip(), d));
        auto tapered = [&](double thin, double gain, Rgb colour) {
            for (size_t i = 1; i < arc.size(); ++i) {
                const double w = 1 - double(i) / double(arc.size());
                c.Line({arc[i - 1], arc[i]}, thin + gain * w, Paint(colour));
            }
        };
        tapered(2.0, 3.4, kInk);
        tapered(0.6, 3.0, kStreak);
    }
}

// A point `r` from the burst's middle in direction `deg`, on the ground.
Vec OnGround(Vec face, double deg, double r) {
    const Vec u = Unit(deg);
    return face + kBurstFromFace + Vec{u.X * r, u.Y * r * kBurstFlatten};
}

// A jagged star lying flat on the ground round the point of impact.
Contour BurstStar(Vec face, double radius) {
    Contour star;
    for (int i = 0; i < 14; ++i) {
        const double r = i % 2 ? radius * 0.52 : radius * (i % 4 ? 0.82 : 1.0);
        star.push_back(OnGround(face, i * 360.0 / 14 - 90, r));
    }
    return star;
}

// The impact behind the face: a yellow burst with a white flash in it.
void Burst(Canvas& c, Vec face) {
    Inked(c, BurstStar(face, kBurstRadius), 1.8, Paint(kBurst));
    c.Fill(BurstStar(face, kBurstRadius * 0.74), Paint(kBurstCore));
}

// Short strokes flying out of the burst, on the side away from the sheet's
// edge.
void ImpactRays(Canvas& c, Vec face) {
    for (double deg : {-30.0, -6.0, 18.0, 42.0}) {
        const std::vector<Vec> ray{OnGround(face, deg, kBurstRadius * 1.18), OnGround(face, deg, kBurstRadius * 1.5)};
        c.Line(ray, 3.2, Paint(kInk));
        c.Line(ray, 1.4, Paint(kBurstCore));
    }
}

}  // namespace

void DrawMalletPose(Canvas& c, Vec pointer, Swing pose) {
    const PoseShape& p = kPoses[int(pose)];
    const Vec dir = Unit(p.TiltDeg);
    const Frame f{pointer + p.Face, dir, Normal(dir), p.Head, kHandleLength * p.HandleScale};
    if (pose == Swing::Striking) Burst(c, f.Face);
    if (pose == Swing::Lowered) SwingStreaks(c, f);
    Handle(c, f);
    Head(c, f);
    Glove(c, f, Unit(p.ArmDeg));
    if (pose == Swing::Striking) ImpactRays(c, f.Face);
}

}  // namespace art
