/*
 * Finds how far apart two convex sets are from the point of their difference set A - B that lies
 * nearest the origin. Each round of GjkDistance asks both sets for a support point, adds the
 * difference to a simplex of at most four vertices, and lets SolveSubset try every sub-simplex to
 * find the nearest point and drop the vertices it does not need. The weights of the last answer
 * then rebuild the nearest points on A and B.
 */
#include "platform/physics/gjk.h"

#include <bit>
#include <cmath>

namespace sl::detail {
namespace {

constexpr int kMaxIterations = 64;
/// Stop once the distance bound is this close (relatively) to the distance found.
constexpr double kRelativeTolerance = 1e-10;
/// Sets whose distance is this small against their size touch.
constexpr double kOverlapRatioSq = 1e-22;
/// Sub-simplices flatter than this (relatively) are skipped.
constexpr double kDegenerate = 1e-14;

// w equals a - b. The search looks only at w; a and b are carried along so that its weights can be
// applied to them at the end.
struct Vertex {
    DVec3 w, a, b;
};

/// Nearest point to the origin in the affine hull of the chosen vertices, if it lies strictly
/// inside them (all weights positive).
bool SolveSubset(const Vertex* v, const int* idx, int k, double* lambda, DVec3& point) {
    // Writes the point as y0 plus edges times mu and requires it to be perpendicular to each edge,
    // a linear system in k - 1 unknowns. For w of (1,-1,0) and (1,3,0) the edge is (0,4,0), mu is
    // 4 / 16 = 0.25, the weights are 0.75 and 0.25, and the point is (1,0,0). After a false
    // return, lambda and point may be half written.
    const DVec3& y0 = v[idx[0]].w;
    if (k == 1) {
        lambda[0] = 1;
        point = y0;
        return true;
    }
    DVec3 e[3];
    for (int i = 1; i < k; ++i) e[i - 1] = v[idx[i]].w - y0;
    int m = k - 1;
    double mu[3] = {0, 0, 0};
    if (m == 1) {
        double g = glm::dot(e[0], e[0]);
        if (g <= 0) return false;
        mu[0] = -glm::dot(e[0], y0) / g;
    } else if (m == 2) {
        glm::dmat2 g(glm::dot(e[0], e[0]), glm::dot(e[0], e[1]), glm::dot(e[1], e[0]), glm::dot(e[1], e[1]));
        double det = glm::determinant(g);
        // Measured against the diagonal, so the flatness test does not depend on the size of the
        // shapes.
        if (std::abs(det) <= kDegenerate * g[0][0] * g[1][1]) return false;
        glm::dvec2 r = glm::inverse(g) * glm::dvec2(-glm::dot(e[0], y0), -glm::dot(e[1], y0));
        mu[0] = r.x;
        mu[1] = r.y;
    } else {
        DMat3 g;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) g[j][i] = glm::dot(e[i], e[j]);
        double det = glm::determinant(g);
        if (std::abs(det) <= kDegenerate * g[0][0] * g[1][1] * g[2][2]) return false;
        DVec3 r = glm::inverse(g) * DVec3(-glm::dot(e[0], y0), -glm::dot(e[1], y0), -glm::dot(e[2], y0));
        mu[0] = r.x;
        mu[1] = r.y;
        mu[2] = r.z;
    }
    double sum = 0;
    point = y0;
    for (int i = 0; i < m; ++i) {
        // A zero weight is refused too: the same point then lies in a smaller subset, which the
        // caller also tries.
        if (mu[i] <= 0) return false;
        sum += mu[i];
        lambda[i + 1] = mu[i];
        point += e[i] * mu[i];
    }
    lambda[0] = 1 - sum;
    return lambda[0] > 0;
}

}  // namespace

DVec3 PointsSupport::Support(const DVec3& d) const {
    if (points_.empty()) return offset_;
    std::size_t best = 0;
    // The offset would add the same amount to every dot product, so it is left out of the
    // comparison and added once at the end. On a tie the earlier point wins.
    double bestDot = glm::dot(points_[0], d);
    for (std::size_t i = 1; i < points_.size(); ++i) {
        double dot = glm::dot(points_[i], d);
        if (dot > bestDot) {
            bestDot = dot;
            best = i;
        }
    }
    return points_[best] + offset_;
}

GjkResult GjkDistance(const SupportMap& a, const SupportMap& b) {
    Vertex simplex[4];
    double weights[4] = {1, 0, 0, 0};
    int count = 0;
    DVec3 v = a.Inside() - b.Inside();
    // Coinciding inner points give no direction to search along, so any nonzero one starts the
    // loop.
    if (glm::dot(v, v) == 0) v = DVec3(1, 0, 0);
    double largestSq = 0;
    GjkResult result;

    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        DVec3 sa = a.Support(-v);
        DVec3 sb = b.Support(v);
        DVec3 w = sa - sb;
        largestSq = std::max(largestSq, glm::dot(w, w));
        double vv = glm::dot(v, v);
        // No point of A - B reaches nearer along v than w does, so this gap bounds what is still
        // to gain. With v = (2,0,0) and w = (2,5,0) both products are 4 and the search ends.
        if (count > 0 && vv - glm::dot(v, w) <= kRelativeTolerance * vv) break;
        bool repeated = false;
        for (int i = 0; i < count; ++i) repeated = repeated || simplex[i].w == w;
        if (repeated) break;
        // Stays in bounds because a round that keeps four vertices returns below, so at most three
        // are held here.
        simplex[count++] = {w, sa, sb};

        // Johnson's sub-algorithm by enumeration: the best sub-simplex whose weights are all positive.
        int bestMask = 0;
        double bestSq = 0;
        double bestWeights[4] = {0, 0, 0, 0};
        DVec3 bestPoint(0);
        for (int mask = 1; mask < (1 << count); ++mask) {
            int idx[4];
            int k = 0;
            for (int i = 0; i < count; ++i) {
                if (mask & (1 << i)) idx[k++] = i;
            }
            double lambda[4];
            DVec3 p;
            if (!SolveSubset(simplex, idx, k, lambda, p)) continue;
            double sq = glm::dot(p, p);
            if (bestMask == 0 || sq < bestSq) {
                bestMask = mask;
                bestSq = sq;
                bestPoint = p;
                for (int i = 0; i < 4; ++i) bestWeights[i] = i < k ? lambda[i] : 0;
            }
        }
        if (bestMask == 0) break;  // numerically stuck: keep the previous answer
        int k = 0;
        Vertex kept[4];
        for (int i = 0; i < count; ++i) {
            if (bestMask & (1 << i)) kept[k++] = simplex[i];
        }
        for (int i = 0; i < k; ++i) {
            simplex[i] = kept[i];
            weights[i] = bestWeights[i];
        }
        count = k;
        v = bestPoint;
        // Four positive weights mean the tetrahedron encloses the origin. Otherwise the limit
        // follows the size: with largestSq of 100, a distance of 1e-10 or less counts as touching.
        if (count == 4 || glm::dot(v, v) <= kOverlapRatioSq * largestSq) {
            result.overlap = true;
            result.distance = 0;
            return result;
        }
    }
    if (count == 0) {
        result.pointA = a.Inside();
        result.pointB = b.Inside();
        result.distance = glm::length(result.pointA - result.pointB);
        return result;
    }
    DVec3 pa(0), pb(0);
    for (int i = 0; i < count; ++i) {
        pa += simplex[i].a * weights[i];
        pb += simplex[i].b * weights[i];
    }
    result.pointA = pa;
    result.pointB = pb;
    result.distance = glm::length(v);
    return result;
}

}  // namespace sl::detail
