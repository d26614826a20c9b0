<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Clipboard</name>
    <message>
        <source>クリップボードに画像がありません。</source>
        <translation>There is no image on the clipboard.</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>お知らせ</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>標準サポートファイル (*.png *.bmp *.gif);;PNGファイル (*.png);;BMPファイル (*.bmp);;GIFファイル (*.gif);;すべてのファイル (*)</source>
        <translation>Supported Files (*.png *.bmp *.gif);;PNG Files (*.png);;BMP Files (*.bmp);;GIF Files (*.gif);;All Files (*)</translation>
    </message>
    <message>
        <source>PNGファイル (*.png);;BMPファイル (*.bmp);;GIFファイル (*.gif);;すべてのファイル (*)</source>
        <translation>PNG Files (*.png);;BMP Files (*.bmp);;GIF Files (*.gif);;All Files (*)</translation>
    </message>
    <message>
        <source>GIFファイル (*.gif)</source>
        <translation>GIF Files (*.gif)</translation>
    </message>
    <message>
        <source>対応していない拡張子なので保存できませんでした</source>
        <translation>The file was not saved: its extension is not supported.</translation>
    </message>
    <message>
        <source>対応していない形式か、
<byte value="xc"/>拡張子が違うので読み込めませんでした</source>
        <translation>The file could not be read: its format is not supported,
<byte value="xc"/>or its extension does not match it.</translation>
    </message>
    <message>
        <source>開いたときに読み込めなかった内容は、上書きすると元のファイルからも失われます。<byte value="xd"/>
上書きしますか？</source>
        <translation>What could not be read when the file was opened will be lost from the original file too if you save over it.<byte value="xd"/>
Save over it?</translation>
    </message>
    <message>
        <source>半透明の色、または二つ以上の透明色（不透明にしました）</source>
        <translation>Semi-transparent colours, or more than one transparent colour (made opaque)</translation>
    </message>
    <message>
        <source>アルファチャンネル（透明度を捨てました）</source>
        <translation>The alpha channel (its transparency was dropped)</translation>
    </message>
    <message>
        <source>16ビットの色の精度（8ビットにしました）</source>
        <translation>16-bit colour precision (reduced to 8 bits)</translation>
    </message>
    <message>
        <source>色数が256を超えているため、256色に減色しました</source>
        <translation>More than 256 colours (reduced to 256 colours)</translation>
    </message>
    <message>
        <source>透明色（減色で他の色と混ざるため、不透明にしました）</source>
        <translation>The transparent colour (made opaque, as reducing the colours merged it with others)</translation>
    </message>
    <message>
        <source>2枚目以降のフレーム（最初のフレームだけを開きました）</source>
        <translation>The frames after the first (only the first frame was opened)</translation>
    </message>
    <message>
        <source>フレームの表示時間（フレームを横一列に並べて開きました）</source>
        <translation>How long each frame shows (the frames were opened side by side in one row)</translation>
    </message>
    <message>
        <source>このファイルの次の内容は読み込めませんでした。</source>
        <translation>The following parts of this file could not be read.</translation>
    </message>
    <message>
        <source>・%1</source>
        <translation>• %1</translation>
    </message>
    <message>
        <source>上書き保存すると、元のファイルからも失われます。</source>
        <translation>Saving over the file will lose them from the original file too.</translation>
    </message>
</context>
<context>
    <name>ImageFile</name>
    <message>
        <source>%1 に書き出せませんでした（%2）</source>
        <translation>Could not export %1 (%2).</translation>
    </message>
</context>
<context>
    <name>Recovery</name>
    <message>
        <source>（名前のない新しい画像）</source>
        <translation>(a new image without a name)</translation>
    </message>
    <message>
        <source>前回保存されなかったデータがあります。<byte value="xd"/>
復元しますか？<byte value="xd"/>
ファイル：%1<byte value="xd"/>
記録日時：%2</source>
        <translation>There is work that was not saved last time.<byte value="xd"/>
Restore it?<byte value="xd"/>
File: %1<byte value="xd"/>
Recorded: %2</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>図形 %1×%2</source>
        <translation>Shape %1×%2</translation>
    </message>
    <message>
        <source>選択 %1×%2</source>
        <translation>Selection %1×%2</translation>
    </message>
    <message>
        <source>移動 %1×%2</source>
        <translation>Moving %1×%2</translation>
    </message>
    <message>
        <source>描画 %1</source>
        <translation>Draw %1</translation>
    </message>
    <message>
        <source>透明 %1</source>
        <translation>Transparent %1</translation>
    </message>
    <message>
        <source>表示 %1倍  ルーペ %2倍</source>
        <translation>View %1x  Magnifier %2x</translation>
    </message>
    <message>
        <source>無題</source>
        <translation>Untitled</translation>
    </message>
