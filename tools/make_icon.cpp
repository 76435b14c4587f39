// Draws the maker's mark, two black slanted bars converging towards the bottom centre, on a
// transparent ground, and writes it in the forms the program needs:
//
//   make_icon source OUT.cpp   the 32 x 32 default window icon as raw RGBA in a C++ source
//   make_icon bundle DIR       the bundle icons: 32x32.png, 128x128.png, 128x128@2x.png,
//                              icon.icns and icon.ico
//   make_icon check DIR        exits non-zero unless the bundle icons in DIR show the mark
//                              exactly as this tool draws it

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// --- the mark -------------------------------------------------------------------------------

struct Point {
  double x, y;
};

// In a 500 x 500 design square, y pointing down. The left bar ends in a cut parallel to the
// right bar's left edge, leaving a narrow diagonal gap between the two.
constexpr double kDesignSize = 500;
constexpr std::array<Point, 4> kRightBar = {{{374.138, 85.937}, {454.068, 85.937}, {296.0, 480.0}, {234.0, 480.0}}};
constexpr std::array<Point, 4> kLeftBar = {{{45.932, 20.0}, {125.299, 20.0}, {238.529, 328.302}, {207.971, 413.458}}};

bool inside(const std::array<Point, 4>& polygon, Point p) {
  bool in = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

struct Image {
  int size = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, straight alpha
};

// Black everywhere; alpha is the share of a grid of samples in each pixel that the mark covers.
Image draw_mark(int size) {
  const int grid = size <= 128 ? 16 : 4;
  const double scale = kDesignSize / size;
  Image image{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4, 0)};
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      int covered = 0;
      for (int sy = 0; sy < grid; ++sy) {
        for (int sx = 0; sx < grid; ++sx) {
          const Point p{(column + (sx + 0.5) / grid) * scale, (row + (sy + 0.5) / grid) * scale};
          if (inside(kLeftBar, p) || inside(kRightBar, p)) ++covered;
        }
      }
      const int samples = grid * grid;
      image.rgba[(static_cast<std::size_t>(row) * size + column) * 4 + 3] =
          static_cast<std::uint8_t>((covered * 255 + samples / 2) / samples);
    }
  }
  return image;
}

// --- PNG through gdk-pixbuf -----------------------------------------------------------------

std::vector<std::uint8_t> encode_png(const Image& image) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(image.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, image.size, image.size,
                                               image.size * 4, nullptr, nullptr);
  gchar* buffer = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  const bool saved = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &length, "png", &error, nullptr);
  g_object_unref(pixbuf);
  if (!saved) {
    std::cerr << "make_icon: cannot encode PNG: " << error->message << '\n';
    g_error_free(error);
    std::exit(1);
  }
  std::vector<std::uint8_t> bytes(buffer, buffer + length);
  g_free(buffer);
  return bytes;
}

std::optional<Image> decode_png(const std::vector<std::uint8_t>& bytes) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  const bool read =
      gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), nullptr) && gdk_pixbuf_loader_close(loader, nullptr);
  GdkPixbuf* pixbuf = read ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  std::optional<Image> image;
  if (pixbuf && gdk_pixbuf_get_has_alpha(pixbuf) && gdk_pixbuf_get_n_channels(pixbuf) == 4 &&
      gdk_pixbuf_get_width(pixbuf) == gdk_pixbuf_get_height(pixbuf)) {
    const int size = gdk_pixbuf_get_width(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
    image.emplace(Image{size, {}});
    for (int row = 0; row < size; ++row) {
      image->rgba.insert(image->rgba.end(), pixels + row * stride, pixels + row * stride + size * 4);
    }
  }
  g_object_unref(loader);
  return image;
}

// --- containers -----------------------------------------------------------------------------

void put_big_endian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(value >> shift));
}
void put_little_endian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
std::uint32_t big_endian32(const std::vector<std::uint8_t>& in, std::size_t at) {
  return std::uint32_t(in[at]) << 24 | std::uint32_t(in[at + 1]) << 16 | std::uint32_t(in[at + 2]) << 8 | in[at + 3];
}
std::uint32_t little_endian(const std::vector<std::uint8_t>& in, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | in[at + i];
  return value;
}

// The PNG-carrying entry types of the Apple icon format and their pixel sizes.
const std::map<std::string, int> kIcnsEntries = {{"icp4", 16},  {"icp5", 32},  {"icp6", 64},   {"ic07", 128},
                                                 {"ic08", 256}, {"ic09", 512}, {"ic10", 1024}, {"ic11", 32},
                                                 {"ic12", 64},  {"ic13", 256}, {"ic14", 512}};
const std::vector<int> kIcoSizes = {16, 24, 32, 48, 64, 256};

