/*
 * An empty test that passes once the GoogleTest binary builds and runs.
 */
#include <gtest/gtest.h>
TEST(Smoke, Nothing) {}
