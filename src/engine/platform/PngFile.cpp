/*
 * Writes RGBA pixels to disk as PNG and reads pictures back, with the stb libraries doing the
 * coding. Both functions open and close the stdio file themselves and answer with a bool plus an
 * optional error text. The implementation macros put stb's function bodies in this translation
 * unit; defining them in a second one would clash at link time.
 */
#include "engine/platform/PngFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {
namespace {

void Fail(std::string* error, const char* why) {
  if (error) *error = why;
}

}  // namespace

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string* error) {
  // The cast makes the whole product size_t: 1920 x 1080 needs 8,294,400 bytes. A longer buffer
  // passes and its tail is ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    Fail(error, "no pixels to write");
    return false;
  }
  // The file is opened here rather than by the encoder so that the reason for a failure is known.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    Fail(error, std::strerror(errno));
    return false;
  }
  const int encoded = stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        // A short write sets the stream's error flag, which ferror reads once encoding is done.
        std::fwrite(data, 1, static_cast<size_t>(size), static_cast<std::FILE*>(context));
      },
      file, width, height, 4, rgba.data(), width * 4);
  const bool writeFailed = std::ferror(file) != 0;
  // Saved now because fclose may overwrite errno.
  const int writeErrno = errno;
  // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
  const bool closeFailed = std::fclose(file) != 0;
  if (encoded == 0) {
    Fail(error, "the image could not be encoded");
  } else if (writeFailed || closeFailed) {
    Fail(error, std::strerror(writeFailed ? writeErrno : errno));
  } else {
    return true;
  }
  // A half-written picture is worse than none.
  std::remove(path.c_str());
  return false;
}

bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
             std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    Fail(error, std::strerror(errno));
    return false;
  }
  int channels = 0;
  // The last argument makes stb deliver four channels whatever the file stores.
  stbi_uc* pixels = stbi_load_from_file(file, &width, &height, &channels, 4);
  std::fclose(file);
  if (!pixels) {
    Fail(error, "not a PNG picture");
    return false;
  }
  // Replaced only on success; a failed read leaves the caller's pixels alone.
  rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace engine
