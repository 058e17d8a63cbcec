#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Symbol {

/// An allocator that leaves new bytes uninitialised: a picture's buffer is
/// written whole right after it is made, and zeroing it first would cost as
/// much again.
template <class T>
struct UninitialisedAllocator : std::allocator<T>
{
    template <class U>
    struct rebind
    {
        using other = UninitialisedAllocator<U>;
    };
    using std::allocator<T>::allocator;
    template <class U>
    void construct(U *p) noexcept
    {
        ::new (static_cast<void *>(p)) U;
    }
    template <class U, class... Args>
    void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};

using PixelBuffer = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

/// A 24-bit colour picture: rows top first, three bytes a pixel in the order
/// red, green, blue, no padding between rows. The preview image is one.
struct RgbImage
{
    int width = 0;
    int height = 0;
    PixelBuffer pixels;

    bool isNull() const { return width == 0 || height == 0; }
    std::size_t rowBytes() const { return std::size_t(width) * 3; }
    const std::uint8_t *row(int y) const { return pixels.data() + std::size_t(y) * rowBytes(); }
    friend bool operator==(const RgbImage &, const RgbImage &) = default;
};

} // namespace Symbol
