#include "formats/colour/PictureMetadata.h"

#include "formats/colour/ColourProfile.h"
#include "formats/colour/Orientation.h"

namespace dotsmith {

Bitmap ApplyMetadata(DecodedPicture decoded) {
    Bitmap picture = std::move(decoded.picture);
    const PictureMetadata& metadata = decoded.metadata;
    // Colours first, while the rows are still those the decoder wrote.
    if (!metadata.iccProfile.empty()) ConvertToSrgb(picture, metadata.iccProfile);
    if (metadata.orientation > 1 && metadata.orientation <= 8) picture = Upright(picture, metadata.orientation);
    picture.SetModified(false);
    return picture;
}

}  // namespace dotsmith
