#pragma once
// <coroutine>, or its experimental forerunner mapped into std:: where the C++
// library is older (libc++ 13, as in the browser toolchain). Include this
// instead of <coroutine>; code keeps using the standard names.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
