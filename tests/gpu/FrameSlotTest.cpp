// Frame slots used round after round, as the frame loop uses them: every round fills a region of a
// host-visible buffer with a word of its own through the slot's one command buffer, and the host
// reads what the GPU wrote. The validation layer, synchronisation checks included, watches the
// buffer and the fence being reset and used again.
#include "GpuTestEnvironment.h"
#include "ReadbackBuffer.h"
#include "vulkan/FrameSlot.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vorn::test {
namespace {

constexpr VkDeviceSize kRegionBytes = 1024;
constexpr uint32_t kRounds = 6;

/// A word that differs from round to round and from the zeroes of fresh memory.
uint32_t roundWord(uint32_t round) { return 0x01010101u * (round + 1); }

void recordFill(VkCommandBuffer commandBuffer, const ReadbackBuffer& target, uint32_t region, uint32_t word) {
    vkCmdFillBuffer(commandBuffer, target.buffer, region * kRegionBytes, kRegionBytes, word);
}

/// Whether every word of `region` is `word`, as the host reads the buffer now.
testing::AssertionResult regionHolds(const ReadbackBuffer& target, uint32_t region, uint32_t word) {
    const std::vector<uint8_t> bytes = target.bytes();
    std::vector<uint32_t> words(kRegionBytes / sizeof(uint32_t));
    std::memcpy(words.data(), bytes.data() + region * kRegionBytes, kRegionBytes);
    for (size_t index = 0; index < words.size(); ++index) {
        if (words[index] != word) {
            return testing::AssertionFailure() << "word " << index << " of region " << region << " is " << std::hex
                                               << words[index] << ", not " << word;
        }
    }
    return testing::AssertionSuccess();
}

/// Runs `body` on a thread of its own. A wait for a fence that nothing will signal never returns,
/// so a body still running after 20 s fails the test and ends the test program.
void expectFinishes(const std::function<void()>& body, const char* what) {
    std::packaged_task<void()> task(body);
    std::future<void> finished = task.get_future();
    std::thread thread(std::move(task));
    if (finished.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << what << " did not return within 20 s";
        std::cout << std::flush;
        std::_Exit(EXIT_FAILURE);
    }
    thread.join();
    finished.get();
}

using FrameSlotTest = GpuTest;

TEST_F(FrameSlotTest, EveryRoundRunsWhatItRecordedInTheSameCommandBuffer) {
    FrameSlot slot(gpu().device, gpu().queueFamily);
    const ReadbackBuffer target(kRegionBytes);
    const VkCommandBuffer made = slot.commandBuffer();
    ASSERT_NE(made, VK_NULL_HANDLE);
    for (uint32_t round = 0; round < kRounds; ++round) {
        const VkCommandBuffer commands = slot.begin();
        EXPECT_EQ(commands, made) << "round " << round;
        recordFill(commands, target, 0, roundWord(round));
        slot.submit(gpu().queue);
        slot.wait();
        EXPECT_TRUE(regionHolds(target, 0, roundWord(round))) << "round " << round;
    }
}

/// Slots in flight at once, used in turn; each fills a region of its own.
class SlotsInTurn : public FrameSlotTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(SlotsInTurn, BeginWaitsForTheSlotsOwnLastRound) {
    const uint32_t slotCount = GetParam();
    std::vector<std::unique_ptr<FrameSlot>> slots;
    for (uint32_t index = 0; index < slotCount; ++index) {
        slots.push_back(std::make_unique<FrameSlot>(gpu().device, gpu().queueFamily));
    }
    const ReadbackBuffer target(kRegionBytes * slotCount);
    for (uint32_t round = 0; round < kRounds; ++round) {
        const uint32_t index = round % slotCount;
        const VkCommandBuffer commands = slots[index]->begin();
        if (round >= slotCount) {
            // No wait between the rounds but begin's own: the slot's last round is done by now.
            EXPECT_TRUE(regionHolds(target, index, roundWord(round - slotCount))) << "round " << round;
        }
        recordFill(commands, target, index, roundWord(round));
        slots[index]->submit(gpu().queue);
    }
    for (uint32_t index = 0; index < slotCount; ++index) {
        slots[index]->wait();
        const uint32_t lastRound = kRounds - slotCount + index;
        EXPECT_TRUE(regionHolds(target, index, roundWord(lastRound))) << "slot " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(FramesInFlight, SlotsInTurn, testing::Values(1u, 2u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                             return info.param == 1 ? std::string("OneSlot") : std::to_string(info.param) + "Slots";
                         });

TEST_F(FrameSlotTest, DestroyingASlotWaitsForItsSubmission) {
    const ReadbackBuffer target(kRegionBytes);
    {
        FrameSlot slot(gpu().device, gpu().queueFamily);
        recordFill(slot.begin(), target, 0, roundWord(0));
        slot.submit(gpu().queue);
    }
    EXPECT_TRUE(regionHolds(target, 0, roundWord(0)));
}

TEST_F(FrameSlotTest, NothingSubmittedIsNothingToWaitFor) {
    expectFinishes(
        [] {
            FrameSlot slot(gpu().device, gpu().queueFamily);
            slot.wait();
            // A frame given up while recording (a failure unwinding): its slot is destroyed unsubmitted.
            slot.begin();
        },
        "a slot with nothing submitted");
}

}  // namespace
}  // namespace vorn::test
