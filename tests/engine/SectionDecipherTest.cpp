// Large sections deciphered in parts give the bytes of one whole pass.
#include <gtest/gtest.h>

#include <vector>

#include "ReportWriter.h"
#include "SecurityObj.h"
#include "SectionDecipher.h"

TEST(SectionDecipher, PartsMatchOneWholePass)
{
    const klrtest::Key key = klrtest::DefaultFileKey();
    for (int type : {CRYPT_IDEA, CRYPT_MD5BLOCK, CRYPT_XOR}) {
        // In the units that CSecurityObj's own tests show (8, 32 and 16 bytes), 1 << 20 divides
        // evenly, while 128 * 1024 - 1 leaves 7, 31 or 15 bytes over.
        for (int length : {1000, 128 * 1024 - 1, 300000 + 5, 1 << 20}) {
            SCOPED_TRACE(testing::Message() << type << " " << length);
            std::vector<BYTE> data(static_cast<std::size_t>(length));
            std::uint32_t x = 7;
            for (auto& b : data) {
                // The fixed seed repeats the same data on every run.
                x = x * 1664525u + 1013904223u;
                b = static_cast<BYTE>(x >> 24);
            }
            // Both calls work in place, so the copy must come first.
            std::vector<BYTE> whole = data;
            CSecurityObj security;
            security.Decipher(whole.data(), length, type, key.data());
            klr::DecipherSection(data.data(), length, type, key.data());
            EXPECT_EQ(data, whole);
        }
    }
}
