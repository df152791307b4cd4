// PNG decoding and encoding. The files are built here, chunk by chunk with zlib, so each
// case shows the bytes it feeds in; broken files are made the same way.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Png.h"

namespace engine {
// In namespace engine so that GoogleTest finds it by argument-dependent lookup. The int{}
// conversions matter: a uint8_t sent to a stream prints as a character.
void PrintTo(const Color4B& c, std::ostream* out) {
    *out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
}  // namespace engine

namespace {
using namespace engine;
using Bytes = std::vector<uint8_t>;

// The colour type is a set of bits: 2 for colour, 4 for alpha, 1 for a palette. So RGBA is 2 + 4 =
// 6 and a palette image is 2 + 1 = 3.
constexpr uint8_t kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6;

// Most significant byte first, as PNG stores its numbers: 258 becomes 0, 0, 1, 2.
void putBigEndian(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, while the CRC covers type and data, hence the joint body. A
// chunk without data still takes 12 bytes: length, type and CRC.
void putChunk(Bytes& out, const char* type, const Bytes& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A PNG file from its parts; scanlines are the raw filtered rows (filter byte first).
struct PngFile {
    // The cases fill this struct by position, so the order of the fields is part of its use:
    // moving one silently changes what their braces mean.
    uint32_t width = 1, height = 1;
    uint8_t bitDepth = 8, colorType = kRgba, interlace = 0;
    Bytes palette, transparency, scanlines;

    Bytes bytes() const {
        Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        Bytes header;
        putBigEndian(header, width);
        putBigEndian(header, height);
        // The two zeros are the compression and filter methods; PNG defines no other value for
        // them. Interlace 1 means Adam7.
        header.insert(header.end(), {bitDepth, colorType, 0, 0, interlace});
        putChunk(out, "IHDR", header);
        // The order is fixed by the format: a palette comes before its transparency, and both come
        // before the image data. Empty ones are left out altogether.
        if (!palette.empty()) putChunk(out, "PLTE", palette);
        if (!transparency.empty()) putChunk(out, "tRNS", transparency);
        // compressBound gives the worst-case length. compress then overwrites size with the length
        // it really used, and the resize below cuts off the unused tail.
        uLongf size = compressBound(static_cast<uLong>(scanlines.size()));
        Bytes packed(size);
        compress(packed.data(), &size, scanlines.data(), static_cast<uLong>(scanlines.size()));
        packed.resize(size);
        putChunk(out, "IDAT", packed);
        putChunk(out, "IEND", {});
        return out;
    }
};

// Unfiltered rows: a zero filter byte before each.
Bytes rows(std::initializer_list<Bytes> lines) {
    std::size_t total = 0;
    for (const Bytes& line : lines) total += 1 + line.size();
    // Filled with zeros up front, so the copy only has to skip one byte per row (at + 1) to leave
    // the filter byte in place. Two rows of 3 bytes give 8 bytes, with data at 1 to 3 and 5 to 7.
    Bytes out(total, 0);
    auto at = out.begin();
    for (const Bytes& line : lines) at = std::copy(line.begin(), line.end(), at + 1);
    return out;
}

// Flattens row by row, so pixel (x, y) lands at y * width + x, the order in which the expected
// lists are written.
std::vector<Color4B> pixelsOf(const Image& image) {
    std::vector<Color4B> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(image.pixel(x, y));
    }
    return pixels;
}

struct DecodeCase {
    std::string name;
    PngFile file;
    std::vector<Color4B> expected;  // premultiplied, row by row
};
void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

// One row, not interlaced. The scanline comes before the palette here because most cases need no
// palette, whereas PngFile keeps it last.
PngFile make(uint32_t w, uint8_t depth, uint8_t type, Bytes scan, Bytes palette = {},
             Bytes transparency = {}) {
    return {w, 1, depth, type, 0, std::move(palette), std::move(transparency), std::move(scan)};
}

// Three bytes per entry, so index 0 is red and index 1 is blue.
const Bytes kTwoColours = {255, 0, 0, 0, 0, 255};  // red, blue

class PngDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

// The height has no check of its own: the pixel list holds width x height entries, so a wrong
// height makes the comparison fail. The ASSERT has to come first, since the image is dereferenced
// after it.
TEST_P(PngDecodeTest, GivesPremultipliedRgba8) {
    const DecodeCase& c = GetParam();
    const DecodedImage decoded = decodePng(c.file.bytes());
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.image->width(), static_cast<int>(c.file.width));
    EXPECT_EQ(pixelsOf(*decoded.image), c.expected);
}

// Colours are scaled by alpha and rounded: grey 100 at alpha 128 gives 100 * 128 / 255 = 50.2, so
// 50. Samples of 16 bits shrink to 8: the bytes 200, 200 become 200. Small samples are packed from
// the top bit down, so 0b01000000 at 2 bits holds index 1, then 0. Transparency for grey and RGB
// is one colour in 16-bit samples ({0, 200} is grey 200); for a palette it is one alpha per entry,
// and entries past its end, such as blue with {128}, stay opaque.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngDecodeTest,
    ::testing::Values(
        DecodeCase{
            "Grey8", make(2, 8, kGrey, rows({{0, 200}})), {{0, 0, 0, 255}, {200, 200, 200, 255}}},
        DecodeCase{"Grey1",
                   make(2, 1, kGrey, rows({{0b10000000}})),
                   {{255, 255, 255, 255}, {0, 0, 0, 255}}},
        DecodeCase{"Grey8WithTransparentGrey",
                   make(2, 8, kGrey, rows({{0, 200}}), {}, {0, 200}),
                   {{0, 0, 0, 255}, {0, 0, 0, 0}}},
        DecodeCase{"Grey16", make(1, 16, kGrey, rows({{0x80, 0x80}})), {{128, 128, 128, 255}}},
        DecodeCase{"GreyAlpha8",
                   make(2, 8, kGreyAlpha, rows({{100, 128, 255, 0}})),
                   {{50, 50, 50, 128}, {0, 0, 0, 0}}},
        DecodeCase{"GreyAlpha16",
                   make(1, 16, kGreyAlpha, rows({{0xFF, 0xFF, 0x80, 0x80}})),
                   {{128, 128, 128, 128}}},
        DecodeCase{"Palette8",
                   make(2, 8, kPalette, rows({{1, 0}}), kTwoColours),
                   {{0, 0, 255, 255}, {255, 0, 0, 255}}},
        DecodeCase{"Palette8WithAlpha",
                   make(2, 8, kPalette, rows({{1, 0}}), kTwoColours, {128}),
                   {{0, 0, 255, 255}, {128, 0, 0, 128}}},
        DecodeCase{"Palette2",
                   make(2, 2, kPalette, rows({{0b01000000}}), kTwoColours),
                   {{0, 0, 255, 255}, {255, 0, 0, 255}}},
        DecodeCase{"Rgb8",
                   make(2, 8, kRgb, rows({{10, 20, 30, 40, 50, 60}})),
                   {{10, 20, 30, 255}, {40, 50, 60, 255}}},
        DecodeCase{"Rgb8WithTransparentColour",
                   make(2, 8, kRgb, rows({{10, 20, 30, 40, 50, 60}}), {}, {0, 40, 0, 50, 0, 60}),
                   {{10, 20, 30, 255}, {0, 0, 0, 0}}},
        DecodeCase{
            "Rgb16", make(1, 16, kRgb, rows({{200, 200, 100, 100, 0, 0}})), {{200, 100, 0, 255}}},
        DecodeCase{"Rgba8", make(1, 8, kRgba, rows({{200, 100, 50, 128}})), {{100, 50, 25, 128}}},
        DecodeCase{"Rgba16",
                   make(1, 16, kRgba, rows({{200, 200, 100, 100, 50, 50, 128, 128}})),
                   {{100, 50, 25, 128}}}),
    [](const auto& test) { return test.param.name; });

// Each pass that holds pixels has its own rows with their own filter bytes, and empty passes take
// no bytes: 4 + 4 + 7 = 15. The four pixels all differ, so a pass put in the wrong place shows up.
TEST(PngDecode, ReadsInterlacedImages) {
    // Adam7 on 2 x 2: pass 1 holds (0, 0), pass 6 holds (1, 0), pass 7 the second row.
    PngFile file{2, 2, 8, kRgb, 1, {}, {}, {0, 1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 4, 4, 4}};
    const DecodedImage decoded = decodePng(file.bytes());
    ASSERT_TRUE(decoded) << decoded.error;
    // The brackets around the vector keep the macro from splitting its argument at the commas
    // inside the braces.
    EXPECT_EQ(
        pixelsOf(*decoded.image),
        (std::vector<Color4B>{{1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}, {4, 4, 4, 255}}));
}

TEST(PngDecode, ReadsEveryFixture) {
    // The fuzzer's seeds (tests/fixtures/images/make_images.py): all valid, all read.
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(ZUV_SOURCE_DIR "/tests/fixtures/images")) {
        if (entry.path().extension() != ".png") continue;
        const DecodedImage decoded = loadPngFile(entry.path());
        // EXPECT, not ASSERT, so that one unreadable file does not hide the results of the others.
        EXPECT_TRUE(decoded) << entry.path().filename() << ": " << decoded.error;
        ++count;
    }
    // Without this, a folder holding no PNG files would pass.
    EXPECT_GT(count, 0);
}

// 16 rows of 1 + 64 bytes, 1040 in all. The samples vary and wrap at 256: x = 63, y = 15 gives
// 456, stored as 200.
Bytes validFile() {
    Bytes scan;
    for (int y = 0; y < 16; ++y) {
        scan.push_back(0);
        for (int x = 0; x < 16 * 4; ++x)
            scan.push_back(static_cast<uint8_t>(x * 7 + y));
    }
    return PngFile{16, 16, 8, kRgba, 0, {}, {}, scan}.bytes();
}

constexpr std::size_t kSignatureBytes = 8;

uint32_t readBigEndian(const Bytes& b, std::size_t at) {
    return static_cast<uint32_t>(b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]);
}

// Where the first chunk of that type starts (its length field).
std::size_t chunkAt(const Bytes& b, const char* type) {
    // The type sits 4 bytes after the chunk's start. Each step skips the data plus 12 bytes for
    // length, type and CRC: from the header at 8, with 13 bytes of data, to 33. Only a match ends
    // the loop, so the chunk has to be present.
    std::size_t at = kSignatureBytes;
    while (std::memcmp(b.data() + at + 4, type, 4) != 0)
        at += 12 + readBigEndian(b, at);
    return at;
}

// Length and type take 8 bytes, then comes the data: the header's CRC is at 8 + 8 + 13 = 29.
std::size_t crcAt(const Bytes& b, const char* type) {
    const std::size_t at = chunkAt(b, type);
    return at + 8 + readBigEndian(b, at);
}

