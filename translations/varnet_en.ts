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
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>フォルダがありません
%1</source>
        <translation>The folder does not exist.
%1</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>このファイルには %1 枚のフレームがあります。
最初のフレームだけを開くか、すべてのフレームを横一列に並べた一枚の画像として開くかを選んでください。</source>
        <translation>This file holds %1 frames.
Open only the first frame, or open all the frames side by side as one image.</translation>
    </message>
    <message>
        <source>最初のフレーム(&amp;F)</source>
        <translation>&amp;First Frame</translation>
    </message>
    <message>
        <source>すべてのフレーム(&amp;A)</source>
        <translation>&amp;All Frames</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>Background Color</translation>
    </message>
    <message>
        <source>タイルの大きさ</source>
        <translation>Tile Size</translation>
    </message>
</context>
<context>
    <name>Enlarge</name>
    <message>
        <source>拡大率 %1 では拡大できません</source>
        <translation>Cannot enlarge by a factor of %1.</translation>
    </message>
    <message>
        <source>%1×%2 ピクセルの画像は大きすぎて作れません</source>
        <translation>An image of %1×%2 pixels is too large to make.</translation>
    </message>
</context>
<context>
    <name>Exceptions</name>
    <message>
        <source>メモリが足りません</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>%1 を作成できません</source>
        <translation>Cannot create %1</translation>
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
        <translation>Semi-transparent colors, or more than one transparent color (made opaque)</translation>
    </message>
    <message>
        <source>アルファチャンネル（透明度を捨てました）</source>
        <translation>The alpha channel (its transparency was dropped)</translation>
    </message>
    <message>
        <source>16ビットの色の精度（8ビットにしました）</source>
        <translation>16-bit color precision (reduced to 8 bits)</translation>
    </message>
    <message>
        <source>色数が256を超えているため、256色に減色しました</source>
        <translation>More than 256 colors (reduced to 256 colors)</translation>
    </message>
    <message>
        <source>透明色（減色で他の色と混ざるため、不透明にしました）</source>
        <translation>The transparent color (made opaque, as reducing the colors merged it with others)</translation>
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
    <name>FileError</name>
    <message>
        <source>ファイル %1 を保存するフォルダがありません</source>
        <translation>The folder to save the file %1 in does not exist.</translation>
    </message>
    <message>
        <source>ファイル %1 がありません</source>
        <translation>The file %1 does not exist.</translation>
    </message>
    <message>
        <source>%1 はフォルダなので保存できません</source>
        <translation>%1 is a folder, so it cannot be saved.</translation>
    </message>
    <message>
        <source>%1 はフォルダなので開けません</source>
        <translation>%1 is a folder, so it cannot be opened.</translation>
    </message>
    <message>
        <source>ファイル %1 に書き込む権限がありません</source>
        <translation>The file %1 cannot be written: permission denied.</translation>
    </message>
    <message>
        <source>ファイル %1 を読む権限がありません</source>
        <translation>The file %1 cannot be read: permission denied.</translation>
    </message>
    <message>
        <source>ファイル %1 は読み取り専用の場所にあるので保存できません</source>
        <translation>The file %1 cannot be saved: its place is read-only.</translation>
    </message>
    <message>
        <source>ディスクに空きがないので ファイル %1 を保存できません</source>
        <translation>The file %1 cannot be saved: the disk is full.</translation>
    </message>
    <message>
        <source>ファイル名 %1 が長すぎます</source>
        <translation>The file name %1 is too long.</translation>
    </message>
    <message>
        <source>ファイル %1 を作成できません</source>
        <translation>The file %1 cannot be created.</translation>
    </message>
    <message>
        <source>ファイル %1 は開けません</source>
        <translation>The file %1 cannot be opened.</translation>
    </message>
</context>
<context>
    <name>FrameRead</name>
    <message>
        <source>%1 の画像にはフレームがありません</source>
        <translation>A %1 image has no frames.</translation>
    </message>
