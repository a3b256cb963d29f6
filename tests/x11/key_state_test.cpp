/*
 * Checks how KeyState answers Query after Press and Release: a negative result means held, and the
 * lowest bit is a toggle that flips with each fresh press. Every test starts from its own new
 * state.
 */
#include "platform/x11/input/key_state.h"

#include <gtest/gtest.h>

#include "platform/os_codes.h"

namespace platform::x11 {
namespace {

TEST(KeyState, GenericModifiersFollowEitherSide) {
    KeyState state;
    EXPECT_EQ(state.Query(vk::Menu), 0);
    state.Press(vk::RMenu);
    EXPECT_LT(state.Query(vk::Menu), 0);
    EXPECT_LT(state.Query(vk::RMenu), 0);
    EXPECT_GE(state.Query(vk::LMenu), 0);
    state.Press(vk::LShift);
    state.Press(vk::RShift);
    state.Release(vk::LShift);
    EXPECT_LT(state.Query(vk::Shift), 0) << "the right Shift is still held";
    state.Release(vk::RShift);
    EXPECT_GE(state.Query(vk::Shift), 0);
    EXPECT_GE(state.Query(vk::Control), 0);
}

TEST(KeyState, TogglesOncePerPressNotPerRepeat) {
    KeyState state;
    const int numLock = 0x90;
    state.Press(numLock);
    state.Press(numLock);  // auto-repeat
    // -128 | 1 is -127: negative for held, low bit set for toggled on. Had the repeat toggled
    // again, this would be -128.
    EXPECT_EQ(state.Query(numLock), -128 | 1);
    state.Release(numLock);
    EXPECT_EQ(state.Query(numLock), 1);
    state.Press(numLock);
    state.Release(numLock);
    EXPECT_EQ(state.Query(numLock), 0);
}

TEST(KeyState, CodesOutsideTheTableAreUp) {
    const KeyState state;
    EXPECT_EQ(state.Query(-1), 0);
    EXPECT_EQ(state.Query(256), 0);
}

}  // namespace
}  // namespace platform::x11
