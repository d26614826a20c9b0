/*
 * Picks an image format for a file from its first bytes, falling back on the file name's
 * extension, and loads or saves pictures through a fixed table of formats. OpenImage reads a short
 * head, matches it against each format's signature test and hands back a stream placed at the
 * picture's first byte: the file itself, rewound, when it is a regular file, or otherwise a memory
 * copy. ReadPicture then runs the chosen format's loader and refuses an empty result.
 * WriteImageFile checks the image before anything is written and lets WriteFileAtomically produce
 * the file.
 */
#include "formats/ImageFormat.h"

#include "base/Exceptions.h"
#include "base/FileName.h"
#include "base/Stream.h"
#include "base/Translate.h"
#include "formats/Gif.h"
#include "png/KivPNG.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr size_t kMacBinarySize = TKivCustomReadStream::MacBinaryHeaderSize;
// Enough of a file to see a PNG signature behind a MacBinary header.
constexpr size_t kHeadSize = kMacBinarySize + PngSignature.size();
// Input that cannot seek is held in memory; no file the readers accept comes near this.
constexpr int64_t kMaxBufferedInput = int64_t(1) << 32;

// True for a PNG signature at offset 0, or at kMacBinarySize when both MacBinary marker bytes are
// 0; a head shorter than kHeadSize can only match at offset 0.
bool IsPng(const uint8_t* head, size_t size) {
    const auto signatureAt = [&](size_t offset) {
        return size >= offset + PngSignature.size() &&
               std::memcmp(head + offset, PngSignature.data(), PngSignature.size()) == 0;
    };
    // The reader skips a MacBinary header in front of the file: 0 at offsets 0 and 74.
    return signatureAt(0) ||
           (size > 74 && head[0] == 0 && head[74] == 0 && signatureAt(kMacBinarySize));
}

bool IsBmp(const uint8_t* head, size_t size) {
    return size >= 2 && head[0] == 'B' && head[1] == 'M';
}

void LoadPng(TPicture& picture, TStream& stream) {
    TKivPNG png;
    png.LoadFromStream(stream);
    // Shares the decoded pixels and palette; the object goes, the picture stays.
    png.AssignTo(picture.Image);
    picture.Transparency.PaletteAlpha = png.PaletteAlpha;
    // A transparent colour is kept only for 24-bit pictures, and only when its top byte is 0;
    // otherwise Transparency.Color is left as the picture had it.
    if (picture.Image.BitCount() == 24 && (uint32_t(png.TransparentColor) >> 24) == 0)
        picture.Transparency.Color = png.TransparentColor;
    picture.AlphaChannel = png.HasAlpha;
    picture.WideSamples = png.BitDepth == 16 || png.BitDepth == 48; // grey or RGB samples
}

// The palette alpha and transparent colour go into the file along with the pixels.
void SavePng(const TDIB& image, const TTransparency& transparency, TStream& stream) {
    TKivPNG png;
    png.Assign(&image);
    png.PaletteAlpha = transparency.PaletteAlpha;
    png.TransparentColor = transparency.Color;
    png.SaveToStream(stream);
}

void LoadBmp(TPicture& picture, TStream& stream) {
    picture.Image.LoadFromBmp(stream);
}

// BMP has nowhere to keep transparency, so the argument is ignored.
void SaveBmp(const TDIB& image, const TTransparency&, TStream& stream) {
    image.SaveAsBmp(stream);
}

// The table is walked in order (png, bmp, gif), so the first format that accepts the head wins.
const TImageFormat* FormatWithSignature(const std::vector<uint8_t>& head) {
    for (const TImageFormat& format : ImageFormats())
        if (format.HasSignature(head.data(), head.size())) return &format;
    return nullptr;
}

// The rest of file after the bytes already read, appended to memory.
void ReadToEnd(TFileStream& file, TMemoryStream& memory) {
    std::vector<uint8_t> piece(1 << 16);
    // Reads 64 KiB pieces until Read gives 0 or less.
    for (int64_t n; (n = file.Read(piece.data(), int64_t(piece.size()))) > 0;) {
        // The size is checked before each append, so memory never grows past kMaxBufferedInput.
        if (memory.Size() + n > kMaxBufferedInput) throw EOutOfMemory();
        memory.WriteBuffer(piece.data(), n);
    }
    // A short read at the end of the file and a failed read both stop the loop; LastError tells
    // them apart.
    if (file.LastError() != 0) throw EReadError();
}

} // namespace

