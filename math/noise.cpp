// Perlin gradient noise over seeded lattice tables, turbulence, bias and gain, and the wave and fire
// texture generators (contract in noise.h).
//
// Precision: a coordinate plus 4096 is split into cell and fraction exactly (see Split), so the
// fraction is the exact one rounded once to a float; the gradient sums and interpolations are
// float arithmetic in the order the lattice formulas give.
//
// Speed: one wave-map refresh is 32,768 Noise3 evaluations. Noise3 has no initialisation check and
// no floor call; with SSE2 (every x86-64) it splits the three coordinates at once without a branch
// and sums four corners per instruction. The wave generator also splits each coordinate once (per
// refresh for z, per row for x, per column for y) and gathers a cell's gradients once for the
// texels that share it, then runs the same blend as Noise3, so its texels are exactly those that
// Noise3 gives. Defining WATERROOM_NOISE_SCALAR builds the plain scalar form of the same sums (same
// results), for targets without SSE2.
#include "math/noise.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__) && !defined(WATERROOM_NOISE_SCALAR)
#include <emmintrin.h>
#define NOISE_SSE2 1
#else
#define NOISE_SSE2 0
#endif

#if defined(__GNUC__)
#define NOISE_LIKELY(x) __builtin_expect(!!(x), 1)
#else
#define NOISE_LIKELY(x) (x)
#endif

