/*
 * Reads a GIF's frames as one sheet picture, and refuses any other format by its name before
 * reading the stream.
 */
#include "formats/FrameRead.h"

#include "base/Exceptions.h"
#include "base/Translate.h"
#include "formats/Gif.h"

#include <string>
#include <string_view>

bool HoldsFrames(const TImageFormat& format) {
    // The comparison is exact and case-sensitive, so only the name "gif" counts.
    return std::string_view(format.Name) == "gif";
}

TPicture ReadSheetPicture(const TImageInput& input) {
    if (!HoldsFrames(*input.Format))
        throw EInvalidGraphic(Fill(Translate("FrameRead", "%1 の画像にはフレームがありません"),
                                   {input.Format->Name}));
    TPicture picture;
    LoadGifSheet(picture, *input.Stream);
    RequirePicture(picture.Image);
    return picture;
}