</context>
<context>
    <name>TNewForm</name>
    <message>
        <source>新規作成</source>
        <translation>New Image</translation>
    </message>
    <message>
        <source>幅</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高さ</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>作成</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>0サイズの画像は作れません</source>
        <translation>An image cannot be made with a size of 0.</translation>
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
    <message>
        <source>表示用ビットマップ</source>
        <translation>the display bitmap</translation>
    </message>
    <message>
        <source>Varnet計画</source>
        <translation>Varnet Project</translation>
    </message>
    <message>
        <source>レイヤ使用</source>
        <translation>Use Layer</translation>
    </message>
    <message>
        <source>ルーペグリッド</source>
        <translation>Magnifier Grid</translation>
    </message>
    <message>
        <source>8ドット</source>
        <translation>8 Pixels</translation>
    </message>
    <message>
        <source>1ドット</source>
        <translation>1 Pixel</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>新規作成(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)</source>
        <translation>Save &amp;As</translation>
    </message>
    <message>
        <source>透明色を保存する(&amp;T)</source>
        <translation>Save &amp;Transparent Colour</translation>
    </message>
    <message>
        <source>GIF で書き出す…</source>
        <translation>Export as GIF…</translation>
    </message>
    <message>
        <source>拡大して書き出す…</source>
        <translation>Export Enlarged…</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>最近使ったファイル</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>View</translation>
    </message>
    <message>
        <source>等倍</source>
        <translation>1x</translation>
    </message>
    <message>
        <source>２倍</source>
        <translation>2x</translation>
    </message>
    <message>
        <source>４倍</source>
        <translation>4x</translation>
    </message>
    <message>
        <source>レイヤ</source>
        <translation>Layer</translation>
    </message>
    <message>
        <source>透過表示</source>
        <translation>Transparent View</translation>
    </message>
    <message>
        <source>ピクセルグリッド</source>
        <translation>Pixel Grid</translation>
    </message>
    <message>
        <source>タイルグリッド</source>
        <translation>Tile Grid</translation>
    </message>
    <message>
        <source>タイルの大きさ…</source>
        <translation>Tile Size…</translation>
    </message>
    <message>
        <source>アニメーション</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>タイル表示</source>
        <translation>Tile Preview</translation>
    </message>
    <message>
        <source>編集</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>ファイルが見つからないので、最近使ったファイルから外しました: %1</source>
        <translation>%1 was not found, so it was taken off the recent files.</translation>
    </message>
    <message>
        <source>ファイルがありません(T.T)</source>
        <translation>There is no such file (T.T)</translation>
    </message>
    <message>
        <source>データが保存されていません。<byte value="xd"/>
保存しますか？</source>
        <translation>The changes have not been saved.<byte value="xd"/>
Save them?</translation>
    </message>
    <message>
        <source>左右反転</source>
        <translation>Flip Horizontal</translation>
    </message>
    <message>
        <source>上下反転</source>
        <translation>Flip Vertical</translation>
    </message>
    <message>
        <source>右に90度回転</source>
        <translation>Rotate 90° Right</translation>
    </message>
    <message>
        <source>左に90度回転</source>
        <translation>Rotate 90° Left</translation>
    </message>
    <message>
        <source>180度回転</source>
        <translation>Rotate 180°</translation>
    </message>
    <message>
        <source>画像</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>キャンバスサイズ…</source>
        <translation>Canvas Size…</translation>
    </message>
    <message>
        <source>選択範囲で切り抜き</source>
        <translation>Crop to Selection</translation>
    </message>
    <message>
        <source>拡大</source>
        <translation>Enlarge</translation>
    </message>
    <message>
        <source>%1倍</source>
        <translation>%1x</translation>
    </message>
    <message>
        <source>%1×%2 ピクセルの画像は大きすぎて作れません</source>
        <translation>An image of %1×%2 pixels is too large to make.</translation>
    </message>
    <message>
        <source>復元用のデータをフォルダ %1 に書き込めません。
%2
書き込めるようになるまで、知らせずに試し続けます。</source>
        <translation>The recovery data cannot be written to the folder %1.
%2
The editor will keep trying without telling you until it can.</translation>
    </message>
    <message>
        <source>復元しないデータを削除しますか？</source>
        <translation>Delete the work that was not restored?</translation>
    </message>
</context>
</TS>