namespace {

alignas(64) NoiseTables s_tables;  // zero until the first InitNoise

constexpr float NOISE_OFFSET_F = static_cast<float>(NOISE_OFFSET);

// One coordinate split into its lattice cell and fraction.
struct Axis {
    int b0;    // cell index, 0..255
    int b1;    // next cell, (b0 + 1) & 255
    float r0;  // fraction from cell b0
    float r1;  // r0 - 1: fraction from cell b1
    float s;   // smoothed r0
};

inline float SCurve(float r) { return r * r * (3.0f - 2.0f * r); }
inline float Lerp(float s, float a, float b) { return a + s * (b - a); }

inline Axis MakeAxis(int b0, float r0) {
    return {b0, (b0 + 1) & NOISE_LATTICE_MASK, r0, r0 - 1.0f, SCurve(r0)};
}

// Splits v + 4096 into its truncated integer k and the fraction r0 = t - k, with t taken exactly
// (no rounding at all, which "at least double precision" allows). In terms of v, since 4096 is a
// multiple of 256: for v >= -4096 the cell is floor(v) & 255 and r0 = v - floor(v); below -4096 t
// is negative, truncation rounds it up, and the cell is trunc(v) & 255 with r0 = v - trunc(v) in
// -1..0. Both differences are exact in float except v + 1 for v in -1..0, which is rounded once,
// as rounding the exact fraction to a float would. From 2^31 on a float is a multiple of 256:
// cell 0, fraction 0. NaN and infinity give cell 0 and a NaN fraction, so the noise is NaN and no
// index ever leaves the tables.
inline Axis Split(float v) {
    if (NOISE_LIKELY(std::fabs(v) < 2147483648.0f)) {
        int k = static_cast<int>(v);
        float f = static_cast<float>(k);
        if (v < f && v >= -NOISE_OFFSET_F) {
            --k;
            f -= 1.0f;
        }
        return MakeAxis(k & NOISE_LATTICE_MASK, v - f);
    }
    return MakeAxis(0, v - v);
}

// The lattice sum in two steps, so that the wave generator can reuse the first: LoadCell gathers
// the eight corner gradients of one lattice cell and multiplies them by the x and z fractions;
// BlendCell adds the y products and interpolates. Texels that share a cell (about seven in a row)
// share LoadCell. The per-axis terms carry the fractions in the shape the sums want; the wave
// generator builds them once per row, column and refresh, Noise3 per call.
#if NOISE_SSE2

// Corner order of the four gradients of one z plane: (x0, y0), (x1, y0), (x0, y1), (x1, y1).
struct XTerm {
    __m128 r;       // rx0, rx1, rx0, rx1
    __m128 s;       // sx in every lane
    std::size_t i;  // P[bx0]
    std::size_t j;  // P[bx1]
};
struct YTerm {
    __m128 r;  // ry0, ry0, ry1, ry1
    __m128 s;  // sy in every lane
    std::size_t b0;
    std::size_t b1;
};
struct ZTerm {
    __m128 r0;  // rz0 in every lane
    __m128 r1;  // rz1 in every lane
    float s;
    std::size_t b0;
    std::size_t b1;
};

// One cell's corners, per z plane (0 near: rz0, 1 far: rz1), in the corner order above.
struct Cell {
    __m128 xProduct[2];  // rx * g.x
    __m128 gy[2];        // g.y
    __m128 zProduct[2];  // rz * g.z
};

inline std::size_t Index(int i) { return static_cast<std::uint32_t>(i); }

inline XTerm MakeXTerm(const Axis& a) {
    return {_mm_setr_ps(a.r0, a.r1, a.r0, a.r1), _mm_set1_ps(a.s), Index(s_tables.p[a.b0]),
            Index(s_tables.p[a.b1])};
}
inline YTerm MakeYTerm(const Axis& a) {
    return {_mm_setr_ps(a.r0, a.r0, a.r1, a.r1), _mm_set1_ps(a.s), Index(a.b0), Index(a.b1)};
}
inline ZTerm MakeZTerm(const Axis& a) {
    return {_mm_set1_ps(a.r0), _mm_set1_ps(a.r1), a.s, Index(a.b0), Index(a.b1)};
}

// The three terms of a Noise3 point: the same values as Split and Make*Term, three axes at once
// and without a branch.
inline void SplitPoint(const float* v, XTerm& x, YTerm& y, ZTerm& z) {
    const __m128 point = _mm_setr_ps(v[0], v[1], v[2], 0.0f);
    // Out of range or NaN, the conversion gives 0x80000000, whose cell is 0; the fraction is then
    // replaced by v - v below.
    const __m128i truncated = _mm_cvttps_epi32(point);
    const __m128 whole = _mm_cvtepi32_ps(truncated);
    const __m128 down = _mm_and_ps(_mm_cmplt_ps(point, whole), _mm_cmpge_ps(point, _mm_set1_ps(-NOISE_OFFSET_F)));
    const __m128 floored = _mm_sub_ps(whole, _mm_and_ps(down, _mm_set1_ps(1.0f)));
    const __m128 inRange = _mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), point), _mm_set1_ps(2147483648.0f));
    const __m128 r0 = _mm_or_ps(_mm_and_ps(inRange, _mm_sub_ps(point, floored)),
                                _mm_andnot_ps(inRange, _mm_sub_ps(point, point)));
    const __m128 r1 = _mm_sub_ps(r0, _mm_set1_ps(1.0f));
    const __m128 s = _mm_mul_ps(_mm_mul_ps(r0, r0), _mm_sub_ps(_mm_set1_ps(3.0f), _mm_mul_ps(_mm_set1_ps(2.0f), r0)));
    // down is all ones (-1) where the cell is one below the truncation.
    const __m128i cells = _mm_and_si128(_mm_add_epi32(truncated, _mm_castps_si128(down)),
                                        _mm_set1_epi32(NOISE_LATTICE_MASK));
    const std::size_t bx = Index(_mm_cvtsi128_si32(cells));
    const std::size_t by = Index(_mm_cvtsi128_si32(_mm_shuffle_epi32(cells, _MM_SHUFFLE(1, 1, 1, 1))));
    const std::size_t bz = Index(_mm_cvtsi128_si32(_mm_shuffle_epi32(cells, _MM_SHUFFLE(2, 2, 2, 2))));

    const __m128 pairs = _mm_unpacklo_ps(r0, r1);  // rx0, rx1, ry0, ry1
    x.r = _mm_movelh_ps(pairs, pairs);
    x.s = _mm_shuffle_ps(s, s, _MM_SHUFFLE(0, 0, 0, 0));
    x.i = Index(s_tables.p[bx]);
    x.j = Index(s_tables.p[(bx + 1) & NOISE_LATTICE_MASK]);
    y.r = _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(3, 3, 2, 2));
    y.s = _mm_shuffle_ps(s, s, _MM_SHUFFLE(1, 1, 1, 1));
    y.b0 = by;
    y.b1 = (by + 1) & NOISE_LATTICE_MASK;
    z.r0 = _mm_shuffle_ps(r0, r0, _MM_SHUFFLE(2, 2, 2, 2));
    z.r1 = _mm_shuffle_ps(r1, r1, _MM_SHUFFLE(2, 2, 2, 2));
    z.s = _mm_cvtss_f32(_mm_shuffle_ps(s, s, _MM_SHUFFLE(2, 2, 2, 2)));
    z.b0 = bz;
    z.b1 = (bz + 1) & NOISE_LATTICE_MASK;
}

// Four gradients, transposed into their x, y and z components.
inline void LoadCorners(const float* g0, const float* g1, const float* g2, const float* g3, __m128& gx,
                        __m128& gy, __m128& gz) {
    const __m128 q0 = _mm_load_ps(g0);
    const __m128 q1 = _mm_load_ps(g1);
    const __m128 q2 = _mm_load_ps(g2);
    const __m128 q3 = _mm_load_ps(g3);
    const __m128 xy01 = _mm_unpacklo_ps(q0, q1);  // x0 x1 y0 y1
    const __m128 xy23 = _mm_unpacklo_ps(q2, q3);  // x2 x3 y2 y3
    const __m128 z01 = _mm_unpackhi_ps(q0, q1);   // z0 z1 0 0
    const __m128 z23 = _mm_unpackhi_ps(q2, q3);   // z2 z3 0 0
    gx = _mm_movelh_ps(xy01, xy23);
    gy = _mm_movehl_ps(xy23, xy01);
    gz = _mm_movelh_ps(z01, z23);
}

inline void LoadCell(Cell& cell, const XTerm& x, std::size_t by0, std::size_t by1, const ZTerm& z) {
    // Unsigned, pointer-wide indices: the table's entries are all non-negative, and the loads then
    // need no sign extension.
    const std::uint32_t* p = reinterpret_cast<const std::uint32_t*>(s_tables.p);
    const float(*g)[4] = s_tables.g3;
    const std::size_t b00 = p[x.i + by0];
    const std::size_t b10 = p[x.j + by0];
    const std::size_t b01 = p[x.i + by1];
    const std::size_t b11 = p[x.j + by1];
    const std::size_t bz[2] = {z.b0, z.b1};
    const __m128 rz[2] = {z.r0, z.r1};
    for (int plane = 0; plane < 2; ++plane) {
        __m128 gx, gz;
        LoadCorners(g[b00 + bz[plane]], g[b10 + bz[plane]], g[b01 + bz[plane]], g[b11 + bz[plane]], gx,
                    cell.gy[plane], gz);
        cell.xProduct[plane] = _mm_mul_ps(x.r, gx);
        cell.zProduct[plane] = _mm_mul_ps(rz[plane], gz);
    }
}

inline __m128 Lerp4(__m128 s, __m128 a, __m128 b) { return _mm_add_ps(a, _mm_mul_ps(s, _mm_sub_ps(b, a))); }

