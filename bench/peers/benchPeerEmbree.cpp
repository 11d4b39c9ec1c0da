// Embree 3 peer: BVH build over the soup and one ray per triangle.
#include <chrono>
#include <limits>

#include <embree3/rtcore.h>

#include "benchPeerGeometry.h"

namespace benchPeers {

bool HaveEmbree() {
    return true;
}

// Uses the same centroids and normals as the CGAL kernel, so the mean hits can be compared; misses
// again count as 0 in the mean.
RayTimes EmbreeOneRay(const Soup& soup) {
    using clock = std::chrono::steady_clock;
    RayTimes out;
    const int n = soup.Count();
    auto t0 = clock::now();
    RTCDevice device = rtcNewDevice(nullptr);
    RTCScene scene = rtcNewScene(device);
    RTCGeometry geom = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    // Embree allocates and owns both buffers. They must be filled before the geometry is
    // committed.
    float* vb = static_cast<float*>(rtcSetNewGeometryBuffer(
        geom, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 3 * size_t(n)));
    unsigned* ib = static_cast<unsigned*>(
        rtcSetNewGeometryBuffer(geom, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), n));
    for (size_t i = 0; i < soup.corners.size(); ++i)
        vb[i] = soup.corners[i];
    // No corners are shared, so the indices simply count up: triangle 2 uses vertices 6, 7 and 8.
    for (unsigned i = 0; i < 3u * unsigned(n); ++i)
        ib[i] = i;
    rtcCommitGeometry(geom);
    rtcAttachGeometry(scene, geom);
    // The scene holds its own reference after the attach, so the geometry lives on until the scene
    // is released.
    rtcReleaseGeometry(geom);
    // The BVH is built here, so the build time has to end after this call.
    rtcCommitScene(scene);
    auto t1 = clock::now();
    double sum = 0.0;
#pragma omp parallel for schedule(static) reduction(+ : sum)
    for (int i = 0; i < n; ++i) {
        double c[3], nn[3];
        CentroidAndInwardNormal(soup, i, c, nn);
        RTCIntersectContext ctx;
        rtcInitIntersectContext(&ctx);
        RTCRayHit rh;
        rh.ray.org_x = float(c[0]);
        rh.ray.org_y = float(c[1]);
        rh.ray.org_z = float(c[2]);
        rh.ray.dir_x = float(nn[0]);
        rh.ray.dir_y = float(nn[1]);
        rh.ray.dir_z = float(nn[2]);
        // Keeps the ray from hitting the triangle it starts on. Unlike CGAL's skip by identity
        // this works by distance, so any surface nearer than 1e-5 is passed over as well.
        rh.ray.tnear = 1e-5f;
        rh.ray.tfar = std::numeric_limits<float>::infinity();
        rh.ray.mask = ~0u;
        rh.ray.flags = 0;
        rh.ray.time = 0.0f;
        // Embree writes this field only on a hit, so the invalid id set here is what marks a miss
        // afterwards.
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(scene, &ctx, &rh);
        // A hit replaces tfar with its ray parameter, which is the distance because the direction
        // has unit length.
        if (rh.hit.geomID != RTC_INVALID_GEOMETRY_ID) sum += rh.ray.tfar;
    }
    auto t2 = clock::now();
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
    out.build = std::chrono::duration<double>(t1 - t0).count();
    out.rays = std::chrono::duration<double>(t2 - t1).count();
    out.meanHit = n > 0 ? sum / n : 0.0;
    return out;
}

} // namespace benchPeers
