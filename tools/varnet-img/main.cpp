// varnet-img: converts and describes image files with the editor's own codecs.
//   varnet-img convert [options] IN OUT
//   varnet-img info IN
//   varnet-img --help | --version
//   --lang en|ja with any of them
// Exit status: 0 done, 1 the files could not be read or written, 2 bad command line.
#include "cmdline.h"
#include "formats.h"
#include "language.h"

#include "base/Exceptions.h"
#include "base/Stream.h"
#include "base/Translate.h"
#include "formats/FrameRead.h"
#include "formats/ImageFormat.h"
#include "image/DIB.h"
#include "image/Enlarge.h"
#include "image/ReadMessage.h"

#include <cstdio>
#include <exception>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Standard input and output as messages name them.
std::string StandardInput() {
    return Translate("varnet-img", "(標準入力)");
}
std::string StandardOutput() {
    return Translate("varnet-img", "(標準出力)");
}

// IN as messages name it.
std::string InputName(const std::string& in) {
    return in == "-" ? StandardInput() : in;
}

TImageInput OpenInput(const std::string& in) {
    // Standard input is opened by its descriptor and given the standard-input name for messages. A
    // path is opened by OpenImage itself.
    if (in == "-")
        return OpenImage(std::make_unique<TFileStream>(STDIN_FILENO, false), StandardInput());
    return OpenImage(in);
}

// The known formats' names or extensions, joined by separator.
std::string KnownFormats(const char* TImageFormat::*field, const char* separator) {
    // With formats named png, bmp and gif in that order and "|", this gives "png|bmp|gif": the
    // separator goes only between entries.
    std::string known;
    for (const TImageFormat& format : ImageFormats()) {
        if (!known.empty()) known += separator;
        known += format.*field;
    }
    return known;
}

const TImageFormat& OutputFormat(const std::string& out, const TOptions& options) {
    // --format wins over OUT's extension, so "a.png --format bmp" writes BMP data into a.png.
    if (const auto named = options.find("format"); named != options.end()) {
        if (const TImageFormat* format = FormatNamed(named->second)) return *format;
        throw TUsageError("--format takes " + KnownFormats(&TImageFormat::Name, "|") + ", not '" +
                          named->second + "'");
    }
    // Standard output has no extension to go by.
    if (out == "-") throw TUsageError("writing to standard output needs --format");
    if (const TImageFormat* format = FormatForExtension(out)) return *format;
    throw TUsageError("unknown image format for " + out + " (known: " +
                      KnownFormats(&TImageFormat::Extension, ", ") + "); name one with --format");
}

// ParseCommandLine accepts the options of every format, so an option that only another format
// lists is refused here, once the output format is known.
void CheckOptionsApply(const TOptions& options, const TImageFormat& format) {
    const TFormatOptions& known = OptionsOf(format);
    for (const auto& option : options) {
        const std::string& name = option.first;
        const auto in = [&name](const std::vector<std::string>& names) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        if (!in(kCommonOptionNames) && !in(kCommonFlagNames) && !in(known.OptionNames) &&
            !in(known.FlagNames))
            throw TUsageError("option --" + name + " is not known for " + format.Extension);
    }
}

// The writers seek, which a pipe cannot: the file is made in memory and then written out.
void WriteToStandardOutput(const TDIB& image, const std::function<void(TStream&)>& save) {
    RequirePicture(image);
    TMemoryStream bytes;
    save(bytes);
    TFileStream out(STDOUT_FILENO, false);
    try {
        out.WriteBuffer(bytes.Memory(), bytes.Size());
    } catch (const EWriteError&) {
        throw EFCreateError(StandardOutput(), out.LastError());
    }
}

