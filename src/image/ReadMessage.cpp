#include "image/ReadMessage.h"

#include "base/Translate.h"

#include <new>

namespace {

// A reader's text, or the part of it that tells the case, and the message said of the file. The
// first row whose text occurs in the reader's message is taken, so a specific row stands before a
// general one.
struct TReadFailure {
    const char* Text;
    const char* Message; // %1 the file, %2 the reader's text
};

constexpr TReadFailure kFailures[] = {
    // The BMP reader and the shared image readers.
    {"画像データがありません", VARNET_TEXT("ReadMessage", "%1 には画像がありません（%2）")},
    {"不正な DIB です", VARNET_TEXT("ReadMessage", "%1 は正しい BMP ファイルではありません（%2）")},
    {"不正なビット数です",
     VARNET_TEXT("ReadMessage", "%1 は正しい BMP ファイルではありません（%2）")},
    {"BMP は対応していません",
     VARNET_TEXT("ReadMessage", "%1 は対応していない種類の BMP です（%2）")},
    {"不正なピクセルフォーマットです",
     VARNET_TEXT("ReadMessage", "%1 は対応していないピクセル形式の BMP です（%2）")},
    // Any reader.
    {"ストリームからの読み込みエラー", VARNET_TEXT("ReadMessage", "%1 は途中で切れています（%2）")},
};

std::string MessageOf(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->Message();
    if (dynamic_cast<const std::bad_alloc*>(&error)) return EOutOfMemory().Message();
    return error.what();
}

const char* FailureMessage(const std::exception& error, const std::string& message) {
    // Memory's text is in the run's language, so it is told by its kind.
    if (dynamic_cast<const EOutOfMemory*>(&error) || dynamic_cast<const std::bad_alloc*>(&error))
        return VARNET_TEXT("ReadMessage", "%1 の画像は大きすぎて読み込めません（%2）");
    for (const TReadFailure& failure : kFailures)
        if (message.find(failure.Text) != std::string::npos) return failure.Message;
    return VARNET_TEXT("ReadMessage", "%1 を読み込めません（%2）");
}

// Whether message names file as the messages that name one do: with a space after it, and at
// the start or after a space ("ファイル notes.png がありません").
bool NamesFile(const std::string& message, const std::string& file) {
    return message.starts_with(file + " ") || message.find(" " + file + " ") != std::string::npos;
}

} // namespace

std::string ReadFailureMessage(const std::string& file, const std::exception& error) {
    const std::string message = MessageOf(error);
    if (NamesFile(message, file)) return message;
    if (const auto* codec = dynamic_cast<const ECodecError*>(&error)) {
        std::string said = codec->FileMessage(file);
        if (!said.empty()) return said;
    }
    return Fill(Translate("ReadMessage", FailureMessage(error, message)), {file, message});
}
