#include "core/secret_bytes.h"

#include <sodium.h>

#include <algorithm>

namespace orvenna {

bool sodium_ready()
{
    // sodium_init() is safe to call from several threads and more than once.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

void wipe_stack_below()
{
    // Argon2's and BLAKE2b's frames are a few kilobytes deep.
    sodium_stackzero(64 * 1024);
}

SecretBytes::SecretBytes(std::size_t capacity)
{
    if (!sodium_ready() || capacity == 0)
        return;
    data_ = static_cast<unsigned char*>(sodium_malloc(capacity));
    if (data_)
        capacity_ = capacity;
}

SecretBytes::~SecretBytes()
{
    // sodium_free wipes the bytes before it gives the pages back.
    if (data_)
        sodium_free(data_);
}

void SecretBytes::set_size(std::size_t size)
{
    size_ = std::min(size, capacity_);
}

bool SecretBytes::append(const void* bytes, std::size_t count)
{
    if (!data_ || count > capacity_ - size_)
        return false;
    std::copy_n(static_cast<const unsigned char*>(bytes), count, data_ + size_);
    size_ += count;
    return true;
}

void SecretBytes::clear()
{
    if (data_)
        sodium_memzero(data_, capacity_);
    size_ = 0;
}

std::size_t SecretBytes::utf8_characters() const
{
    // Every byte but a continuation byte (10xxxxxx) starts a character.
    return std::size_t(std::count_if(data_, data_ + size_, [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

void SecretBytes::remove_last_utf8_character()
{
    while (size_ > 0) {
        const unsigned char c = data_[--size_];
        data_[size_] = 0;
        if ((c & 0xC0) != 0x80)
            break;
    }
}

bool SecretBytes::equals(const SecretBytes& other) const
{
    return size_ == other.size_ && (size_ == 0 || sodium_memcmp(data_, other.data_, size_) == 0);
}

}  // namespace orvenna