int Convert(const TCommandLine& line) {
    if (line.Words.size() != 3) throw TUsageError("convert needs IN and OUT");
    const std::string& in = line.Words[1];
    const std::string& out = line.Words[2];
    // The format, options, scale and writer are all checked before IN is opened, so a bad command
    // line fails without touching any file.
    const TImageFormat& format = OutputFormat(out, line.Options);
    CheckOptionsApply(line.Options, format);
    const int32_t scale = ScaleOption(line.Options);
    const bool sheet = line.Options.count("sheet") != 0;
    const TWriter writer = OptionsOf(format).MakeWriter(line.Options);
    // Refused before reading, so no image bytes reach a terminal.
    if (out == "-" && ::isatty(STDOUT_FILENO))
        throw std::runtime_error("image data is not written to a terminal");
    const TImageInput input = ReadNamingFile(InputName(in), [&] { return OpenInput(in); });
    // The format here is the one found from IN's contents, not from IN's name.
    if (sheet && !HoldsFrames(*input.Format))
        throw TUsageError("--sheet reads the frames of a GIF, and " + InputName(in) + " is " +
                          input.Format->Name);
    const TPicture picture = ReadNamingFile(
        InputName(in), [&] { return sheet ? ReadSheetPicture(input) : ReadPicture(input); });
    // Scale 1 keeps the picture as read. Otherwise, each pixel becomes scale x scale, so a 10x6
    // picture at --scale 3 becomes 30x18.
    const TDIB image = scale == 1 ? picture.Image : Enlarged(picture.Image, scale);
    // The writer gets the enlarged image, together with the transparency read with the picture.
    const auto save = [&](TStream& stream) { writer(image, picture.Transparency, stream); };
    if (out == "-")
        WriteToStandardOutput(image, save);
    else
        WriteImageFile(out, image, save);
    return 0;
}

// The lines of the info command: the geometry, then what the format adds.
TInfoLines InfoLines(const std::string& in) {
    // The whole image is decoded for its geometry.
    const TImageInput input = OpenInput(in);
    const TDIB image = ReadImage(input);
    TInfoLines lines = {{"width", std::to_string(image.Width())},
                        {"height", std::to_string(image.Height())},
                        {"bits", std::to_string(image.BitCount())},
                        {"palette_count", std::to_string(image.PaletteCount())}};
    if (const auto describe = OptionsOf(*input.Format).Describe) {
        // Rewinds to where the image begins, because ReadImage moved the stream, so Describe
        // parses the file again from its start.
        input.Stream->SetPosition(input.Start);
        for (auto& extra : describe(*input.Stream))
            lines.push_back(std::move(extra));
    }
    return lines;
}

int Info(const TCommandLine& line) {
    if (line.Words.size() != 2) throw TUsageError("info needs exactly one file");
    // Any option, even a flag, is refused. --lang, --help and --version never enter Options.
    if (!line.Options.empty()) throw TUsageError("info takes no options");
    const std::string& in = line.Words[1];
    // All the lines are gathered before any is printed, so a file that fails to read prints
    // nothing to standard output.
    for (const auto& [name, value] : ReadNamingFile(InputName(in), [&] { return InfoLines(in); }))
        std::printf("%s: %s\n", name.c_str(), value.c_str());
    return 0;
}

int Run(const std::vector<std::string>& args, char** argv) {
    const TCommandLine line = ParseCommandLine(args);
    // A usage error from ParseCommandLine itself comes before this, so it appears in the default
    // language. Later messages follow --lang.
    if (line.Language) UseLanguage(*line.Language, argv);
    // --help beats --version, and both beat any command or words given with them.
    if (line.Help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (line.Version) {
        std::puts("varnet-img " VARNET_VERSION);
        return 0;
    }
    if (line.Words.empty()) throw TUsageError("no command given");
    if (line.Words[0] == "convert") return Convert(line);
    if (line.Words[0] == "info") return Info(line);
    throw TUsageError("unknown command " + line.Words[0]);
}

} // namespace

int main(int argc, char** argv) {
    // An interrupted conversion leaves no temporary file behind.
    RemoveTemporaryFileOnSignals();
    try {
        // The arguments after the program's name are parsed. argv goes whole to UseLanguage.
        return Run({argv + 1, argv + argc}, argv);
    } catch (const TUsageError& e) {
        // A bad command line exits with 2 and adds the hint line. Other errors exit with 1 and
        // carry no hint.
        std::fprintf(stderr, "varnet-img: %s\n%s\n", e.what(), kUsageHint);
        return 2;
    } catch (const std::bad_alloc&) {
        // An allocation failure is reported with EOutOfMemory's message instead of bad_alloc's
        // own.
        std::fprintf(stderr, "varnet-img: %s\n", EOutOfMemory().what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "varnet-img: %s\n", e.what());
        return 1;
    }
}
