// The one translation unit that instantiates the stb libraries the generator uses.
#include <cstring> // stb_dxt expects memcpy to be declared
#define STB_DXT_IMPLEMENTATION
#include <stb/stb_dxt.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
