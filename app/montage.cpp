// Lays pictures side by side for the docs: `wildscope_montage OUT COLUMNS WIDTH LABEL=FILE...`
// scales every picture to WIDTH pixels across, puts COLUMNS in a row with its label in a band
// under it, and writes OUT as a PNG. The docs script makes its before-and-after pictures with it.
#include <stb/stb_easy_font.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Three bytes a pixel, rows from the top with no padding, so pixel (x, y) starts at (y * width +
// x) * 3. The code below indexes by that rule, so rgb has to hold width * height * 3 bytes.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

constexpr int kGap = 8, kBand = 40, kTextScale = 3;

// `from` scaled to `width` across, each pixel the mean of the pixels it covers.
Picture scaled(const unsigned char* px, int w, int h, int width) {
    Picture p;
    p.width = width;
    // The height keeps the proportions, rounded to the nearest pixel. A very flat picture would
    // round to 0 (1000 x 1 at width 100 gives 0.1), hence the floor of 1.
    p.height = std::max(1, int(double(h) * width / w + 0.5));
    p.rgb.resize(size_t(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // The source columns covered are x0 up to but not including x1: shrinking 100 to 40, x
            // = 1 covers columns 2 to 4. When enlarging, both ends can round to the same column,
            // and the x0 + 1 keeps one pixel in the range, so the mean never divides by zero.
            const int x0 = x * w / p.width, x1 = std::max(x0 + 1, (x + 1) * w / p.width);
            const int y0 = y * h / p.height, y1 = std::max(y0 + 1, (y + 1) * h / p.height);
            for (int c = 0; c < 3; ++c) {
                unsigned sum = 0;
                for (int v = y0; v < y1; ++v)
                    for (int u = x0; u < x1; ++u) sum += px[(size_t(v) * w + u) * 3 + c];
                p.rgb[(size_t(y) * p.width + x) * 3 + c] =
                    static_cast<unsigned char>(sum / unsigned((x1 - x0) * (y1 - y0)));
            }
        }
    return p;
}

void fill(Picture& out, int x0, int y0, int w, int h, unsigned char grey) {
    // The rectangle is clipped to the picture, so a label wider than the image loses its ends
    // instead of writing outside the buffer.
    for (int y = std::max(0, y0); y < std::min(out.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(out.width, x0 + w); ++x)
            for (int c = 0; c < 3; ++c) out.rgb[(size_t(y) * out.width + x) * 3 + c] = grey;
}

void label(Picture& out, int cx, int y, std::string text) {
    // A quad takes 64 bytes (four vertices of 16), so the buffer holds 1000 quads and a longer
    // text is cut off there.
    static char quads[64000];
    const int w = stb_easy_font_width(text.data()) * kTextScale;
    const int n = stb_easy_font_print(0, 0, text.data(), nullptr, quads, sizeof quads);
    for (int q = 0; q < n; ++q) {
        // Vertices 0 and 2 of a quad are opposite corners, which is enough to fill it as an
        // upright rectangle.
        const float* v = reinterpret_cast<const float*>(quads + q * 4 * 16);
        const float* c = reinterpret_cast<const float*>(quads + (q * 4 + 2) * 16);
        const int x0 = cx - w / 2 + int(v[0] * kTextScale), y0 = y + int(v[1] * kTextScale);
        fill(out, x0, y0, int((c[0] - v[0]) * kTextScale), int((c[1] - v[1]) * kTextScale), 235);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s OUT COLUMNS WIDTH LABEL=FILE...\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is not a number, so the range check below turns that away too.
    const int columns = std::atoi(argv[2]), width = std::atoi(argv[3]);
    if (columns < 1 || width < 16) {
        std::fprintf(stderr, "%s: COLUMNS must be at least 1 and WIDTH at least 16\n", argv[0]);
        return 2;
    }
    std::vector<Picture> tiles;
    std::vector<std::string> labels;
    int tallest = 0;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        // The first equals sign splits the argument: a=b=c.png is label "a" and file "b=c.png".
        const size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "%s: \"%s\" is not LABEL=FILE\n", argv[0], argv[i]);
            return 2;
        }
        int w = 0, h = 0, channels = 0;
        unsigned char* px = stbi_load(arg.c_str() + eq + 1, &w, &h, &channels, 3);
        if (!px) {
            std::fprintf(stderr, "%s: cannot read %s (%s)\n", argv[0], arg.c_str() + eq + 1,
                         stbi_failure_reason());
            return 1;
        }
        tiles.push_back(scaled(px, w, h, width));
        stbi_image_free(px);
        labels.push_back(arg.substr(0, eq));
        tallest = std::max(tallest, tiles.back().height);
    }
    // Rounded up, so 5 tiles in 2 columns take 3 rows. With fewer tiles than columns the image is
    // only as wide as the tiles it has.
    const int rows = (int(tiles.size()) + columns - 1) / columns;
    const int across = std::min(columns, int(tiles.size()));
    Picture out;
    // For 3 tiles in 2 columns, width 100 and tallest 60, this gives 8 + 2 * 108 = 224 across and
    // 8 + 2 * (60 + 40 + 8) = 224 down.
    out.width = kGap + across * (width + kGap);
    out.height = kGap + rows * (tallest + kBand + kGap);
    out.rgb.assign(size_t(out.width) * out.height * 3, 24);
    for (size_t t = 0; t < tiles.size(); ++t) {
        const int x0 = kGap + int(t) % columns * (width + kGap),
                  y0 = kGap + int(t) / columns * (tallest + kBand + kGap);
        const Picture& p = tiles[t];
        for (int y = 0; y < p.height; ++y)
            std::copy_n(&p.rgb[size_t(y) * p.width * 3], p.width * 3,
                        &out.rgb[(size_t(y0 + y) * out.width + x0) * 3]);
        // The label sits under its own picture rather than at the bottom of the row, with its
        // 21-pixel line centred in the 40-pixel band.
        label(out, x0 + width / 2, y0 + p.height + (kBand - 7 * kTextScale) / 2, labels[t]);
    }
    if (!stbi_write_png(argv[1], out.width, out.height, 3, out.rgb.data(), out.width * 3)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