// (rx g.x + ry g.y) + rz g.z per corner, summed in the same order as one corner at a time, then
// the interpolation along x, y and z.
inline float BlendCell(const Cell& cell, const XTerm& x, const YTerm& y, const ZTerm& z) {
    const __m128 nearPlane =
        _mm_add_ps(_mm_add_ps(cell.xProduct[0], _mm_mul_ps(y.r, cell.gy[0])), cell.zProduct[0]);
    const __m128 farPlane =
        _mm_add_ps(_mm_add_ps(cell.xProduct[1], _mm_mul_ps(y.r, cell.gy[1])), cell.zProduct[1]);
    // Along x: (a, b) of the near plane and (a, b) of the far plane.
    const __m128 ab = Lerp4(x.s, _mm_shuffle_ps(nearPlane, farPlane, _MM_SHUFFLE(2, 0, 2, 0)),
                            _mm_shuffle_ps(nearPlane, farPlane, _MM_SHUFFLE(3, 1, 3, 1)));
    // Along y: c (near) and d (far) in lanes 0 and 1.
    const __m128 cd = Lerp4(y.s, _mm_shuffle_ps(ab, ab, _MM_SHUFFLE(2, 0, 2, 0)),
                            _mm_shuffle_ps(ab, ab, _MM_SHUFFLE(3, 1, 3, 1)));
    const float c = _mm_cvtss_f32(cd);
    const float d = _mm_cvtss_f32(_mm_shuffle_ps(cd, cd, _MM_SHUFFLE(1, 1, 1, 1)));
    return Lerp(z.s, c, d);
}

#else

struct XTerm {
    Axis a;
    int i;  // P[bx0]
    int j;  // P[bx1]
};
using YTerm = Axis;
using ZTerm = Axis;

// One cell's eight corner gradients: near plane (bz0) first, then far, each in the order
// (x0, y0), (x1, y0), (x0, y1), (x1, y1).
struct Cell {
    const float* g[8];
};

inline XTerm MakeXTerm(const Axis& a) { return {a, s_tables.p[a.b0], s_tables.p[a.b1]}; }
inline YTerm MakeYTerm(const Axis& a) { return a; }
inline ZTerm MakeZTerm(const Axis& a) { return a; }

inline void SplitPoint(const float* v, XTerm& x, YTerm& y, ZTerm& z) {
    x = MakeXTerm(Split(v[0]));
    y = MakeYTerm(Split(v[1]));
    z = MakeZTerm(Split(v[2]));
}

inline void LoadCell(Cell& cell, const XTerm& x, int by0, int by1, const ZTerm& z) {
    const std::int32_t* p = s_tables.p;
    const float(*g)[4] = s_tables.g3;
    const int corners[4] = {p[x.i + by0], p[x.j + by0], p[x.i + by1], p[x.j + by1]};
    for (int k = 0; k < 4; ++k) {
        cell.g[k] = g[corners[k] + z.b0];
        cell.g[4 + k] = g[corners[k] + z.b1];
    }
}

inline float At3(const float* q, float a, float b, float c) { return a * q[0] + b * q[1] + c * q[2]; }

inline float BlendCell(const Cell& cell, const XTerm& xt, const Axis& y, const Axis& z) {
    const Axis& x = xt.a;
    const float* const* g = cell.g;
    float a = Lerp(x.s, At3(g[0], x.r0, y.r0, z.r0), At3(g[1], x.r1, y.r0, z.r0));
    float b = Lerp(x.s, At3(g[2], x.r0, y.r1, z.r0), At3(g[3], x.r1, y.r1, z.r0));
    const float c = Lerp(y.s, a, b);
    a = Lerp(x.s, At3(g[4], x.r0, y.r0, z.r1), At3(g[5], x.r1, y.r0, z.r1));
    b = Lerp(x.s, At3(g[6], x.r0, y.r1, z.r1), At3(g[7], x.r1, y.r1, z.r1));
    const float d = Lerp(y.s, a, b);
    return Lerp(z.s, c, d);
}

#endif

// ((rand % 8192) - 4096) / 4096: a float in -1 .. 1 - 1/4096.
float Rand8192() {
    return static_cast<float>(std::rand() % (2 * NOISE_TABLE_SIZE) - NOISE_TABLE_SIZE) /
           static_cast<float>(NOISE_TABLE_SIZE);
}

