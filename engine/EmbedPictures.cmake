# Writes OUT, a C++ source holding the bytes of IN1 and IN2 as the two
# built-in pictures. Run by the engine's build (cmake -P).
function(klr_bytes file var)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  set(${var} "${hex}" PARENT_SCOPE)
endfunction()
klr_bytes(${IN1} bytes1)
klr_bytes(${IN2} bytes2)
file(WRITE ${OUT}.tmp "// Generated from resources/builtin1.wmf and builtin2.wmf; do not edit.
#include \"BuiltinPictures.h\"

namespace {
const BYTE kPicture1[] = {${bytes1}};
const BYTE kPicture2[] = {${bytes2}};
} // namespace

const BYTE* GetBuiltinPicture1(int* pSize)
{
    if (pSize)
        *pSize = static_cast<int>(sizeof kPicture1);
    return kPicture1;
}

const BYTE* GetBuiltinPicture2(int* pSize)
{
    if (pSize)
        *pSize = static_cast<int>(sizeof kPicture2);
    return kPicture2;
}
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