struct BrokenCase {
    std::string name;
    Bytes bytes;
    std::string why;  // a part of the error text
};
void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

BrokenCase truncated() {
    Bytes b = validFile();
    // The lost half is at least 28 bytes, more than the 16 that the data chunk's CRC and the end
    // chunk take, so both are gone.
    b.resize(b.size() / 2);
    return {"Truncated", b, "truncated"};
}

BrokenCase wrongCrc(const char* name, const char* chunk) {
    Bytes b = validFile();
    // XOR with a non-zero value changes the byte whatever it was, so the stored CRC is certain to
    // mismatch while the chunk's data stays intact.
    b[crcAt(b, chunk)] ^= 0x55;
    return {name, b, "CRC"};
}

// The data is one pixel whatever size the header claims. The wanted text names the size, so a
// complaint about missing data would not pass.
BrokenCase sized(const char* name, uint32_t w, uint32_t h, const char* why) {
    return {name, PngFile{w, h, 8, kRgba, 0, {}, {}, rows({{0, 0, 0, 0}})}.bytes(), why};
}

BrokenCase hugeChunk() {
    // A text chunk claiming 100 MB right after the header, and then the file ends.
    Bytes b = PngFile{1, 1, 8, kRgba, 0, {}, {}, rows({{0, 0, 0, 0}})}.bytes();
    // Cuts the file where the data chunk began, leaving signature and header; the new chunk goes
    // in its place.
    b.resize(chunkAt(b, "IDAT"));
    putBigEndian(b, 100u << 20);
    b.insert(b.end(), {'t', 'E', 'X', 't', 'a'});
    return {"HugeAncillaryChunk", b, ""};
}

