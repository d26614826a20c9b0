// The converter's English: Qt's translator over the compiled translation built into this library.
// The converter is linked without Qt, whose loading would cost every run several times its whole
// start-up; it loads this library only when a run asks for English.
#include <QByteArray>
#include <QString>
#include <QTranslator>

namespace {
QTranslator& Translator() {
    static QTranslator translator;
    return translator;
}
} // namespace

extern "C" {

// Loads the translation into language code ("en"); false when there is none.
__attribute__((visibility("default"))) bool VarnetLangLoad(const char* code) {
    return Translator().load(QString(":/i18n/varnet_%1.qm").arg(QString::fromUtf8(code)));
}

// The translation of text in context, as UTF-8 valid until the next call; text itself when the
// translation has none.
__attribute__((visibility("default"))) const char* VarnetLangTranslate(const char* context,
                                                                       const char* text) {
    static QByteArray translated;
    const QString translation = Translator().translate(context, text);
    translated = translation.isEmpty() ? QByteArray(text) : translation.toUtf8();
    return translated.constData();
}
}