std::vector<std::uint8_t> make_icns() {
  std::vector<std::uint8_t> body;
  for (const auto& [type, size] : kIcnsEntries) {
    const auto png = encode_png(draw_mark(size));
    body.insert(body.end(), type.begin(), type.end());
    put_big_endian32(body, static_cast<std::uint32_t>(png.size() + 8));
    body.insert(body.end(), png.begin(), png.end());
  }
  std::vector<std::uint8_t> file = {'i', 'c', 'n', 's'};
  put_big_endian32(file, static_cast<std::uint32_t>(body.size() + 8));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// A 32-bit device-independent bitmap as icon files store it: the header with a doubled
// height, the rows bottom to top in blue, green, red, alpha, then a mask (one bit per pixel,
// set where the image is transparent) for readers that ignore alpha.
std::vector<std::uint8_t> encode_icon_bitmap(const Image& image) {
  const std::uint32_t size = static_cast<std::uint32_t>(image.size);
  const std::uint32_t mask_stride = (size + 31) / 32 * 4;
  std::vector<std::uint8_t> out;
  for (const auto& [value, bytes] :
       std::initializer_list<std::pair<std::uint32_t, int>>{{40, 4},
                                                            {size, 4},
                                                            {size * 2, 4},
                                                            {1, 2},
                                                            {32, 2},
                                                            {0, 4},
                                                            {size * size * 4 + mask_stride * size, 4},
                                                            {0, 4},
                                                            {0, 4},
                                                            {0, 4},
                                                            {0, 4}}) {
    put_little_endian(out, value, bytes);
  }
  for (std::uint32_t row = size; row-- > 0;) {
    for (std::uint32_t column = 0; column < size; ++column) {
      const std::uint8_t* pixel = &image.rgba[(row * size + column) * 4];
      out.insert(out.end(), {pixel[2], pixel[1], pixel[0], pixel[3]});
    }
  }
  for (std::uint32_t row = size; row-- > 0;) {
    std::vector<std::uint8_t> mask(mask_stride, 0);
    for (std::uint32_t column = 0; column < size; ++column) {
      if (image.rgba[(row * size + column) * 4 + 3] == 0) mask[column / 8] |= 0x80 >> (column % 8);
    }
    out.insert(out.end(), mask.begin(), mask.end());
  }
  return out;
}

std::optional<Image> decode_icon_bitmap(const std::vector<std::uint8_t>& in) {
  if (in.size() < 40 || little_endian(in, 0, 4) != 40 || little_endian(in, 14, 2) != 32) return std::nullopt;
  const std::uint32_t size = little_endian(in, 4, 4);
  if (size == 0 || size > 256 || little_endian(in, 8, 4) != size * 2 || in.size() < 40 + size * size * 4) {
    return std::nullopt;
  }
  Image image{static_cast<int>(size), std::vector<std::uint8_t>(size * size * 4)};
  for (std::uint32_t row = 0; row < size; ++row) {
    for (std::uint32_t column = 0; column < size; ++column) {
      const std::uint8_t* pixel = &in[40 + ((size - 1 - row) * size + column) * 4];
      std::uint8_t* target = &image.rgba[(row * size + column) * 4];
      target[0] = pixel[2], target[1] = pixel[1], target[2] = pixel[0], target[3] = pixel[3];
    }
  }
  return image;
}

// Every image is stored as a bitmap: some readers refuse PNG entries or misread a file that
// mixes both. A size byte of 0 stands for 256.
std::vector<std::uint8_t> make_ico() {
  std::vector<std::vector<std::uint8_t>> images;
  for (int size : kIcoSizes) images.push_back(encode_icon_bitmap(draw_mark(size)));
  std::vector<std::uint8_t> file;
  put_little_endian(file, 0, 2);
  put_little_endian(file, 1, 2);
  put_little_endian(file, static_cast<std::uint32_t>(images.size()), 2);
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const auto size_byte = static_cast<std::uint8_t>(kIcoSizes[i] == 256 ? 0 : kIcoSizes[i]);
    file.insert(file.end(), {size_byte, size_byte, 0, 0});
    put_little_endian(file, 1, 2);   // colour planes
    put_little_endian(file, 32, 2);  // bits per pixel
    put_little_endian(file, static_cast<std::uint32_t>(images[i].size()), 4);
    put_little_endian(file, offset, 4);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());
  return file;
}

// --- files ----------------------------------------------------------------------------------

std::optional<std::vector<std::uint8_t>> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << "make_icon: cannot write " << path << '\n';
    std::exit(1);
  }
}

