/*
 * Gives each PNG codec error code its fixed text, and the message a user sees when a read stops on
 * a file. Both come from one table indexed by the code's value. A compile-time check keeps row i
 * holding code i, so every lookup indexes the table directly. PngErrorText fills a text's "%s"
 * with the detail. EKivPNG reads the same rows, using its stored code and detail, to build the
 * file message and to tell whether, and inside which chunk, the data was cut short.
 */
#include "png/KivPNGError.h"

#include "base/Translate.h"

#include <iterator>

namespace {

// One row per code. The two texts are looked up by the code's value, never searched for.
struct TPngErrorRow {
    TPngError Code;
    const char* Text;    // "%s" stands for the detail
    const char* Message; // %1 the file, %2 the text, %3 the detail; null: no read raises the code
};

// The messages are the read messages' own (image/ReadMessage.h), one translation for a sentence
// every reader may say.
constexpr TPngErrorRow kErrors[] = {
    {TPngError::NotPng, "PNG LoadStream: Not PNG Format",
     VARNET_TEXT("ReadMessage", "%1 は PNG ファイルではありません（%2）")},
    {TPngError::SecondHeader, "Read Header(PNG): appear two IHDR",
     VARNET_TEXT("ReadMessage", "%1 の PNG ヘッダーが壊れています（%2）")},
    {TPngError::HeaderTooShort, "Read Header(PNG): Header too short",
     VARNET_TEXT("ReadMessage", "%1 の PNG ヘッダーが壊れています（%2）")},
    {TPngError::HeaderTruncated, "Read Header(PNG): Header truncated",
     VARNET_TEXT("ReadMessage", "%1 は PNG ヘッダーの途中で切れています（%2）")},
    {TPngError::BadColorType, "Read Header(PNG): Error ColorType",
     VARNET_TEXT("ReadMessage", "%1 の PNG ヘッダーにある色の種類が正しくありません（%2）")},
    {TPngError::BadGreyDepth, "Read Header(PNG): Error Bitdepth",
     VARNET_TEXT("ReadMessage", "%1 の PNG ヘッダーにあるビット深度が正しくありません（%2）")},
    {TPngError::BadDepth, "Read Header(PNG): Error BitDepth",
     VARNET_TEXT("ReadMessage", "%1 の PNG ヘッダーにあるビット深度が正しくありません（%2）")},
    {TPngError::AlphaBelow8Bits, "Read Header(PNG): not Use AlphaChannel",
     VARNET_TEXT("ReadMessage", "%1 の PNG ヘッダーにあるビット深度が正しくありません（%2）")},
    {TPngError::BadCompression, "Read Header(PNG): not support Compression",
     VARNET_TEXT("ReadMessage", "%1 は対応していない圧縮方式の PNG です（%2）")},
    {TPngError::BadFilterMethod, "Read Header(PNG): not supprt Filter",
     VARNET_TEXT("ReadMessage", "%1 は対応していないフィルター方式の PNG です（%2）")},
    {TPngError::BadInterlace, "Read Header(PNG): not interlace type",
     VARNET_TEXT("ReadMessage", "%1 は対応していないインターレース方式の PNG です（%2）")},
    {TPngError::ImageTooLarge, "Read Header(PNG): Image too large",
     VARNET_TEXT("ReadMessage", "%1 の画像は大きすぎて読み込めません（%2）")},
    {TPngError::DataBeforeHeader, "Read Image (PNG): IDAT before IHDR",
     VARNET_TEXT("ReadMessage", "%1 の PNG はチャンクの順序が正しくありません（%2）")},
    {TPngError::InflateStart, "PNG LoadStream: Error ZLIB",
     VARNET_TEXT("ReadMessage", "%1 の画像データを展開できません（%2）")},
    {TPngError::BadImageData, "Read Image (PNG): Read Error",
     VARNET_TEXT("ReadMessage", "%1 の画像データが壊れているか、足りません（%2）")},
    {TPngError::ImageDataCut, "Read Image (PNG): Read Error",
     VARNET_TEXT("ReadMessage", "%1 は画像データの途中で切れています（%2）")},
    {TPngError::ChunkCut, "Read Image (PNG): %s truncated",
     VARNET_TEXT("ReadMessage", "%1 は %3 チャンクの途中で切れています（%2）")},
    {TPngError::FileCut, "Read Image (PNG): File truncated",
     VARNET_TEXT("ReadMessage", "%1 は画像データの前で切れています（%2）")},
    {TPngError::BadIdatSize, "Write PNG Param: Err IDAT Size(min:256  max:100000)", nullptr},
    {TPngError::CommentNotUtf8, "Write PNG Param: Comment is not UTF-8", nullptr},
    {TPngError::EmptyImage, "Write Image (PNG): Empty Image", nullptr},
    {TPngError::UnsupportedImage, "Write Image (PNG): Not Supported Image (%s)", nullptr},
    {TPngError::WriteFailed, "Write Image (PNG): Write Error", nullptr},
};

// Every code has its row, at the code's place.
constexpr bool RowsInCodeOrder() {
    // Each row's code must equal its index, since PngErrorText and FileMessage index kErrors by
    // the code's value. A row out of place fails the build rather than giving another code's text.
    for (size_t i = 0; i < std::size(kErrors); ++i)
        if (size_t(kErrors[i].Code) != i) return false;
    // The count must match as well. WriteFailed is the last enumerator, value 22, so the table
    // needs exactly 23 rows, and a code appended without a row is caught here.
    return std::size(kErrors) == size_t(TPngError::WriteFailed) + 1;
}
static_assert(RowsInCodeOrder());

// Replaces only the first "%s" and does not scan the inserted detail again. A text without one
// comes back unchanged whatever the detail is. With "PLTE", ChunkCut's text becomes "Read Image
// (PNG): PLTE truncated"; an empty detail just removes the placeholder.
std::string Filled(const char* text, const std::string& detail) {
    std::string filled = text;
    if (const size_t at = filled.find("%s"); at != std::string::npos) filled.replace(at, 2, detail);
    return filled;
}

} // namespace

// Needs no bounds check: the static_assert above guarantees a row for every enumerator.
std::string PngErrorText(TPngError code, const std::string& detail) {
    return Filled(kErrors[size_t(code)].Text, detail);
}

// ChunkCut with detail "IDAT" is looked up as ImageDataCut. The message template gets %1 the file,
// %2 the exception's Message() and %3 the stored detail, which stays the original one.
std::string EKivPNG::FileMessage(const std::string& file) const {
    // Image data cut short is called so, whichever way the reader found the end.
    const TPngError code =
        code_ == TPngError::ChunkCut && detail_ == "IDAT" ? TPngError::ImageDataCut : code_;
    const char* message = kErrors[size_t(code)].Message;
    // The writer's codes have a null message, so they yield an empty string rather than a sentence
    // about a file.
    if (message == nullptr) return {};
    return Fill(Translate("ReadMessage", message), {file, Message(), detail_});
}

// Counts ChunkCut whatever chunk it names, so a cut inside IDAT is reported as a cut whichever of
// the two codes raised it.
bool EKivPNG::Cut() const {
    return code_ == TPngError::ImageDataCut || code_ == TPngError::ChunkCut ||
           code_ == TPngError::FileCut;
}

// ImageDataCut carries no detail of its own, so its chunk is named here. FileCut, which happens
// between chunks, gives empty, as does every code that is not a cut.
std::string EKivPNG::CutChunk() const {
    if (code_ == TPngError::ImageDataCut) return "IDAT";
    return code_ == TPngError::ChunkCut ? detail_ : std::string();
}
