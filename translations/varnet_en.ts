<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Dialogs</name>
    <message>
        <source>お知らせ</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>Tmainform</name>
    <message>
        <source>言語 / Language</source>
        <translation>言語 / Language</translation>
    </message>
    <message>
        <source>日本語</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>言語は次に起動したときから切り替わります。</source>
        <translation>The language changes the next time Varnet starts.</translation>
    </message>
</context>
</TS>
