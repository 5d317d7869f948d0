// Lends the device layer the stored-image readers it cannot call itself (it lies below
// this layer): header sizes and levels, and decoding into pixels or a DDS payload.
#pragma once

// Installs the reader; start-up calls it before graphics start, tests where they need it.
void TextureImage_RegisterDeviceReader();
