// The waiting input messages: consecutive mouse moves merge into the latest, nothing else does.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input_queue.h"

namespace {

MSG Move(int x, int y, WPARAM buttons = 0) { return MSG{nullptr, WM_MOUSEMOVE, buttons, MAKELPARAM(WORD(x), WORD(y))}; }
MSG Other(UINT message) { return MSG{nullptr, message, 0, 0}; }

std::vector<MSG> Drain(platform::InputQueue& queue) {
    std::vector<MSG> out;
    MSG m;
    while (queue.Take(&m)) out.push_back(m);
    return out;
}

TEST(InputQueue, ABurstOfMovesWaitsAsOneWithTheLatestPointAndButtons) {
    platform::InputQueue queue;
    for (int i = 1; i <= 10; ++i) queue.Push(Move(512 + 10 * i, 384, i == 10 ? MK_LBUTTON : 0));
    const std::vector<MSG> out = Drain(queue);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(out[0].lParam), 612);
    EXPECT_EQ(GET_Y_LPARAM(out[0].lParam), 384);
    EXPECT_EQ(out[0].wParam, MK_LBUTTON);
}

TEST(InputQueue, MovesAroundOtherMessagesKeepTheirPlaceAndOrder) {
    // A drag: press, moves, release, moves. The last move before the release must survive, and
    // the release must not jump ahead of it.
    platform::InputQueue queue;
    queue.Push(Other(WM_LBUTTONDOWN));
    queue.Push(Move(110, 100));
    queue.Push(Move(300, 200));
    queue.Push(Other(WM_LBUTTONUP));
    queue.Push(Move(301, 200));
    queue.Push(Other(WM_KEYDOWN));
    queue.Push(Other(WM_KEYDOWN));  // keys never merge
    queue.Push(Move(302, 200));
    queue.Push(Move(303, 201));
    const std::vector<MSG> out = Drain(queue);
    const UINT expected[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_MOUSEMOVE,
                             WM_KEYDOWN,     WM_KEYDOWN,   WM_MOUSEMOVE};
    ASSERT_EQ(out.size(), std::size(expected));
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].message, expected[i]) << i;
    EXPECT_EQ(GET_X_LPARAM(out[1].lParam), 300);
    EXPECT_EQ(GET_X_LPARAM(out[3].lParam), 301);
    EXPECT_EQ(GET_X_LPARAM(out[6].lParam), 303);
    EXPECT_EQ(GET_Y_LPARAM(out[6].lParam), 201);

    // Once the waiting move has been taken, a new one waits on its own.
    queue.Push(Move(1, 1));
    MSG m;
    ASSERT_TRUE(queue.Take(&m));
    queue.Push(Move(2, 2));
    ASSERT_TRUE(queue.Take(&m));
    EXPECT_EQ(GET_X_LPARAM(m.lParam), 2);
    EXPECT_FALSE(queue.Take(&m));
}

}  // namespace