</context>
<context>
    <name>GifError</name>
    <message>
        <source>GIF の署名がありません</source>
        <translation>no GIF signature</translation>
    </message>
    <message>
        <source>GIF データが途中で切れています</source>
        <translation>the GIF data is cut short</translation>
    </message>
    <message>
        <source>GIF のブロックの並びが正しくありません</source>
        <translation>the GIF blocks are out of order</translation>
    </message>
    <message>
        <source>GIF の画像データを展開できません</source>
        <translation>the GIF image data cannot be decompressed</translation>
    </message>
    <message>
        <source>GIF の画面の幅か高さが 0 です</source>
        <translation>the GIF screen&apos;s width or height is 0</translation>
    </message>
    <message>
        <source>GIF のフレームが画面の外にはみ出しています</source>
        <translation>a GIF frame reaches outside the screen</translation>
    </message>
    <message>
        <source>GIF の画像が大きすぎます</source>
        <translation>the GIF image is too large</translation>
    </message>
    <message>
        <source>フレームの色が合わせて256色を超えます</source>
        <translation>the frames have more than 256 colors together</translation>
    </message>
    <message>
        <source>GIF に保存できるのは 1・4・8 ビットのパレット画像だけです</source>
        <translation>Only 1-, 4- and 8-bit palette images can be saved as GIF</translation>
    </message>
    <message>
        <source>GIF に保存できる画像の幅と高さは 65535 ピクセルまでです</source>
        <translation>A GIF image can be at most 65535 pixels wide and high</translation>
    </message>
    <message>
        <source>GIF を書き出せません</source>
        <translation>Cannot write the GIF</translation>
    </message>
</context>
<context>
    <name>GifWrite</name>
    <message>
        <source>GIF のフレームがシートの中にありません</source>
        <translation>A GIF frame lies outside the sheet</translation>
    </message>
    <message>
        <source>GIF アニメーションのフレームかフレームレートが正しくありません</source>
        <translation>The GIF animation&apos;s frames or frame rate are not valid</translation>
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
    <name>ImageFormat</name>
    <message>
        <source>ファイル %1 は対応していない形式です</source>
        <translation>The file %1 is not in a supported format.</translation>
    </message>
</context>
<context>
    <name>PaletteFile</name>
    <message>
        <source>パレットファイル %1 は大きすぎます (%2 バイト)</source>
        <translation>The palette file %1 is too large (%2 bytes).</translation>
    </message>
    <message>
        <source>パレットファイル %1 は %2 バイトです (.act は 768 か 772 バイト)</source>
        <translation>The palette file %1 is %2 bytes long (an .act file is 768 or 772 bytes).</translation>
    </message>
    <message>
        <source>パレットファイル %1 のオフセット 768: 色数 %2 が 1 から 256 の範囲にありません</source>
        <translation>The palette file %1 at offset 768: the color count %2 is not between 1 and 256.</translation>
    </message>
</context>
<context>
    <name>PaletteFileMenu</name>
    <message>
        <source>パレットファイル (*.gpl *.pal *.act *.png *.bmp);;GIMPパレット (*.gpl);;JASC-PALパレット (*.pal);;Adobeカラーテーブル (*.act);;画像ファイル (*.png *.bmp);;すべてのファイル (*)</source>
        <translation>Palette Files (*.gpl *.pal *.act *.png *.bmp);;GIMP Palette (*.gpl);;JASC-PAL Palette (*.pal);;Adobe Color Table (*.act);;Image Files (*.png *.bmp);;All Files (*)</translation>
    </message>
    <message>
        <source>GIMPパレット (*.gpl);;JASC-PALパレット (*.pal);;Adobeカラーテーブル (*.act)</source>
        <translation>GIMP Palette (*.gpl);;JASC-PAL Palette (*.pal);;Adobe Color Table (*.act)</translation>
    </message>
    <message>
        <source>パレットを読み込めません</source>
        <translation>Cannot load a palette</translation>
    </message>
    <message>
        <source>対応していない拡張子なので保存できませんでした</source>
        <translation>The palette was not saved: its extension is not a supported one.</translation>
    </message>