// Divides by the exact length; a vector whose components all drew 0 has no direction and stays 0.
void NormalizeGradient(float* v, int n) {
    float sum = 0.0f;
    for (int k = 0; k < n; ++k) sum += v[k] * v[k];
    const float length = std::sqrt(sum);
    if (length == 0.0f) return;
    for (int k = 0; k < n; ++k) v[k] = v[k] / length;
}

// True when at least NOISE_REFRESH_TICKS passed from `last` to `time`. The difference is taken
// exactly (no signed overflow for any pair of times), and a time before `last` is never due.
bool RefreshDue(std::int64_t last, std::int64_t time) {
    if (time < last) return false;
    return static_cast<std::uint64_t>(time) - static_cast<std::uint64_t>(last) >=
           static_cast<std::uint64_t>(NOISE_REFRESH_TICKS);
}

// --- Wave normal map ---

constexpr int WAVE_TEXELS = NOISE_MAP_SIZE * NOISE_MAP_SIZE;
constexpr double WAVE_CENTRE = 63.5;
constexpr double WAVE_SCALE_HEIGHT = 0.132;  // lattice units per texel of the first slope
constexpr double WAVE_SCALE_SLOPE = 0.212;   // and of the second
constexpr double WAVE_TIME_SCALE = 0.000001;  // noise units per tick along z

std::int64_t s_waveLastTime = 0;
alignas(64) std::uint8_t s_waveTexels[WAVE_TEXELS * 4];

// The cells and fractions of the 128 texel coordinates of one scale: (i - 63.5) * scale, rounded to
// a float as Noise3's argument would be.
void SplitTexelCoordinates(double scale, Axis* axes) {
    for (int i = 0; i < NOISE_MAP_SIZE; ++i) {
        axes[i] = Split(static_cast<float>((i - WAVE_CENTRE) * scale));
    }
}

// The signed component encoding without the clamp: the wave map's components lie in -1..1 (k is at
// most 1 and |h k| < 1), so the conversion is always in range.
inline std::uint8_t WaveByte(float c) { return static_cast<std::uint8_t>((c + 1.0f) * 127.5f); }

// --- Fire ---

constexpr int FIRE_ROWS = NOISE_MAP_SIZE + 1;  // rows 0..127 visible, row 128 the seed row
constexpr int FIRE_MASK = NOISE_MAP_SIZE - 1;
constexpr int FIRE_SEED_ROW = NOISE_MAP_SIZE;
constexpr std::uint32_t FIRE_PHASE_STEP = 48;
constexpr std::uint32_t FIRE_SEED_MULTIPLIER = 422423;
constexpr int FIRE_SEED_THRESHOLD = 96;       // random bytes above it repeat the previous cell
constexpr double FIRE_WOBBLE_STEP = 0.049087387;  // 2 pi / 128

struct FireState {
    std::int64_t lastTime;
    std::uint32_t phase;
    std::int8_t wobble[NOISE_MAP_SIZE];      // sideways shift by height: -1, 0 or +1
    std::uint8_t randomByte[NOISE_MAP_SIZE];  // picks the seed row's cells
    std::uint8_t heat[FIRE_ROWS][NOISE_MAP_SIZE];
    std::uint8_t texels[WAVE_TEXELS * 4];
};
FireState s_fire;

struct PaletteKey {
    int index;
    int r, g, b;
};
constexpr PaletteKey FIRE_KEYS[] = {
    {0, 0, 0, 0},       {7, 0, 0, 40},      {23, 128, 0, 0},
    {56, 252, 36, 0},   {184, 252, 250, 4}, {255, 255, 255, 255},
};

struct Palette {
    std::uint8_t rgba[256 * 4];
};

