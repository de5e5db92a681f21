// The two built-in pictures: memory metafiles compiled into the engine
// from resources/builtin1.wmf and resources/builtin2.wmf.
#pragma once
#include "WinTypes.h"

// Bytes of built-in picture 1 (1920 bytes) or 2 (3680 bytes); *pSize
// receives the size when pSize is not NULL.
const BYTE* GetBuiltinPicture1(int* pSize);
const BYTE* GetBuiltinPicture2(int* pSize);