</context>
<context>
    <name>PaletteRead</name>
    <message>
        <source>ファイル %1 の画像はパレットを持っていません</source>
        <translation>The image in the file %1 has no palette.</translation>
    </message>
    <message>
        <source>パレットファイル %1 は空です</source>
        <translation>The palette file %1 is empty.</translation>
    </message>
    <message>
        <source>ファイル %1 は対応していないパレット形式です</source>
        <translation>The file %1 is not in a supported palette format.</translation>
    </message>
</context>
<context>
    <name>PaletteText</name>
    <message>
        <source>パレットファイル %1 の %2 行目: %3</source>
        <translation>The palette file %1 on line %2: %3.</translation>
    </message>
    <message>
        <source>値 %1 が 0 から 255 の範囲にありません</source>
        <translation>the value %1 is not between 0 and 255</translation>
    </message>
    <message>
        <source>R G B の値に数でないものがあります</source>
        <translation>an R G B value is not a number</translation>
    </message>
    <message>
        <source>R G B の値が足りません</source>
        <translation>R G B values are missing</translation>
    </message>
    <message>
        <source>&quot;GIMP Palette&quot; で始まっていません</source>
        <translation>it does not begin with &quot;GIMP Palette&quot;</translation>
    </message>
    <message>
        <source>色が 256 を越えています</source>
        <translation>there are more than 256 colors</translation>
    </message>
    <message>
        <source>パレットファイル %1 に色がありません</source>
        <translation>The palette file %1 has no colors.</translation>
    </message>
    <message>
        <source>&quot;JASC-PAL&quot; で始まっていません</source>
        <translation>it does not begin with &quot;JASC-PAL&quot;</translation>
    </message>
    <message>
        <source>版が &quot;0100&quot; ではありません</source>
        <translation>the version is not &quot;0100&quot;</translation>
    </message>
    <message>
        <source>色数が 1 から 256 の数ではありません</source>
        <translation>the color count is not a number from 1 to 256</translation>
    </message>
    <message>
        <source>色数 %1 に対して %2 色しかありません</source>
        <translation>only %2 colors for a count of %1</translation>
    </message>
    <message>
        <source>値が R G B の 3 つより多くあります</source>
        <translation>more values than the three of R G B</translation>
    </message>
    <message>
        <source>色数 %1 より多くの色があります</source>
        <translation>more colors than the count of %1</translation>
    </message>
