// The scratch report file of a fuzzer process: made once under /tmp from a
// name prefix, rewritten with each input, removed at exit. Making it also
// sets a message-box hook that answers OK, so that no report message waits
// for a user.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "MessageBox.h"

namespace klr {

class ScratchReport {
public:
    explicit ScratchReport(const char* prefix)
    {
        std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            std::abort();
        close(fd);
        m_path = pattern;
        SetMessageBoxHook([](const std::string&, unsigned) { return IDOK; });
    }
    ~ScratchReport() { std::remove(m_path.c_str()); }
    ScratchReport(const ScratchReport&) = delete;
    ScratchReport& operator=(const ScratchReport&) = delete;

    // Writes the input as the file's whole content; returns the path.
    const std::string& Write(const std::uint8_t* data, std::size_t size) const
    {
        std::FILE* f = std::fopen(m_path.c_str(), "wb");
        if (!f)
            std::abort();
        if (size && std::fwrite(data, 1, size, f) != size)
            std::abort();
        std::fclose(f);
        return m_path;
    }

private:
    std::string m_path;
};

} // namespace klr
