// The allocator: the plain implementation's sizes, the checked blocks' layout (sizes 7 and 8),
// reallocation, and (in death tests, each in a fresh process) the error log: every diagnosis of
// app_mem_check with its offsets and texts, the size limits, and the header written once per
// process and again by the next one.
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <cstring>
#include <regex>
#include <string>

#include "gif/app_alloc.h"
#include "gif/app_alloc_state.h"
#include "tests/image/test_read_support.h"

namespace {

// Copies the bytes, so p needs no alignment; the value is in the machine's byte order.
std::uint32_t Word(const unsigned char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

void PutWord(unsigned char* p, std::uint32_t w) { std::memcpy(p, &w, 4); }

// Switches to the checked implementation for one test.
struct CheckedScope {
    // The destructor restores the plain implementation even when a failed ASSERT returns from the
    // test early, so later tests don't inherit the checked one.
    CheckedScope() { app_mem_set_checked(1); }
    ~CheckedScope() { app_mem_set_checked(0); }
};

// The log's name is relative to the working directory, which is why the death-test children change
// to this folder before they log.
std::string LogIn(const readtest::TempDir& dir) {
    const readtest::Bytes bytes = readtest::ReadFileBytes(dir.File("apperror.txt"));
    return std::string(bytes.begin(), bytes.end());
}

// The log's text after its header (which death tests in a fresh process write first).
std::string Messages(const std::string& log) {
    // The inner find reaches the header's last counter line and the outer one the end of that
    // line; 6 is the length of "times\n". Without a header both searches give npos and the result
    // is empty.
    const std::size_t at = log.find("times\n", log.find("app_free has been called"));
    return at == std::string::npos ? "" : log.substr(at + 6);
}

TEST(AppAllocPlain, SizesOfZeroOrLessAskForNothing) {
    // Counts are compared with a starting value, because the plain count never goes down and
    // earlier tests leave theirs in it.
    const std::int32_t before = app_mem_bytes();
    EXPECT_EQ(app_alloc(0), nullptr);
    EXPECT_EQ(app_alloc(-5), nullptr);
    EXPECT_EQ(app_alloc_zeroed(0), nullptr);
    EXPECT_EQ(app_mem_bytes(), before);
    auto* p = static_cast<unsigned char*>(app_alloc_zeroed(10));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[9], 0);
    EXPECT_EQ(app_mem_bytes(), before + 10);
    p = static_cast<unsigned char*>(app_realloc(p, 100));  // the plain count only grows
    EXPECT_EQ(app_mem_bytes(), before + 10);
    EXPECT_EQ(app_realloc(p, 0), nullptr);  // released (the leak checker would see it otherwise)
    void* q = app_realloc(nullptr, 5);
    // 10 from the zeroed block and 5 from this one: growing the first block to 100 and releasing
    // it changed nothing.
    EXPECT_EQ(app_mem_bytes(), before + 15);
    app_free(q);
    app_free(nullptr);
}

TEST(AppAllocChecked, BlocksOfSevenAndEightBytes) {
    CheckedScope checked;
    struct Case {
        std::int32_t size;
        std::size_t end;   // offset of the end guard
        std::size_t heap;  // bytes asked of the heap
    };
    // The end guard sits at the size rounded down to a multiple of 4, plus 4, so at least one fill
    // byte precedes it: size 7 gives offset 8 and one fill byte, size 8 gives 12 and four. The
    // heap request adds 8 bytes in front and the 4-byte guard: 8 + 8 + 4 = 20 for size 7.
    for (const Case c : {Case{7, 8, 20}, Case{8, 12, 24}, Case{1, 4, 16}, Case{13, 16, 28}}) {
        SCOPED_TRACE(c.size);
        const std::int32_t before = app_mem_bytes();
        auto* p = static_cast<unsigned char*>(app_alloc(c.size));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(app_mem_bytes(), before + c.size);
        std::int32_t n;
        // The heap block starts 8 bytes before the caller's pointer, with the size first and then
        // the start guard.
        std::memcpy(&n, p - 8, 4);
        EXPECT_EQ(n, c.size);
        EXPECT_EQ(Word(p - 4), 0x5AFEC0DEu);
        for (std::size_t i = std::size_t(c.size); i < c.end; ++i) EXPECT_EQ(p[i], 0x55) << i;
        EXPECT_EQ(Word(p + c.end), 0xC0CAC01Au);
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_EQ(malloc_usable_size(p - 8), c.heap);  // AddressSanitizer gives the exact size
#else
        EXPECT_GE(malloc_usable_size(p - 8), c.heap);
#endif
        // If one of these bytes belonged to a guard or the fill, the app_free below would find the
        // block damaged and end the process.
        std::memset(p, 0xAB, std::size_t(c.size));  // the caller's bytes are all usable
        EXPECT_EQ(app_mem_length(p), c.size);
        app_free(p);
        EXPECT_EQ(app_mem_bytes(), before);
    }
    EXPECT_EQ(app_mem_length(nullptr), 0);
    // Null is accepted silently: a diagnosis would write the log and end the test process.
    app_mem_check(nullptr, "never logged\n");
}

TEST(AppAllocChecked, ReallocationMovesTheGuardsAndCountsTheDifference) {
    CheckedScope checked;
    const std::int32_t before = app_mem_bytes();
    auto* p = static_cast<unsigned char*>(app_alloc(5));
    std::memcpy(p, "abcde", 5);
    p = static_cast<unsigned char*>(app_realloc(p, 30));
    EXPECT_EQ(std::memcmp(p, "abcde", 5), 0);
    EXPECT_EQ(app_mem_length(p), 30);
    // 30 rounds down to 28, plus 4 is 32: bytes 30 and 31 are fill and the guard follows at 32.
    // Shrinking to 3 below moves it to 4.
    EXPECT_EQ(p[30], 0x55);
    EXPECT_EQ(p[31], 0x55);
    EXPECT_EQ(Word(p + 32), 0xC0CAC01Au);
    EXPECT_EQ(app_mem_bytes(), before + 30);
    p = static_cast<unsigned char*>(app_realloc(p, 3));
    EXPECT_EQ(Word(p + 4), 0xC0CAC01Au);
    EXPECT_EQ(app_mem_bytes(), before + 3);
    // A size of 0 frees the block, and here, unlike in the plain implementation, the count drops
    // back.
    EXPECT_EQ(app_realloc(p, 0), nullptr);
    EXPECT_EQ(app_mem_bytes(), before);
    p = static_cast<unsigned char*>(app_realloc(nullptr, 4));
    EXPECT_EQ(app_mem_length(p), 4);
    app_free(p);
}

// 0x8000000 is 134217728; the death tests below show that one byte more is refused.
TEST(AppAllocChecked, TakesTheLargestSize) {
    CheckedScope checked;
    void* p = app_alloc(0x8000000);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(app_mem_length(p), 0x8000000);
    app_free(p);
}

class AppAllocDeath : public ::testing::Test {
protected:
    // Forked children: they see the parent's folder and counters (the parent never logs, so
    // each child writes the header itself).
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
    // Shared by parent and child: the child logs into it and dies, then the parent reads the file.
    readtest::TempDir dir;
};

TEST_F(AppAllocDeath, EveryDiagnosisOfTheBlockCheck) {
    struct Case {
        const char* what;
        void (*damage)(unsigned char* p);  // p: a checked block of 7 bytes
        const char* lines;
    };
    // In a block of 7 bytes, p[7] is the only fill byte and p[8] to p[11] are the end guard.
    // Clearing p[8] clears the guard's lowest byte on a little-endian machine, hence C0CAC01A
    // becomes C0CAC000. With a bad start guard or size, the expected text has no end buffer line,
    // since the end is located through the size. 0xFFFFFFFE reads as -2.
    const Case cases[] = {
        {"fill byte", [](unsigned char* p) { p[7] = 0; },
         "  app_mem_check: end buffer corrupted at offset 7.\n   Block length is 7.\n"
         "   Start buffer is 0x5AFEC0DE.\n   End buffer is 0xC0CAC01A.\n"},
        {"end guard", [](unsigned char* p) { p[8] = 0; },
         "  app_mem_check: end of block was overwritten.\n   Block length is 7.\n"
         "   Start buffer is 0x5AFEC0DE.\n   End buffer is 0xC0CAC000.\n"},
        {"freed end marker", [](unsigned char* p) { PutWord(p + 8, 0xBADD15C0u); },
         "  app_mem_check: block buffers disagree.\n   Block length is 7.\n"
         "   Start buffer is 0x5AFEC0DE.\n   End buffer is 0xBADD15C0.\n"},
        {"freed marker", [](unsigned char* p) { PutWord(p - 4, 0xDEADD0D0u); },
         "  app_mem_check: block has already been freed.\n   Start buffer is 0xDEADD0D0\n"},
        {"start guard", [](unsigned char* p) { PutWord(p - 4, 0x12u); },
         "  app_mem_check: block start buffer is wrong.\n   Start buffer is 0x00000012\n"},
        {"negative size", [](unsigned char* p) { PutWord(p - 8, 0xFFFFFFFEu); },
         "  app_mem_check: block size is negative (size is corrupt?).\n"
         "   Block length is -2.\n   Start buffer is 0x5AFEC0DE\n"},
        {"size too big", [](unsigned char* p) { PutWord(p - 8, 0x8000001u); },
         "  app_mem_check: block is too big (size is corrupt?).\n"
         "   Block length is 134217729.\n   Start buffer is 0x5AFEC0DE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is appended to, and Messages starts after the first header it finds, so an old
        // log would hide this case's text.
        unlink(dir.File("apperror.txt").c_str());
        // The empty pattern accepts any stderr output, as the diagnosis goes to the log file. Exit
        // code 9 also counts as a death, so a failed chdir shows only in the comparison of the log
        // below. app_mem_check must end the process itself: nothing after it does.
        EXPECT_DEATH(
            {
                if (chdir(dir.Path().c_str()) != 0) std::exit(9);
                app_mem_set_checked(1);
                auto* p = static_cast<unsigned char*>(app_alloc(7));
                c.damage(p);
                app_mem_check(p, "context\n");
            },
            "");
        // The caller's context text comes before the diagnosis, indented by two spaces like the
        // other messages.
        EXPECT_EQ(Messages(LogIn(dir)), std::string("  context\n") + c.lines);
    }
}

TEST_F(AppAllocDeath, CallsCheckTheLastBlockAndThePointerPassedIn) {
    struct Case {
        const char* what;
        void (*run)();
        const char* first;  // the first message after the header
    };
    const Case cases[] = {
        {"alloc after damage to the last block",
         [] {
             auto* p = static_cast<unsigned char*>(app_alloc(8));
             // Byte 8 is the first of the four fill bytes of an 8-byte block. The block is still
             // the last one allocated, so the next app_alloc finds the damage.
             p[8] = 1;
             app_alloc(4);
         },
         "  app_alloc: error when checking last allocated pointer\n"},
        {"free of a damaged older block",
         [] {
             auto* p = static_cast<unsigned char*>(app_alloc(8));
             // Makes another, intact block the last one, so that the check of the last block
             // passes and the error is reported for the pointer passed in. The realloc cases below
             // do the same.
             app_alloc(4);
             p[9] = 1;
             app_free(p);
         },
         "  app_free: error with pointer passed in\n"},
        {"realloc of a damaged older block",
         [] {
             auto* p = static_cast<unsigned char*>(app_alloc(8));
             app_alloc(4);
             p[9] = 1;
             app_realloc(p, 20);
         },
         "  app_realloc: error with pointer passed in\n"},
        {"realloc to 0 of a damaged older block is a free",
         [] {
             auto* p = static_cast<unsigned char*>(app_alloc(8));
             app_alloc(4);
             p[9] = 1;
             // Logged under app_free's name, because a size of 0 takes the freeing path.
             app_realloc(p, 0);
         },
         "  app_free: error with pointer passed in\n"},
        {"negative size", [] { app_alloc(-3); }, "  app_alloc: requested size is negative (-3)\n"},
        {"too big", [] { app_alloc(0x8000001); },
         "  app_alloc: requested size is too big (134217729)\n"},
        {"realloc too big", [] { app_realloc(app_alloc(4), 0x8000001); },
         "  app_realloc: requested size is too big (134217729)\n"},
        {"realloc negative", [] { app_realloc(app_alloc(4), -1); },
         "  app_realloc: requested size is negative (-1)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unlink(dir.File("apperror.txt").c_str());
        // A call that wrongly returned would reach exit(0), which does not count as a death and
        // fails the test.
        EXPECT_DEATH(
            {
                if (chdir(dir.Path().c_str()) != 0) std::exit(9);
                app_mem_set_checked(1);
                c.run();
                std::exit(0);  // not reached
            },
            "");
        const std::string messages = Messages(LogIn(dir));
        // Compares only the start: the block diagnosis that may follow is covered by the test
        // above.
        EXPECT_EQ(messages.substr(0, std::strlen(c.first)), c.first) << messages;
    }
}

TEST_F(AppAllocDeath, HeaderOncePerProcessAndAgainInTheNext) {
    // Read in the parent, whose counters include the calls of earlier tests. Each forked child
    // counts on in its own copy, so both runs log the same numbers. The free of null counts as
    // well, hence + 2.
    const long allocs = app_mem::s_allocCalls + 1, reallocs = app_mem::s_reallocCalls + 1,
               frees = app_mem::s_freeCalls + 2;
    for (int run = 0; run < 2; ++run) {
        // Logging a message returns, unlike a failed block check, so the child aborts to end in a
        // death. The log is not removed between the runs: the second must append to it.
        EXPECT_DEATH(
            {
                if (chdir(dir.Path().c_str()) != 0) std::exit(9);
                app_mem_set_checked(1);
                void* p = app_alloc(3);
                p = app_realloc(p, 6);
                app_free(p);
                app_free(nullptr);
                app_mem_log("first %d\n", 1);
                app_mem_log("second %s\n", "two");
                std::abort();
            },
            "");
    }
    // The date varies, so it is matched by shape; a one-digit day is padded with a space.
    const std::string one =
        "\nApp memory error happened at [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] "
        "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n\n"
        "  app_alloc has been called:   " + std::to_string(allocs) + " times\n"
        "  app_realloc has been called: " + std::to_string(reallocs) + " times\n"
        "  app_free has been called:    " + std::to_string(frees) + " times\n"
        "  first 1\n"
        "  second two\n";
    // regex_match must cover the whole file, so a header repeated before "second two", or a second
    // run that overwrote the first, fails.
    EXPECT_TRUE(std::regex_match(LogIn(dir), std::regex(one + one))) << LogIn(dir);
}

}  // namespace
