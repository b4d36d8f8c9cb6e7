/*
 * Appends 33 records to a growable array, one past its first capacity, and checks indices, sizes
 * and stored values.
 */
#include <gtest/gtest.h>

#include "math/grow_array.h"

TEST(GrowArray, DoublesWhenFullAndKeepsTheRecords) {
    GrowArray<int> array;
    EXPECT_EQ(array.Capacity(), 32);
    EXPECT_EQ(array.Count(), 0);
    for (int i = 0; i < 33; ++i) ASSERT_EQ(array.Append(i * 7), i);
    EXPECT_EQ(array.Capacity(), 64);
    EXPECT_EQ(array.Count(), 33);
    for (int i = 0; i < 33; ++i) EXPECT_EQ(array[i], i * 7);
}