// Linear ramps between the keys, rounded to the nearest byte.
constexpr Palette MakeFirePalette() {
    Palette palette{};
    for (int k = 0; k + 1 < static_cast<int>(sizeof FIRE_KEYS / sizeof FIRE_KEYS[0]); ++k) {
        const PaletteKey lo = FIRE_KEYS[k];
        const PaletteKey hi = FIRE_KEYS[k + 1];
        const int span = hi.index - lo.index;
        for (int i = lo.index; i <= hi.index; ++i) {
            const int wl = hi.index - i;
            const int wh = i - lo.index;
            const int rgb[3] = {(2 * (lo.r * wl + hi.r * wh) + span) / (2 * span),
                                (2 * (lo.g * wl + hi.g * wh) + span) / (2 * span),
                                (2 * (lo.b * wl + hi.b * wh) + span) / (2 * span)};
            for (int c = 0; c < 3; ++c) palette.rgba[i * 4 + c] = static_cast<std::uint8_t>(rgb[c]);
            palette.rgba[i * 4 + 3] = 0;
        }
    }
    return palette;
}
constexpr Palette FIRE_PALETTE = MakeFirePalette();

void BuildFireTables() {
    for (int i = 0; i < NOISE_MAP_SIZE; ++i) {
        s_fire.wobble[i] = static_cast<std::int8_t>(1.5 * std::cos(i * FIRE_WOBBLE_STEP));
        s_fire.randomByte[i] = static_cast<std::uint8_t>(std::rand() & 0xFF);
    }
}

void SeedFireRow() {
    std::uint32_t s = s_fire.phase;
    std::uint8_t previous = 0;
    for (int x = 0; x < NOISE_MAP_SIZE; ++x) {
        s *= FIRE_SEED_MULTIPLIER;
        const int q = s_fire.randomByte[(s >> 24) & FIRE_MASK];
        if (q <= FIRE_SEED_THRESHOLD) previous = (q & 1) ? 255 : 0;
        s_fire.heat[FIRE_SEED_ROW][x] = previous;
    }
}

// Moves the heat up one row: each cell of source row y (1..128) is the cooled average of its
// neighbours left, right, itself and below, written to row y - 1 shifted sideways by the wobble.
// The seed row has no row below it; it stands in for that row itself, so the kernel stays inside
// the field.
void RiseFire() {
    for (int y = 1; y < FIRE_ROWS; ++y) {
        const std::uint8_t* row = s_fire.heat[y];
        const std::uint8_t* below = y < FIRE_SEED_ROW ? s_fire.heat[y + 1] : s_fire.heat[FIRE_SEED_ROW];
        const std::uint32_t y32 = static_cast<std::uint32_t>(y);
        const int d = s_fire.wobble[((y32 * y32 + s_fire.phase) >> 5) & FIRE_MASK];
        std::uint8_t* out = s_fire.heat[y - 1];
        std::uint8_t* texels = s_fire.texels + (y - 1) * NOISE_MAP_SIZE * 4;
        for (int x = 0; x < NOISE_MAP_SIZE; ++x) {
            int a = (row[(x + 1) & FIRE_MASK] + row[(x - 1) & FIRE_MASK] + row[x] + below[x]) >> 2;
            if (a > 0) --a;
            const int xd = (x + d) & FIRE_MASK;
            out[xd] = static_cast<std::uint8_t>(a);
            std::memcpy(texels + xd * 4, FIRE_PALETTE.rgba + a * 4, 4);
        }
    }
}

}  // namespace

