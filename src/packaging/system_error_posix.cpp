// The C library words an errno value in the language of the current locale and in its
// encoding (GB18030 in a zh_CN.GB18030 locale): the text is converted to UTF-8 with iconv.
#include "system_error_native.h"
#include "text_decoding.h"
#include "utf8.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <langinfo.h>
#include <system_error>

namespace exe_packer {
namespace {

// A conversion descriptor, closed when it goes.
class converter {
public:
    converter(const char* to, const char* from) : descriptor_(::iconv_open(to, from)) {}
    ~converter() {
        if (valid()) {
            ::iconv_close(descriptor_);
        }
    }
    converter(const converter&) = delete;
    converter& operator=(const converter&) = delete;
    converter(converter&&) = delete;
    converter& operator=(converter&&) = delete;

    [[nodiscard]] bool valid() const { return descriptor_ != invalid(); }
    [[nodiscard]] iconv_t get() const { return descriptor_; }

private:
    // What iconv_open returns on failure.
    static iconv_t invalid() {
        return reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)); // NOLINT
    }

    iconv_t descriptor_;
};

// bytes in codeset as UTF-8; a byte that does not decode becomes U+FFFD, and so does a
// sequence cut short at the end. An encoding iconv does not know is taken for UTF-8, and
// whatever is not valid in it repaired.
std::string to_utf8_from(std::string_view bytes, const std::string& codeset) {
    if (is_utf8_codeset(codeset)) {
        return to_valid_utf8(bytes);
    }
    const converter to_utf8("UTF-8", codeset.c_str());
    if (!to_utf8.valid()) {
        return to_valid_utf8(bytes);
    }
    std::string text;
    std::string chunk(256, '\0');
    // iconv takes char* for its input, though it never writes there.
    char* in = const_cast<char*>(bytes.data()); // NOLINT(cppcoreguidelines-pro-type-const-cast)
    std::size_t in_left = bytes.size();
    while (in_left > 0) {
        char* out = chunk.data();
        std::size_t out_left = chunk.size();
        const std::size_t converted = ::iconv(to_utf8.get(), &in, &in_left, &out, &out_left);
        const int error = errno;
        text.append(chunk.data(), chunk.size() - out_left);
        if (converted != static_cast<std::size_t>(-1) || error == E2BIG) {
            continue;
        }
        text.append(replacement_character);
        if (error == EILSEQ) {
            ++in;
            --in_left;
        } else {
            break; // EINVAL: the input ends inside a character
        }
    }
    // A stateful encoding may have a shift back to its initial state left to write.
    char* out = chunk.data();
    std::size_t out_left = chunk.size();
    ::iconv(to_utf8.get(), nullptr, nullptr, &out, &out_left);
    text.append(chunk.data(), chunk.size() - out_left);
    return text;
}

} // namespace

std::string native_system_description(system_error_code code) {
    const char* codeset = ::nl_langinfo(CODESET);
    return to_utf8_from(std::generic_category().message(code),
                        codeset == nullptr ? std::string() : std::string(codeset));
}

} // namespace exe_packer
