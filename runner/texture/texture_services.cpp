#include "runner/texture/texture_services.h"

TextureServices& TextureServices_Lend() {
  static TextureServices services;
  return services;
}
