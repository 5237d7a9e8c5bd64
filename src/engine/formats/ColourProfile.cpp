#include "formats/ColourProfile.h"

#include <lcms2.h>

#include <memory>

namespace dotsmith {

namespace {

struct CloseProfile {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct DeleteTransform {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Profile = std::unique_ptr<void, CloseProfile>;
using Transform = std::unique_ptr<void, DeleteTransform>;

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

}  // namespace dotsmith
