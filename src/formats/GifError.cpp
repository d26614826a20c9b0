/*
 * Keeps one row per TGifError code, holding its exception text and, for codes a read raises, the
 * message that names the file. The rows are checked at compile time to line up with the codes.
 * EGifError takes its text from the row at its code's index, and FileMessage fills the file name
 * and that text into the row's message. ThrowGifError sorts giflib's numeric codes into these
 * errors.
 */
#include "formats/GifError.h"

#include "base/Translate.h"

#include <gif_lib.h>

#include <iterator>

namespace {

struct TGifErrorRow {
    TGifError Code;
    const char* Text;
    const char* Message; // %1 the file, %2 the text; null: no read raises the code
};

// The messages are the read messages' own (image/ReadMessage.h), one translation for a sentence
// every reader may say.
constexpr TGifErrorRow kErrors[] = {
    {TGifError::NotGif, VARNET_TEXT("GifError", "GIF の署名がありません"),
     VARNET_TEXT("ReadMessage", "%1 は GIF ファイルではありません（%2）")},
    {TGifError::Cut, VARNET_TEXT("GifError", "GIF データが途中で切れています"),
     VARNET_TEXT("ReadMessage", "%1 は途中で切れています（%2）")},
    {TGifError::BadStructure, VARNET_TEXT("GifError", "GIF のブロックの並びが正しくありません"),
     VARNET_TEXT("ReadMessage", "%1 の GIF データが壊れています（%2）")},
    {TGifError::BadImageData, VARNET_TEXT("GifError", "GIF の画像データを展開できません"),
     VARNET_TEXT("ReadMessage", "%1 の GIF データが壊れています（%2）")},
    {TGifError::EmptyScreen, VARNET_TEXT("GifError", "GIF の画面の幅か高さが 0 です"),
     VARNET_TEXT("ReadMessage", "%1 の GIF データが壊れています（%2）")},
    {TGifError::FrameOutside, VARNET_TEXT("GifError", "GIF のフレームが画面の外にはみ出しています"),
     VARNET_TEXT("ReadMessage", "%1 の GIF データが壊れています（%2）")},
    {TGifError::TooLarge, VARNET_TEXT("GifError", "GIF の画像が大きすぎます"),
     VARNET_TEXT("ReadMessage", "%1 の画像は大きすぎて読み込めません（%2）")},
    {TGifError::TooManyColours, VARNET_TEXT("GifError", "フレームの色が合わせて256色を超えます"),
     VARNET_TEXT("ReadMessage",
                 "%1 はフレームの色が合わせて256色を超えるため、シートとして読み込めません（%2）")},
    {TGifError::NotIndexed,
     VARNET_TEXT("GifError", "GIF に保存できるのは 1・4・8 ビットのパレット画像だけです"), nullptr},
    {TGifError::TooWide,
     VARNET_TEXT("GifError", "GIF に保存できる画像の幅と高さは 65535 ピクセルまでです"), nullptr},
    {TGifError::WriteFailed, VARNET_TEXT("GifError", "GIF を書き出せません"), nullptr},
};

// Every code has its row, at the code's place.
constexpr bool RowsInCodeOrder() {
    // Row i must hold code i, because EGifError indexes kErrors by the code's value, and the count
    // must reach WriteFailed so that no code falls past the end.
    for (size_t i = 0; i < std::size(kErrors); ++i)
        if (size_t(kErrors[i].Code) != i) return false;
    return std::size(kErrors) == size_t(TGifError::WriteFailed) + 1;
}
// A row out of order, or a missing row for any code up to WriteFailed, stops compilation.
static_assert(RowsInCodeOrder());

} // namespace

EGifError::EGifError(TGifError code)
    : ECodecError(Translate("GifError", kErrors[size_t(code)].Text)), code_(code) {}

std::string EGifError::FileMessage(const std::string& file) const {
    const char* message = kErrors[size_t(code_)].Message;
    // Codes that only writing raises have no file message, so an empty string is returned for
    // them.
    if (message == nullptr) return {};
    // %1 becomes the file and %2 the exception's own translated text.
    return Fill(Translate("ReadMessage", message), {file, Message()});
}

void ThrowGifError(int giflibCode) {
    switch (giflibCode) {
    case D_GIF_ERR_NOT_ENOUGH_MEM:
    case E_GIF_ERR_NOT_ENOUGH_MEM:
        // Allocation failures on either side raise the general out-of-memory exception, not a GIF
        // error.
        throw EOutOfMemory();
    case D_GIF_ERR_NOT_GIF_FILE:
        throw EGifError(TGifError::NotGif);
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON:
    case D_GIF_ERR_NO_SCRN_DSCR: // giflib's word for a file cut before its first block
        throw EGifError(TGifError::Cut);
    case D_GIF_ERR_DATA_TOO_BIG:
    case D_GIF_ERR_IMAGE_DEFECT:
        throw EGifError(TGifError::BadImageData);
    default:
        // The decoder's codes lie above 100, the encoder's below.
        throw EGifError(giflibCode > 100 ? TGifError::BadStructure : TGifError::WriteFailed);
    }
}