</context>
<context>
    <name>ReadMessage</name>
    <message>
        <source>%1 には画像がありません（%2）</source>
        <translation>%1 holds no image (%2).</translation>
    </message>
    <message>
        <source>%1 は正しい BMP ファイルではありません（%2）</source>
        <translation>%1 is not a valid BMP file (%2).</translation>
    </message>
    <message>
        <source>%1 は対応していない種類の BMP です（%2）</source>
        <translation>%1 is a kind of BMP that is not supported (%2).</translation>
    </message>
    <message>
        <source>%1 は対応していないピクセル形式の BMP です（%2）</source>
        <translation>%1 is a BMP with an unsupported pixel format (%2).</translation>
    </message>
    <message>
        <source>%1 は途中で切れています（%2）</source>
        <translation>%1 is cut short (%2).</translation>
    </message>
    <message>
        <source>%1 の画像は大きすぎて読み込めません（%2）</source>
        <translation>The image of %1 is too large to read (%2).</translation>
    </message>
    <message>
        <source>%1 を読み込めません（%2）</source>
        <translation>Cannot read %1 (%2).</translation>
    </message>
    <message>
        <source>%1 は GIF ファイルではありません（%2）</source>
        <translation>%1 is not a GIF file (%2).</translation>
    </message>
    <message>
        <source>%1 の GIF データが壊れています（%2）</source>
        <translation>The GIF data of %1 is damaged (%2).</translation>
    </message>
    <message>
        <source>%1 はフレームの色が合わせて256色を超えるため、シートとして読み込めません（%2）</source>
        <translation>%1 cannot be read as a sheet: its frames have more than 256 colors together (%2).</translation>
    </message>
    <message>
        <source>%1 は PNG ファイルではありません（%2）</source>
        <translation>%1 is not a PNG file (%2).</translation>
    </message>
    <message>
        <source>%1 の PNG ヘッダーが壊れています（%2）</source>
        <translation>The PNG header of %1 is damaged (%2).</translation>
    </message>
    <message>
        <source>%1 は PNG ヘッダーの途中で切れています（%2）</source>
        <translation>%1 is cut short inside its PNG header (%2).</translation>
    </message>
    <message>
        <source>%1 の PNG ヘッダーにある色の種類が正しくありません（%2）</source>
        <translation>The PNG header of %1 has an invalid color type (%2).</translation>
    </message>
    <message>
        <source>%1 の PNG ヘッダーにあるビット深度が正しくありません（%2）</source>
        <translation>The PNG header of %1 has an invalid bit depth (%2).</translation>
    </message>
    <message>
        <source>%1 は対応していない圧縮方式の PNG です（%2）</source>
        <translation>%1 is a PNG with an unsupported compression method (%2).</translation>
    </message>
    <message>
        <source>%1 は対応していないフィルター方式の PNG です（%2）</source>
        <translation>%1 is a PNG with an unsupported filter method (%2).</translation>
    </message>
    <message>
        <source>%1 は対応していないインターレース方式の PNG です（%2）</source>
        <translation>%1 is a PNG with an unsupported interlace method (%2).</translation>
    </message>
    <message>
        <source>%1 の PNG はチャンクの順序が正しくありません（%2）</source>
        <translation>The PNG chunks of %1 are out of order (%2).</translation>
    </message>
    <message>
        <source>%1 の画像データを展開できません（%2）</source>
        <translation>The image data of %1 cannot be decompressed (%2).</translation>
    </message>
    <message>
        <source>%1 の画像データが壊れているか、足りません（%2）</source>
        <translation>The image data of %1 is damaged or incomplete (%2).</translation>
    </message>
    <message>
        <source>%1 は画像データの途中で切れています（%2）</source>
        <translation>%1 is cut short inside its image data (%2).</translation>
    </message>
    <message>
        <source>%1 は %3 チャンクの途中で切れています（%2）</source>
        <translation>%1 is cut short inside its %3 chunk (%2).</translation>
    </message>
    <message>
        <source>%1 は画像データの前で切れています（%2）</source>
        <translation>%1 is cut short before its image data (%2).</translation>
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
    <name>SizeDialog</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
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
    <name>TAnimationForm</name>
    <message>
        <source>アニメーション</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>再生</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>前のフレーム</source>
        <translation>Previous Frame</translation>
    </message>
    <message>
        <source>次のフレーム</source>
        <translation>Next Frame</translation>
    </message>
    <message>
        <source>フレーム数</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>速さ</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>倍率</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>倍</source>
        <translation>×</translation>
    </message>
    <message>
        <source>市松模様</source>
        <translation>Checkerboard</translation>
    </message>
    <message>
        <source>透明色を市松模様で表示する (外すと背景色)</source>
        <translation>Show the transparent color as a checkerboard (unchecked: the background color)</translation>
    </message>
    <message>
        <source>背景色…</source>
        <translation>Background Color…</translation>
    </message>
    <message>
        <source>フレーム %1 / %2</source>
        <translation>Frame %1 / %2</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>TCanvasDialog</name>
    <message>
        <source>キャンバスサイズ</source>
        <translation>Canvas Size</translation>
    </message>
    <message>
        <source>基準位置</source>
        <translation>Anchor</translation>
    </message>
</context>
<context>
    <name>TColorDialog</name>
    <message>
        <source>色の編集</source>
        <translation>Edit Color</translation>
    </message>
    <message>
        <source>パレット番号 %1</source>
        <translation>Palette entry %1</translation>
    </message>
    <message>
        <source>元の色</source>
        <translation>Old Color</translation>
    </message>
    <message>
        <source>新しい色</source>
        <translation>New Color</translation>
    </message>
    <message>
        <source>16進</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>#RRGGBB の形で入力してください</source>
        <translation>Enter the color as #RRGGBB.</translation>
    </message>
