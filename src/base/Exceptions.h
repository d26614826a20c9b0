// The exception classes of the core. Every error carries its message as UTF-8 text, ready to be
// shown to the user as it stands: the readers' and streams' own texts as they are written (other
// programs may look for them), the sentences in the run's language.
#pragma once

#include "base/Translate.h"

#include <cerrno>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Malformed image data.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// An operation an image cannot perform (bad bit count, bad layout, row out of range).
class EInvalidGraphicOperation : public Exception {
public:
    using Exception::Exception;
};

class EStreamError : public Exception {
public:
    using Exception::Exception;
};

// A read that came up short.
class EReadError : public EStreamError {
public:
    EReadError() : EStreamError("ストリームからの読み込みエラー") {}
};

// A write that came up short.
class EWriteError : public EStreamError {
public:
    EWriteError() : EStreamError("ストリームへの書き込みエラー") {}
};

// A seek on a stream that cannot move (a pipe, a terminal).
class ESeekError : public EStreamError {
public:
    ESeekError() : EStreamError("ストリームの位置を移動できません") {}
};

// The message for a file that cannot be opened for reading, or (writing) created or written. With
// the system's error number it says why, where the reason is one the user can act on. Every
// sentence has the name followed by a space, as the read messages expect of a message that names
// its file.
inline std::string FileErrorMessage(const std::string& path, int error, bool writing) {
    std::string text;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        text = writing ? Translate("FileError", "ファイル %1 を保存するフォルダがありません")
                       : Translate("FileError", "ファイル %1 がありません");
        break;
    case EISDIR:
        text = writing ? Translate("FileError", "%1 はフォルダなので保存できません")
                       : Translate("FileError", "%1 はフォルダなので開けません");
        break;
    case EACCES:
    case EPERM:
        text = writing ? Translate("FileError", "ファイル %1 に書き込む権限がありません")
                       : Translate("FileError", "ファイル %1 を読む権限がありません");
        break;
    case EROFS:
        text = Translate("FileError", "ファイル %1 は読み取り専用の場所にあるので保存できません");
        break;
    case ENOSPC:
    case EDQUOT:
        text = Translate("FileError", "ディスクに空きがないので ファイル %1 を保存できません");
        break;
    case ENAMETOOLONG:
        text = Translate("FileError", "ファイル名 %1 が長すぎます");
        break;
    default:
        text = writing ? Translate("FileError", "ファイル %1 を作成できません")
                       : Translate("FileError", "ファイル %1 は開けません");
    }
    return Fill(text, {path});
}

class EFOpenError : public EStreamError {
public:
    explicit EFOpenError(const std::string& path, int error = 0)
        : EStreamError(FileErrorMessage(path, error, false)) {}
};

class EFCreateError : public EStreamError {
public:
    explicit EFCreateError(const std::string& path, int error = 0)
        : EStreamError(FileErrorMessage(path, error, true)) {}
};

class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception(Translate("Exceptions", "メモリが足りません")) {}

protected:
    using Exception::Exception;
};

// A system resource (a drawing surface, ...) could not be created; `what` names it.
class EOutOfResources : public EOutOfMemory {
public:
    explicit EOutOfResources(const std::string& what)
        : EOutOfMemory(Fill(Translate("Exceptions", "%1 を作成できません"), {what})) {}
};