BrokenCase badDeflate() {
    Bytes b = make(1, 8, kRgba, rows({{1, 2, 3, 4}})).bytes();
    const std::size_t idat = chunkAt(b, "IDAT");
    // Skips 8 bytes of length and type and the 2-byte zlib header, so the damage falls on the
    // first byte of deflate data.
    b[idat + 8 + 2] ^= 0xFF;  // inside the zlib stream, with the chunk's CRC made right again
    const std::size_t crc = crcAt(b, "IDAT");
    Bytes fixed;
    // The CRC runs from the type field to the end of the data. With n data bytes the CRC starts at
    // idat + 8 + n, which makes the count 4 + n.
    putBigEndian(fixed, static_cast<uint32_t>(
                            crc32(0, b.data() + idat + 4, static_cast<uInt>(crc - idat - 4))));
    std::copy(fixed.begin(), fixed.end(), b.begin() + static_cast<std::ptrdiff_t>(crc));
    return {"CorruptCompressedData", b, ""};
}

class PngBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(PngBrokenTest, FailsWithAReasonAndNoPicture) {
    const BrokenCase& c = GetParam();
    const DecodedImage decoded = decodePng(c.bytes);
    EXPECT_FALSE(decoded);
    EXPECT_FALSE(decoded.image.has_value());
    EXPECT_FALSE(decoded.error.empty());
    EXPECT_NE(decoded.error.find(c.why), std::string::npos) << decoded.error;
}

INSTANTIATE_TEST_SUITE_P(Inputs, PngBrokenTest,
                         ::testing::Values(BrokenCase{"Empty", {}, "not a PNG"},
                                           BrokenCase{"NotAPng", Bytes(100, 'x'), "not a PNG"},
                                           truncated(), wrongCrc("WrongHeaderCrc", "IHDR"),
                                           wrongCrc("WrongDataCrc", "IDAT"),
                                           sized("AbsurdWidth", 100000, 1, "width exceeds"),
                                           sized("AbsurdBoth", 0x7FFFFFFF, 0x7FFFFFFF, "exceeds"),
                                           sized("ZeroWidth", 0, 1, "zero"),
                                           sized("TooManyPixels", 8000, 8000, "too many pixels"),
                                           hugeChunk(), badDeflate()),
                         [](const auto& test) { return test.param.name; });