void InitNoise(std::int32_t seed) {
    std::srand(static_cast<unsigned>(seed));
    NoiseTables& t = s_tables;
    for (int i = 0; i < NOISE_TABLE_SIZE; ++i) {
        t.p[i] = i;
        t.g1[i] = Rand8192();
        for (int k = 0; k < 2; ++k) t.g2[i][k] = Rand8192();
        NormalizeGradient(t.g2[i], 2);
        for (int k = 0; k < 3; ++k) t.g3[i][k] = Rand8192();
        NormalizeGradient(t.g3[i], 3);
        t.g3[i][3] = 0.0f;
    }
    for (int i = NOISE_TABLE_SIZE - 1; i > 0; --i) {
        const int j = std::rand() % NOISE_TABLE_SIZE;
        const std::int32_t swap = t.p[i];
        t.p[i] = t.p[j];
        t.p[j] = swap;
    }
    for (int i = 0; i < NOISE_TABLE_SIZE + 2; ++i) {
        t.p[NOISE_TABLE_SIZE + i] = t.p[i];
        t.g1[NOISE_TABLE_SIZE + i] = t.g1[i];
        for (int k = 0; k < 2; ++k) t.g2[NOISE_TABLE_SIZE + i][k] = t.g2[i][k];
        for (int k = 0; k < 4; ++k) t.g3[NOISE_TABLE_SIZE + i][k] = t.g3[i][k];
    }
}

const NoiseTables& GetNoiseTables() { return s_tables; }

float Noise1(float x) {
    const Axis ax = Split(x);
    const float u = ax.r0 * s_tables.g1[s_tables.p[ax.b0]];
    const float v = ax.r1 * s_tables.g1[s_tables.p[ax.b1]];
    return Lerp(ax.s, u, v);
}

float Noise2(const float* v) {
    const Axis x = Split(v[0]);
    const Axis y = Split(v[1]);
    const std::int32_t* p = s_tables.p;
    const float(*g)[2] = s_tables.g2;
    const int i = p[x.b0];
    const int j = p[x.b1];
    const int b00 = p[i + y.b0];
    const int b10 = p[j + y.b0];
    const int b01 = p[i + y.b1];
    const int b11 = p[j + y.b1];
    const float a = Lerp(x.s, x.r0 * g[b00][0] + y.r0 * g[b00][1], x.r1 * g[b10][0] + y.r0 * g[b10][1]);
    const float b = Lerp(x.s, x.r0 * g[b01][0] + y.r1 * g[b01][1], x.r1 * g[b11][0] + y.r1 * g[b11][1]);
    return Lerp(y.s, a, b);
}

float Noise3(const float* v) {
    XTerm x;
    YTerm y;
    ZTerm z;
    SplitPoint(v, x, y, z);
    Cell cell;
    LoadCell(cell, x, y.b0, y.b1, z);
    return BlendCell(cell, x, y, z);
}

float Noise(const float* v, int dimensions) {
    if (dimensions == 0 || v == nullptr) return 0.0f;
    if (dimensions == 1) return Noise1(v[0]);
    if (dimensions == 2) return Noise2(v);
    return Noise3(v);
}

float Turbulence(const float* v, float frequency) {
    if (v == nullptr) return 0.0f;
    float sum = 0.0f;
    for (; frequency >= 1.0f && frequency <= FLT_MAX; frequency *= 0.5f) {
        const float scaled[3] = {frequency * v[0], frequency * v[1], frequency * v[2]};
        sum += std::fabs(Noise3(scaled)) / frequency;
    }
    return sum;
}

float Bias(float a, float b) { return static_cast<float>(std::pow(a, std::log(b) / std::log(0.5))); }

float Gain(float a, float b) {
    const float p = static_cast<float>(std::log(1.0 - b) / std::log(0.5));
    // The clamps compare with the decimal bounds themselves: the floats nearest 0.001 and 0.999
    // both lie just above them, so 0.999f clamps to 1 and 0.001f does not clamp to 0.
    if (static_cast<double>(a) < 0.001) return 0.0f;
    if (static_cast<double>(a) > 0.999) return 1.0f;
    if (a < 0.5f) return static_cast<float>(std::pow(2.0 * a, p) / 2.0);
    return static_cast<float>(1.0 - std::pow(2.0 * (1.0 - a), p) / 2.0);
}

