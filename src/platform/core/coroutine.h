// The coroutine library types under one name. The browser toolchain's library still ships them
// only as the experimental header, in std::experimental.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace ws::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace ws::co
#else
#include <experimental/coroutine>
namespace ws::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace ws::co
#endif