</context>
<context>
    <name>TLupeForm</name>
    <message>
        <source>ルーペ</source>
        <translation>Magnifier</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>View</translation>
    </message>
    <message>
        <source>等倍</source>
        <translation>1×</translation>
    </message>
    <message>
        <source>二倍</source>
        <translation>2×</translation>
    </message>
    <message>
        <source>四倍</source>
        <translation>4×</translation>
    </message>
    <message>
        <source>六倍</source>
        <translation>6×</translation>
    </message>
    <message>
        <source>八倍</source>
        <translation>8×</translation>
    </message>
    <message>
        <source>十倍</source>
        <translation>10×</translation>
    </message>
    <message>
        <source>十二倍</source>
        <translation>12×</translation>
    </message>
    <message>
        <source>十四倍</source>
        <translation>14×</translation>
    </message>
    <message>
        <source>グリッド</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>グリッド無し</source>
        <translation>No Grid</translation>
    </message>
    <message>
        <source>グリッド有り</source>
        <translation>Pixel Grid</translation>
    </message>
    <message>
        <source>特殊グリッド</source>
        <translation>Outline Grid</translation>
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
    <name>TScaleDialog</name>
    <message>
        <source>拡大して書き出す</source>
        <translation>Export Enlarged</translation>
    </message>
    <message>
        <source>倍率</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>倍</source>
        <translation>×</translation>
    </message>
</context>
<context>
    <name>TSizeDialog</name>
    <message>
        <source>幅</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高さ</source>
        <translation>Height</translation>
    </message>
</context>
<context>
    <name>TTileForm</name>
    <message>
        <source>タイル表示</source>
        <translation>Tile Preview</translation>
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
        <translation>Save &amp;Transparent Color</translation>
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
        <translation>Flip Horizontally</translation>
    </message>
    <message>
        <source>上下反転</source>
        <translation>Flip Vertically</translation>
    </message>
    <message>
        <source>右に90度回転</source>
        <translation>Rotate 90° Clockwise</translation>
    </message>
    <message>
        <source>左に90度回転</source>
        <translation>Rotate 90° Counterclockwise</translation>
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
<context>
    <name>ToolKeys</name>
    <message>
        <source>ペン (B)</source>
        <translation>Pen (B)</translation>
    </message>
    <message>
        <source>塗りつぶし (G)</source>
        <translation>Fill (G)</translation>
    </message>
    <message>
        <source>範囲 (M)</source>
        <translation>Selection (M)</translation>
    </message>
    <message>
        <source>直線 (L)</source>
        <translation>Line (L)</translation>
    </message>
    <message>
        <source>四角形 (U)</source>
        <translation>Rectangle (U)</translation>
    </message>
    <message>
        <source>塗りつぶし四角形 (Shift+U)</source>
        <translation>Filled Rectangle (Shift+U)</translation>
    </message>
    <message>
        <source>楕円 (O)</source>
        <translation>Ellipse (O)</translation>
    </message>
    <message>
        <source>塗りつぶし楕円 (Shift+O)</source>
        <translation>Filled Ellipse (Shift+O)</translation>
    </message>
    <message>
        <source>ブロックを左右反転	X</source>
        <translation>Flip Block Horizontally	X</translation>
    </message>
    <message>
        <source>ブロックを上下反転	Y</source>
        <translation>Flip Block Vertically	Y</translation>
    </message>
    <message>
        <source>ブロックを右に90度回転	R</source>
        <translation>Rotate Block 90° Clockwise	R</translation>
    </message>
    <message>
        <source>ブロックを左に90度回転	Shift+R</source>
        <translation>Rotate Block 90° Counterclockwise	Shift+R</translation>
    </message>
</context>
<context>
    <name>Tpalletform</name>
    <message>
        <source>グラデーション</source>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>色相で並べ替え</source>
        <translation>Sort by Hue</translation>
    </message>
    <message>
        <source>明るさで並べ替え</source>
        <translation>Sort by Brightness</translation>
    </message>
    <message>
        <source>使用回数で並べ替え</source>
        <translation>Sort by Usage</translation>
    </message>
    <message>
        <source>透明色を動かさない</source>
        <translation>Keep Transparent Color in Place</translation>
    </message>
    <message>
        <source>未使用の色を選択</source>
        <translation>Select Unused Colors</translation>
    </message>
    <message>
        <source>重複する色をまとめる</source>
        <translation>Merge Duplicate Colors</translation>
    </message>
    <message>
        <source>色を入れ替えられません</source>
        <translation>Cannot swap colors</translation>
    </message>
    <message>
        <source>色を移動できません</source>
        <translation>Cannot move colors</translation>
    </message>
    <message>
        <source>グラデーションを作れません</source>
        <translation>Cannot make a gradient</translation>
    </message>
    <message>
        <source>グラデーションの両端の色を Shift+クリックで選んでください</source>
        <translation>Shift+click the colors at both ends of the gradient first.</translation>
    </message>
    <message>
        <source>並べ替えられません</source>
        <translation>Cannot sort the palette</translation>
    </message>
    <message>
        <source>未使用の色: %1</source>
        <translation>Unused colors: %1</translation>
    </message>
    <message>
        <source>重複する色をまとめられません</source>
        <translation>Cannot merge duplicate colors</translation>
    </message>
    <message>
        <source>まとめた色: %1</source>
        <translation>Merged colors: %1</translation>
    </message>
    <message>
        <source>#%1: %2 ピクセル</source>
        <translation>#%1: %2 pixels</translation>
    </message>
    <message>
        <source>パレット</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>パレットファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>パレット読み込み</source>
        <translation>Load Palette</translation>
    </message>
    <message>
        <source>パレット読み込み (近い色に置き換え)…</source>
        <translation>Load Palette (Remap to Nearest Colors)…</translation>
    </message>
    <message>
        <source>パレット保存</source>
        <translation>Save Palette</translation>
    </message>
    <message>
        <source>パレット編集</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>パレットを変更しない</source>
        <translation>Lock Palette</translation>
    </message>
    <message>
        <source>色の編集…</source>
        <translation>Edit Color…</translation>
    </message>
    <message>
        <source>精度を15Bitに切り捨てる</source>
        <translation>Reduce to 15-Bit Color</translation>
    </message>
    <message>
        <source>選択色と透明色を入れ替える</source>
        <translation>Swap Selected and Transparent Colors</translation>
    </message>
    <message>
        <source>「パレットを変更しない」が選ばれているので、%1</source>
        <translation>%1 while “Lock Palette” is checked.</translation>
    </message>
    <message>
        <source>色を変更できません</source>
        <translation>Cannot change the color</translation>
    </message>
    <message>
        <source>精度を切り捨てられません</source>
        <translation>Cannot reduce the color depth</translation>
    </message>
</context>
<context>
    <name>Ttoolform</name>
    <message>
        <source>ツール</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>左右対称</source>
        <translation>Mirror X</translation>
    </message>
    <message>
        <source>上下対称</source>
        <translation>Mirror Y</translation>
    </message>
    <message>
        <source>1ドット線</source>
        <translation>1px Line</translation>
    </message>
    <message>
        <source>左右に鏡写しで描く (Ctrl+クリックで軸を決める)</source>
        <translation>Draw mirrored left to right (Ctrl+click sets the axis)</translation>
    </message>
    <message>
        <source>上下に鏡写しで描く (Ctrl+クリックで軸を決める)</source>
        <translation>Draw mirrored top to bottom (Ctrl+click sets the axis)</translation>
    </message>
    <message>
        <source>ペンの線の角を取り、1ドット幅に保つ</source>
        <translation>Trim the corners of pen lines to keep them one pixel wide</translation>
    </message>
</context>
<context>
    <name>varnet-img</name>
    <message>
        <source>(標準入力)</source>
        <translation>(standard input)</translation>
    </message>
    <message>
        <source>(標準出力)</source>
        <translation>(standard output)</translation>
    </message>
</context>
</TS>
