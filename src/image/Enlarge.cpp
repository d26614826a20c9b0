/*
 * Enlarges an image by a whole-number factor by turning each pixel into a scale-by-scale block.
 * Palette and row layout are copied from the source. Each output row is built once with EnlargeRow
 * and then copied for the other scale-1 rows.
 */
#include "image/Enlarge.h"

#include "base/Exceptions.h"
#include "base/Translate.h"
#include "image/PixelFormat.h"

#include <cstring>
#include <string>

namespace {

// Row source widened scale times into row out, for width pixels of bitCount bits.
void EnlargeRow(const uint8_t* source, uint8_t* out, int32_t width, int32_t bitCount,
                int32_t scale) {
    // Pixels narrower than a byte share bytes, so each one is read and written by index: at 4 bits
    // and scale 3, source pixel 2 becomes output pixels 6, 7 and 8.
    if (bitCount < 8) {
        for (int32_t x = 0; x < width; ++x) {
            const unsigned value = PackedPixel(source, bitCount, size_t(x));
            for (int32_t copy = 0; copy < scale; ++copy)
                SetPackedPixel(out, bitCount, size_t(x) * size_t(scale) + size_t(copy), value);
        }
        return;
    }
    const size_t bytes = size_t(bitCount / 8);
    // One byte per pixel: a single memset fills all scale copies.
    if (bytes == 1) {
        for (int32_t x = 0; x < width; ++x)
            std::memset(out + size_t(x) * size_t(scale), source[x], size_t(scale));
        return;
    }
    // Pixels of several bytes are copied whole, scale times each.
    for (int32_t x = 0; x < width; ++x)
        for (int32_t copy = 0; copy < scale; ++copy)
            std::memcpy(out + (size_t(x) * size_t(scale) + size_t(copy)) * bytes,
                        source + size_t(x) * bytes, bytes);
}

} // namespace

TDIB Enlarged(const TDIB& image, int32_t scale) {
    // Checked before the empty test, so a bad scale is refused even for an empty image.
    if (scale < 1)
        throw EInvalidGraphicOperation(
            Fill(Translate("Enlarge", "拡大率 %1 では拡大できません"), {std::to_string(scale)}));
    if (image.IsEmpty()) return image;
    // Computed in 64 bits so that a large width times scale cannot overflow before StorageFits
    // judges it.
    const int64_t width = int64_t(image.Width()) * scale;
    const int64_t height = int64_t(image.Height()) * scale;
    if (!StorageFits(width, height, image.BitCount()))
        throw EInvalidGraphicOperation(
            Fill(Translate("Enlarge", "%1×%2 ピクセルの画像は大きすぎて作れません"),
                 {std::to_string(width), std::to_string(height)}));
    TDIB out;
    out.PaletteBlock = image.PaletteBlock;
    out.WantedLayout = image.CurrentLayout();
    out.Resize(int32_t(width), int32_t(height), image.BitCount());
    // Padding bytes past the last pixel are written too, so that the file holds no stray bytes.
    const size_t rowBytes = size_t(out.Stride());
    for (int32_t y = 0; y < image.Height(); ++y) {
        uint8_t* first = out.RowForWrite(y * scale);
        // The row is zeroed first so that bits and bytes not covered by pixels are defined.
        std::memset(first, 0, rowBytes);
        EnlargeRow(image.RowForRead(y), first, image.Width(), image.BitCount(), scale);
        for (int32_t copy = 1; copy < scale; ++copy)
            std::memcpy(out.RowForWrite(y * scale + copy), first, rowBytes);
    }
    return out;
}