// Built once on first use; its order is the order in which signatures are tried.
const std::vector<TImageFormat>& ImageFormats() {
    static const std::vector<TImageFormat> formats = {
        {"png", ".png", IsPng, LoadPng, {SavePng}},
        {"bmp", ".bmp", IsBmp, LoadBmp, {SaveBmp}},
        {"gif", ".gif", IsGif, LoadGif, {SaveGif}},
    };
    return formats;
}

const TImageFormat* FormatForExtension(const std::string& path) {
    std::string ext = FileExtension(path);
    // Lower-cased so that an extension in capitals finds the same entry.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const TImageFormat& format : ImageFormats())
        if (ext == format.Extension) return &format;
    return nullptr;
}

const TImageFormat* FormatNamed(const std::string& name) {
    // The name must match exactly, case included.
    for (const TImageFormat& format : ImageFormats())
        if (name == format.Name) return &format;
    return nullptr;
}

TImageInput OpenImage(std::unique_ptr<TFileStream> file, const std::string& path) {
    const bool seekable = file->IsRegular();
    // Only a regular file can be rewound, so only then is the starting position worth keeping.
    const int64_t start = seekable ? file->Position() : 0;
    std::vector<uint8_t> head(kHeadSize);
    // The head shrinks to the bytes actually read, so a file shorter than kHeadSize gives a
    // shorter head.
    head.resize(size_t(file->Read(head.data(), int64_t(head.size()))));
    // Zero bytes means there is nothing to identify or load.
    if (head.empty()) throw EInvalidGraphic("画像データがありません");
    const TImageFormat* bySignature = FormatWithSignature(head);
    // The signature takes precedence over the name: a PNG file called "x.bmp" is loaded as PNG.
    const TImageFormat* format = bySignature != nullptr ? bySignature : FormatForExtension(path);
    if (format == nullptr)
        throw EInvalidGraphic(
            Fill(Translate("ImageFormat", "ファイル %1 は対応していない形式です"), {path}));
    if (seekable) {
        // Rewinds over the head so that the loader sees the file from its first byte.
        file->SetPosition(start);
        return {std::move(file), format, start};
    }
    auto memory = std::make_unique<TMemoryStream>();
    memory->WriteBuffer(head.data(), int64_t(head.size()));
    // The rest is copied only when a signature matched; when the format came from the extension
    // alone, the memory holds just the head bytes.
    if (bySignature != nullptr) ReadToEnd(*file, *memory);
    memory->SetPosition(0);
    return {std::move(memory), format, 0};
}

TImageInput OpenImage(const std::string& path) {
    return OpenImage(std::make_unique<TFileStream>(path, TFileStream::fmOpenRead), path);
}

TPicture ReadPicture(const TImageInput& input) {
    TPicture picture;
    // Load fills the picture from the stream; RequirePicture then refuses a picture with no pixels
    // or a zero size.
    input.Format->Load(picture, *input.Stream);
    RequirePicture(picture.Image);
    return picture;
}

TPicture ReadPictureFile(const std::string& path) {
    return ReadPicture(OpenImage(path));
}

TDIB ReadImage(const TImageInput& input) {
    return ReadPicture(input).Image;
}

TDIB ReadImageFile(const std::string& path) {
    return ReadImage(OpenImage(path));
}

// An image must have storage and a positive width and height.
void RequirePicture(const TDIB& image) {
    if (image.IsEmpty() || image.Width() <= 0 || image.Height() <= 0)
        throw EInvalidGraphic("画像データがありません");
}

void WriteImageFile(const std::string& path, const TDIB& image,
                    const std::function<void(TStream&)>& save) {
    // Checked before WriteFileAtomically, so no file is touched for an empty image.
    RequirePicture(image);
    WriteFileAtomically(path, save);
}

void WriteImageFile(const std::string& path, const TImageFormat& format, const TDIB& image,
                    const TTransparency& transparency) {
    // The lambda captures by reference and is called only while WriteImageFile runs, so image and
    // transparency outlive it.
    WriteImageFile(path, image, [&](TStream& stream) { format.Save(image, transparency, stream); });
}
