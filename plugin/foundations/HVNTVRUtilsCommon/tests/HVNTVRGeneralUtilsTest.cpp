#include <gtest/gtest.h>

int Placeholder();
