#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "TypedWords.h"

// The option tables hold no word that begins another, nor two words equally near a slip.
TEST(TypedWordsTest, AWholeWordBeatsALongerOneItBegins) {
    const std::vector<std::string_view> words = {"inside", "in", "into"};
    EXPECT_EQ(wordsBegunBy("in", words), std::vector<std::size_t>{1});
    EXPECT_EQ(wordsBegunBy("int", words), std::vector<std::size_t>{2});
    EXPECT_EQ(wordsBegunBy("i", words), (std::vector<std::size_t>{0, 1, 2}));
}

TEST(TypedWordsTest, EveryWordAsNearAsTheNearestIsNamed) {
    const std::vector<std::string_view> words = {"record", "report", "recore"};
    EXPECT_EQ(nearestWords("recorx", words), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(nearestWords("reportt", words), std::vector<std::size_t>{1});
}
