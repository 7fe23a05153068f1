// Debian's libstb carries the compiled stb functions on the desktop; the browser build compiles
// the ones the engine uses from the same headers.
// A level's images are PNG or JPEG (the loader refuses others before decoding): the other
// formats' decoders would only add to the page's download.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#include <stb_vorbis.h>