void GenerateNoiseNormalMap(unsigned char** pixels, std::uint32_t* width, std::uint32_t* height,
                            std::int64_t time) {
    if (pixels == nullptr || width == nullptr || height == nullptr) return;
    *width = NOISE_MAP_SIZE;
    *height = NOISE_MAP_SIZE;
    if (!RefreshDue(s_waveLastTime, time)) {
        *pixels = nullptr;
        return;
    }
    if (s_waveLastTime == 0) InitNoise(0);
    s_waveLastTime = time;

    const ZTerm z = MakeZTerm(Split(static_cast<float>(static_cast<float>(time) * WAVE_TIME_SCALE)));
    Axis heightAxes[NOISE_MAP_SIZE];
    Axis slopeAxes[NOISE_MAP_SIZE];
    SplitTexelCoordinates(WAVE_SCALE_HEIGHT, heightAxes);
    SplitTexelCoordinates(WAVE_SCALE_SLOPE, slopeAxes);
    YTerm heightColumns[NOISE_MAP_SIZE];
    YTerm slopeColumns[NOISE_MAP_SIZE];
    for (int c = 0; c < NOISE_MAP_SIZE; ++c) {
        heightColumns[c] = MakeYTerm(heightAxes[c]);
        slopeColumns[c] = MakeYTerm(slopeAxes[c]);
    }

    std::uint8_t* out = s_waveTexels;
    for (int r = 0; r < NOISE_MAP_SIZE; ++r) {
        const XTerm hx = MakeXTerm(heightAxes[r]);
        const XTerm mx = MakeXTerm(slopeAxes[r]);
        // The cells of the current columns, and their y cells.
        Cell heightCell;
        Cell slopeCell;
        auto heightCellY = heightColumns[0].b0;
        auto slopeCellY = slopeColumns[0].b0;
        LoadCell(heightCell, hx, heightColumns[0].b0, heightColumns[0].b1, z);
        LoadCell(slopeCell, mx, slopeColumns[0].b0, slopeColumns[0].b1, z);
        for (int c = 0; c < NOISE_MAP_SIZE; ++c, out += 4) {
            const YTerm& hy = heightColumns[c];
            const YTerm& my = slopeColumns[c];
            if (hy.b0 != heightCellY) {
                LoadCell(heightCell, hx, hy.b0, hy.b1, z);
                heightCellY = hy.b0;
            }
            if (my.b0 != slopeCellY) {
                LoadCell(slopeCell, mx, my.b0, my.b1, z);
                slopeCellY = my.b0;
            }
            const float h = BlendCell(heightCell, hx, hy, z);
            const float m = BlendCell(slopeCell, mx, my, z);
            const float k = FastInvSqrt(h * h + m * m + 1.0f);
            out[0] = WaveByte(h * k);
            out[1] = WaveByte(m * k);
            out[2] = WaveByte(k);
            out[3] = 128;
        }
    }
    *pixels = s_waveTexels;
}

void GenerateFire(unsigned char** pixels, std::uint32_t* width, std::uint32_t* height, std::int64_t time) {
    if (pixels == nullptr || width == nullptr || height == nullptr) return;
    *width = NOISE_MAP_SIZE;
    *height = NOISE_MAP_SIZE;
    if (!RefreshDue(s_fire.lastTime, time)) {
        *pixels = nullptr;
        return;
    }
    s_fire.lastTime = time;
    if (s_fire.phase == 0) BuildFireTables();
    *pixels = s_fire.texels;
    SeedFireRow();
    s_fire.phase += FIRE_PHASE_STEP;
    RiseFire();
}

const std::uint8_t* GetFirePalette() { return FIRE_PALETTE.rgba; }

void ResetNoiseForTesting() {
    std::memset(&s_tables, 0, sizeof s_tables);
    s_waveLastTime = 0;
    std::memset(s_waveTexels, 0, sizeof s_waveTexels);
    std::memset(&s_fire, 0, sizeof s_fire);
}
