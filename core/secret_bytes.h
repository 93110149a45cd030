#pragma once
// Bytes that open the copies kept outside the computer: a passphrase as it is
// typed, the key pair derived from it, the key of one copy. They live in
// libsodium's guarded memory (sodium_malloc): locked out of the swap, left
// out of a core dump, fenced by pages that stop the program on an overrun,
// and wiped when the object goes. Nothing here ever becomes a QString.

#include <cstddef>

namespace orvenna {

class SecretBytes {
public:
    // Room for `capacity` bytes; size() is 0 until something is put in.
    explicit SecretBytes(std::size_t capacity);
    ~SecretBytes();
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    // False when libsodium could not give guarded memory; such an object
    // holds nothing and takes nothing.
    bool usable() const { return data_ != nullptr; }

    unsigned char* data() { return data_; }
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }

    // Sets the size for bytes written straight into data() (a key of a
    // known length); at most the capacity.
    void set_size(std::size_t size);

    // Adds bytes at the end; false (and nothing added) when they do not fit.
    bool append(const void* bytes, std::size_t count);

    // Wipes everything and makes the size 0.
    void clear();

    // The bytes read as UTF-8 text: how many characters they hold, and the
    // last character taken away (what Backspace does).
    std::size_t utf8_characters() const;
    void remove_last_utf8_character();

    // Same size and bytes, compared in constant time.
    bool equals(const SecretBytes& other) const;

private:
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// libsodium's own set-up, once per process; false when it cannot run here.
bool sodium_ready();

// Wipes the stack below the caller: what a derivation or a decryption left
// in the frames of the functions it called.
void wipe_stack_below();

}  // namespace orvenna
