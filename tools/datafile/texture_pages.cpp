#include "tools/datafile/texture_pages.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "tools/images/image_writers.h"

namespace datafile {

namespace {

constexpr int32_t kGap = 2;  // pixels between images: no bleeding when drawn scaled or turned

bool ReadPng(const std::string& path, TextureImageDescription& image, std::string& error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    error = "cannot read the PNG file " + path;
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int32_t>(png.width);
  image.height = static_cast<int32_t>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    error = "cannot decode the PNG file " + path;
    png_image_free(&png);
    return false;
  }
  return true;
}

int32_t GroupIndex(const std::vector<TextureGroupDescription>& groups, const std::string& name) {
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

std::vector<uint8_t> Store(const std::vector<uint8_t>& rgba, int32_t width, int32_t height, PageForm form) {
  return form == PageForm::Qoi ? images::WriteQoi(rgba.data(), width, height)
                               : images::WritePng(rgba.data(), width, height);
}

}  // namespace

PackedTextures PackTextures(const TexturesDescription& textures) {
  PackedTextures out;
  out.groups.push_back(TextureGroupDescription{"Default", 0, "", "", {}, {}, {}});
  for (const TextureGroupDescription& group : textures.groups) {
    if (group.name == "Default")
      out.groups[0] = group;
    else
      out.groups.push_back(group);
  }
  std::vector<TextureImageDescription> images = textures.images;
  for (TextureImageDescription& image : images) {
    if (!image.file.empty() && image.storedPage.empty()) {
      const std::string path = textures.baseFolder.empty() || image.file[0] == '/'
                                   ? image.file
                                   : textures.baseFolder + "/" + image.file;
      if (!ReadPng(path, image, out.error)) return out;
    }
    if (image.width <= 0 || image.height <= 0 || image.width > textures.pageSize ||
        image.height > textures.pageSize) {
      if (image.storedPage.empty()) {
        out.error = "image \"" + image.name + "\" does not fit a page of " + std::to_string(textures.pageSize);
        return out;
      }
    }
    if (image.storedPage.empty() && image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
      out.error = "image \"" + image.name + "\" has the wrong number of pixel bytes";
      return out;
    }
    if (GroupIndex(out.groups, image.group.empty() ? "Default" : image.group) < 0) {
      out.error = "image \"" + image.name + "\" names the unknown texture group \"" + image.group + "\"";
      return out;
    }
  }
  out.entries.resize(images.size());
  std::vector<int32_t> pagesInGroup(out.groups.size(), 0);
  for (size_t g = 0; g < out.groups.size(); ++g) {
    // Shelf packing of the group's images, tallest first.
    std::vector<size_t> order;
    for (size_t i = 0; i < images.size(); ++i)
      if (GroupIndex(out.groups, images[i].group.empty() ? "Default" : images[i].group) == static_cast<int32_t>(g))
        order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return images[a].height > images[b].height; });
    std::vector<uint8_t> canvas;
    int32_t shelfX = 0, shelfY = 0, shelfHeight = 0, page = -1;
    auto closePage = [&]() {
      if (page < 0) return;
      PackedPage& packed = out.pages[static_cast<size_t>(page)];
      packed.stored = Store(canvas, packed.width, packed.height, textures.form);
      page = -1;
    };
    auto openPage = [&]() {
      closePage();
      PackedPage packed;
      packed.width = packed.height = textures.pageSize;
      packed.group = static_cast<int32_t>(g);
      packed.indexInGroup = pagesInGroup[g]++;
      out.pages.push_back(packed);
      page = static_cast<int32_t>(out.pages.size() - 1);
      canvas.assign(size_t(textures.pageSize) * size_t(textures.pageSize) * 4, 0);
      shelfX = shelfY = shelfHeight = 0;
    };
    for (size_t i : order) {
      const TextureImageDescription& image = images[i];
      PackedEntry& entry = out.entries[i];
      if (!image.storedPage.empty()) {
        PackedPage packed;
        packed.width = image.width;
        packed.height = image.height;
        packed.group = static_cast<int32_t>(g);
        packed.indexInGroup = pagesInGroup[g]++;
        packed.stored = image.storedPage;
        out.pages.push_back(packed);
        entry = {0, 0, static_cast<int16_t>(image.width), static_cast<int16_t>(image.height),
                 static_cast<int32_t>(out.pages.size() - 1)};
        continue;
      }
      if (page < 0) openPage();
      if (shelfX + image.width > textures.pageSize) {
        shelfX = 0;
        shelfY += shelfHeight + kGap;
        shelfHeight = 0;
      }
      if (shelfY + image.height > textures.pageSize) openPage();
      for (int32_t row = 0; row < image.height; ++row)
        std::memcpy(&canvas[(size_t(shelfY + row) * textures.pageSize + shelfX) * 4],
                    &image.rgba[size_t(row) * image.width * 4], size_t(image.width) * 4);
      entry = {static_cast<int16_t>(shelfX), static_cast<int16_t>(shelfY), static_cast<int16_t>(image.width),
               static_cast<int16_t>(image.height), page};
      shelfX += image.width + kGap;
      shelfHeight = std::max(shelfHeight, image.height);
    }
    closePage();
  }
  return out;
}

std::map<std::string, std::vector<uint8_t>> TexturePageFiles(const TexturesDescription& textures) {
  std::map<std::string, std::vector<uint8_t>> files;
  const PackedTextures packed = PackTextures(textures);
  for (const PackedPage& page : packed.pages) {
    const TextureGroupDescription& group = packed.groups[static_cast<size_t>(page.group)];
    if (group.kind == 0) continue;
    std::string name = group.name + "_" + std::to_string(page.indexInGroup) + group.extension;
    if (!group.directory.empty()) name = group.directory + "/" + name;
    files[name] = page.stored;
  }
  return files;
}

}  // namespace datafile