void write_source(const std::string& path) {
  const Image icon = draw_mark(32);
  std::string text =
      "// Generated by tools/make_icon.cpp: the maker's mark, 32 x 32 RGBA. Do not edit.\n"
      "#include \"config/window_icon.hpp\"\n\n"
      "namespace zirfo::config {\nnamespace {\n\nconstexpr std::uint8_t kPixels[" +
      std::to_string(icon.rgba.size()) + "] = {";
  for (std::size_t i = 0; i < icon.rgba.size(); ++i) {
    text += (i % 16 == 0 ? "\n    " : " ") + std::to_string(icon.rgba[i]) + ",";
  }
  text +=
      "\n};\n\n}  // namespace\n\nWindowIcon default_window_icon() { return {32, 32, kPixels}; }\n\n"
      "}  // namespace zirfo::config\n";
  write_file(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

const std::map<std::string, int> kBundlePngs = {{"32x32.png", 32}, {"128x128.png", 128}, {"128x128@2x.png", 256}};

void write_bundle(const std::string& dir) {
  for (const auto& [name, size] : kBundlePngs) write_file(dir + "/" + name, encode_png(draw_mark(size)));
  write_file(dir + "/icon.icns", make_icns());
  write_file(dir + "/icon.ico", make_ico());
}

// Each check names what it found wrong, or nothing.
std::optional<std::string> check_image(const std::optional<Image>& image, int size) {
  if (!image) return "is not a square RGBA image";
  if (image->size != size) return "is " + std::to_string(image->size) + " pixels, not " + std::to_string(size);
  if (image->rgba != draw_mark(size).rgba) return "at " + std::to_string(size) + " pixels differs from the mark";
  return std::nullopt;
}

std::optional<std::string> check_png(const std::vector<std::uint8_t>& bytes, int size) {
  return check_image(decode_png(bytes), size);
}

std::optional<std::string> check_icns(const std::vector<std::uint8_t>& file) {
  if (file.size() < 8 || std::string(file.begin(), file.begin() + 4) != "icns" ||
      big_endian32(file, 4) != file.size()) {
    return "is not an icns file";
  }
  std::map<std::string, int> seen;
  for (std::size_t at = 8; at < file.size();) {
    const std::uint32_t length = at + 8 <= file.size() ? big_endian32(file, at + 4) : 0;
    if (length < 8 || at + length > file.size()) return "has a damaged entry";
    const std::string type(file.begin() + at, file.begin() + at + 4);
    const auto expected = kIcnsEntries.find(type);
    if (expected == kIcnsEntries.end()) return "has an unexpected entry " + type;
    if (auto fault = check_png({file.begin() + at + 8, file.begin() + at + length}, expected->second)) {
      return "entry " + type + " " + *fault;
    }
    seen.insert(*expected);
    at += length;
  }
  if (seen != kIcnsEntries) return "misses entries";
  return std::nullopt;
}

std::optional<std::string> check_ico(const std::vector<std::uint8_t>& file) {
  if (file.size() < 6 || little_endian(file, 0, 2) != 0 || little_endian(file, 2, 2) != 1 ||
      little_endian(file, 4, 2) != kIcoSizes.size() || file.size() < 6 + 16 * kIcoSizes.size()) {
    return "is not an ico file with " + std::to_string(kIcoSizes.size()) + " images";
  }
  for (std::size_t i = 0; i < kIcoSizes.size(); ++i) {
    const std::size_t entry = 6 + 16 * i;
    const std::uint32_t length = little_endian(file, entry + 8, 4), offset = little_endian(file, entry + 12, 4);
    if (offset + static_cast<std::uint64_t>(length) > file.size()) return "has a damaged entry";
    const std::vector<std::uint8_t> stored(file.begin() + offset, file.begin() + offset + length);
    if (auto fault = check_image(decode_icon_bitmap(stored), kIcoSizes[i])) {
      return "image " + std::to_string(i) + " " + *fault;
    }
  }
  return std::nullopt;
}

int check_bundle(const std::string& dir) {
  std::vector<std::pair<std::string, std::function<std::optional<std::string>(const std::vector<std::uint8_t>&)>>>
      checks;
  for (const auto& [name, size] : kBundlePngs) {
    // An init-capture: clang 14 (the fuzz build's compiler) cannot capture a structured binding.
    checks.push_back({name, [size = size](const auto& bytes) { return check_png(bytes, size); }});
  }
  checks.push_back({"icon.icns", check_icns});
  checks.push_back({"icon.ico", check_ico});

  int faults = 0;
  for (const auto& [name, check] : checks) {
    const auto bytes = read_file(dir + "/" + name);
    const auto fault = bytes ? check(*bytes) : std::optional<std::string>("is missing");
    if (fault) {
      std::cerr << dir << "/" << name << " " << *fault << '\n';
      ++faults;
    }
  }
  return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode == "source") {
    write_source(argv[2]);
  } else if (mode == "bundle") {
    write_bundle(argv[2]);
  } else if (mode == "check") {
    return check_bundle(argv[2]);
  } else {
    std::cerr << "usage: make_icon source OUT.cpp | bundle DIR | check DIR\n";
    return 2;
  }
  return 0;
}