// The most memory this process has held at once so far.
long peakMemoryBytes() {
    // Linux reports ru_maxrss in kilobytes, hence the factor of 1024.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// libpng reads these chunks whole, into a buffer of the length the file claims: a file of a
// hundred bytes claiming 1.75 GB must not cost that memory. (The peak only ever grows, so
// each chunk is checked against the peak the ones before it left.)
TEST(PngDecode, AChunkClaimingGigabytesCostsNoMemory) {
    // 1.75 GB is below PNG's limit of 2^31 - 1 for a chunk length, so the length alone does not
    // make the chunk invalid.
    constexpr uint32_t kClaimedBytes = 0x70000000;
    // 256 MB leaves ample room for ordinary allocations, yet is a seventh of the claimed size.
    constexpr long kAllowedGrowth = 256L << 20;
    for (const char* type : {"tEXt", "zTXt", "iTXt", "pCAL", "sCAL", "sPLT"}) {
        Bytes b = PngFile{1, 1, 8, kRgba, 0, {}, {}, rows({{0, 0, 0, 0}})}.bytes();
        b.resize(chunkAt(b, "IDAT"));
        putBigEndian(b, kClaimedBytes);
        b.insert(b.end(), type, type + 4);
        b.insert(b.end(), 16, 'x');
        // Taken after the file is built, so only growth during decoding counts.
        const long before = peakMemoryBytes();
        EXPECT_FALSE(decodePng(b)) << type;
        EXPECT_LT(peakMemoryBytes() - before, kAllowedGrowth) << type;
    }
}

// Reads a PNG with libpng's own simple reader: straight (not premultiplied) RGBA.
std::vector<Color4B> straightPixels(const Bytes& file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // The structure must be zeroed and carry the version before the first call, or libpng refuses
    // it.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    // Set after the begin call, which fills in the file's own format; this asks for conversion to
    // four bytes per pixel, the layout Color4B needs to have here.
    image.format = PNG_FORMAT_RGBA;
    std::vector<Color4B> pixels(image.width * image.height);
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    return pixels;
}

// Red 64 at alpha 128 is 64 * 255 / 128 = 127.5, stored as 128. Reading it back gives 128 * 128 /
// 255 = 64.25, so 64 again.
TEST(PngEncode, StoresStraightAlpha) {
    Image image(3, 1);
    image.setPixel(0, 0, {64, 0, 0, 128});  // premultiplied half-transparent red
    image.setPixel(1, 0, {10, 20, 30, 255});
    image.setPixel(2, 0, {0, 0, 0, 0});
    const EncodedPng png = encodePng(image);
    ASSERT_TRUE(png) << png.error;
    EXPECT_EQ(straightPixels(png.bytes),
              (std::vector<Color4B>{{128, 0, 0, 128}, {10, 20, 30, 255}, {0, 0, 0, 0}}));
    const DecodedImage back = decodePng(png.bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back.image, image);
}

TEST(PngEncode, RoundTripKeepsEveryPremultipliedValue) {
    // Every colour value c <= alpha a, in every channel: straight on disk, the same after.
    Image image(256, 256);
    for (int a = 0; a < 256; ++a) {
        // x is the colour and y the alpha. Columns past a stay unset, as a premultiplied colour
        // cannot exceed its alpha. Green gets a - c, so swapped channels would show. With rounding
        // to nearest, c = 3 at a = 10 is 76.5, stored as 77, and returns as 3.02, so 3.
        for (int c = 0; c <= a; ++c) {
            const auto v = static_cast<uint8_t>(c), alpha = static_cast<uint8_t>(a);
            image.setPixel(c, a, {v, static_cast<uint8_t>(a - c), v, alpha});
        }
    }
    const DecodedImage back = decodePng(encodePng(image).bytes);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.image, image);
}

TEST(PngEncode, RefusesAnEmptyImage) {
    const EncodedPng png = encodePng(Image());
    EXPECT_FALSE(png);
    EXPECT_TRUE(png.bytes.empty());
}

TEST(PngFiles, SaveAndLoadThroughTheFileSystem) {
    // The process id keeps test runs at the same time from sharing a file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("zuv_png_test_" + std::to_string(getpid()) + ".png");
    Image image(2, 2);
    image.fill({1, 2, 3, 255});
    ASSERT_EQ(savePngFile(image, path), std::nullopt);
    const DecodedImage loaded = loadPngFile(path);
    // Removed before the checks, because a failing ASSERT returns at once and would leave the file
    // behind. The last two checks also rely on the path being gone.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(*loaded.image, image);
    EXPECT_TRUE(savePngFile(image, path / "no" / "such" / "dir.png").has_value());
    EXPECT_EQ(loadPngFile(path).error, "cannot open the file");
}

}  // namespace
