#pragma once
// One place to include coroutines: the web toolchain's library only has the experimental header.
#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif
