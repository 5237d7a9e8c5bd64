#include "formats/colour/ColourProfile.h"

#include <lcms2.h>

#include <memory>
#include <optional>

#include "core/Owned.h"

namespace dotsmith {

namespace {

using Profile = Owned<void, cmsCloseProfile>;
using Transform = Owned<void, cmsDeleteTransform>;
using Curve = Owned<cmsToneCurve, cmsFreeToneCurve>;

// The code points of ITU-T H.273 that mean sRGB's own colours.
constexpr int kBt709Primaries = 1;
constexpr int kSrgbTransfer = 13;
constexpr int kUnspecified = 2;

struct Chromaticities {
    cmsCIExyY white;
    cmsCIExyYTRIPLE primaries;
};

std::optional<Chromaticities> ChromaticitiesOf(int primaries) {
    constexpr cmsCIExyY kD65{0.3127, 0.3290, 1.0}, kIlluminantC{0.310, 0.316, 1.0}, kDci{0.314, 0.351, 1.0};
    const auto rgb = [](double rx, double ry, double gx, double gy, double bx, double by) {
        return cmsCIExyYTRIPLE{{rx, ry, 1.0}, {gx, gy, 1.0}, {bx, by, 1.0}};
    };
    switch (primaries) {
        case 1: return Chromaticities{kD65, rgb(0.640, 0.330, 0.300, 0.600, 0.150, 0.060)};  // BT.709, sRGB
        case 4: return Chromaticities{kIlluminantC, rgb(0.67, 0.33, 0.21, 0.71, 0.14, 0.08)};  // BT.470 M
        case 5: return Chromaticities{kD65, rgb(0.64, 0.33, 0.29, 0.60, 0.15, 0.06)};  // BT.601 625 lines
        case 6:                                                                        // BT.601 525 lines
        case 7: return Chromaticities{kD65, rgb(0.630, 0.340, 0.310, 0.595, 0.155, 0.070)};  // SMPTE 240M
        case 8: return Chromaticities{kIlluminantC, rgb(0.681, 0.319, 0.243, 0.692, 0.145, 0.049)};  // film
        case 9: return Chromaticities{kD65, rgb(0.708, 0.292, 0.170, 0.797, 0.131, 0.046)};  // BT.2020
        case 11: return Chromaticities{kDci, rgb(0.680, 0.320, 0.265, 0.690, 0.150, 0.060)};  // DCI-P3
        case 12: return Chromaticities{kD65, rgb(0.680, 0.320, 0.265, 0.690, 0.150, 0.060)};  // Display P3
        case 22: return Chromaticities{kD65, rgb(0.630, 0.340, 0.295, 0.605, 0.155, 0.077)};  // EBU 3213
        default: return std::nullopt;
    }
}

// The curve from coded values to linear light, as the ICC's parametric
// curve Y = (aX + b)^g above d and Y = cX below it.
Curve CurveOf(int transfer) {
    const auto piecewise = [](double g, double a, double b, double c, double d) {
        const cmsFloat64Number parameters[] = {g, a, b, c, d};
        return Curve(cmsBuildParametricToneCurve(nullptr, 4, parameters));
    };
    switch (transfer) {
        case 1:  // BT.709, and the same curve under the numbers of BT.601 and BT.2020
        case 6:
        case 14:
        case 15: return piecewise(1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081);
        case 4: return Curve(cmsBuildGamma(nullptr, 2.2));
        case 5: return Curve(cmsBuildGamma(nullptr, 2.8));
        case 8: return Curve(cmsBuildGamma(nullptr, 1.0));
        case 13: return piecewise(2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045);
        default: return nullptr;
    }
}

std::vector<uint8_t> Serialised(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile, nullptr, &size)) return {};
    std::vector<uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) return {};
    return bytes;
}

// Profiles that describe how to show colours, rather than links between
// two spaces or lists of named colours.
bool DescribesColours(cmsHPROFILE profile) {
    const cmsProfileClassSignature kind = cmsGetDeviceClass(profile);
    return kind == cmsSigInputClass || kind == cmsSigDisplayClass || kind == cmsSigOutputClass ||
           kind == cmsSigColorSpaceClass;
}

Transform ToSrgb(std::span<const uint8_t> iccProfile) {
    const Profile from(cmsOpenProfileFromMem(iccProfile.data(), cmsUInt32Number(iccProfile.size())));
    if (!from || cmsGetColorSpace(from.get()) != cmsSigRgbData || !DescribesColours(from.get())) return nullptr;
    const Profile srgb(cmsCreate_sRGBProfile());
    // The pixels vary too much for the one-pixel cache to pay.
    return Transform(cmsCreateTransform(from.get(), TYPE_BGR_8, srgb.get(), TYPE_BGR_8, INTENT_PERCEPTUAL,
                                        cmsFLAGS_NOCACHE));
}

}  // namespace

bool ConvertToSrgb(Bitmap& picture, std::span<const uint8_t> iccProfile) {
    const Transform transform = ToSrgb(iccProfile);
    if (!transform) return false;
    if (picture.IsEmpty()) return true;
    // In place: the rows follow one another, and both sides take the same layout.
    uint8_t* pixels = picture.RawScanLine(0);
    const cmsUInt32Number rowBytes = cmsUInt32Number(picture.RowBytes());
    cmsDoTransformLineStride(transform.get(), pixels, pixels, cmsUInt32Number(picture.Width()),
                             cmsUInt32Number(picture.Height()), rowBytes, rowBytes, 0, 0);
    return true;
}

std::vector<uint8_t> ProfileOfCodePoints(int primaries, int transfer) {
    if (primaries == kUnspecified) primaries = kBt709Primaries;
    if (transfer == kUnspecified) transfer = kSrgbTransfer;
    if (primaries == kBt709Primaries && transfer == kSrgbTransfer) return {};
    const std::optional<Chromaticities> chromaticities = ChromaticitiesOf(primaries);
    const Curve curve = CurveOf(transfer);
    if (!chromaticities || !curve) return {};
    cmsToneCurve* const curves[3] = {curve.get(), curve.get(), curve.get()};
    const Profile profile(cmsCreateRGBProfile(&chromaticities->white, &chromaticities->primaries, curves));
    return profile ? Serialised(profile.get()) : std::vector<uint8_t>{};
}

}  // namespace dotsmith
