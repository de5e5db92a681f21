/*
 * Checks that a font returns the description it was created with and can be created again only
 * after deletion.
 */
#include "Font.h"

#include <gtest/gtest.h>
#include <string>

TEST(CFont, KeepsItsDescriptionAndCutsLongFaces)
{
    CFont f;
    ASSERT_TRUE(f.CreateFont(-120, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, OUT_CHARACTER_PRECIS, CLIP_DEFAULT_PRECIS,
                             PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, std::string(40, 'A').c_str()));
    LOGFONT lf;
    ASSERT_TRUE(f.GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, -120);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    // The face field holds 32 characters including the terminating zero, so 31 of the 40 remain.
    EXPECT_EQ(std::string(lf.lfFaceName), std::string(31, 'A'));
    // A created font cannot be created again until it is deleted.
    EXPECT_FALSE(f.CreateFontIndirect(&lf));
    EXPECT_TRUE(f.DeleteObject());
    EXPECT_FALSE(f.GetLogFont(&lf));
    EXPECT_TRUE(f.CreateFontIndirect(&lf));
}
