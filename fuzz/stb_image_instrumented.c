// The image decoder compiled into the fuzz targets from the same Debian header the game's
// libstb was built from: the game links the prebuilt library, which neither the sanitizers nor
// the fuzzer's coverage can see into. The executable's definitions take the library's place.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
