/*
 * Checks the UBX side of the GPS code in three layers: building a frame's bytes, reading and
 * writing numbers inside a payload, and finding frames in a stream that also carries text and
 * noise. The scanner tests make their input with UbxFrameBytes, so they rest on the fixed byte
 * strings of the first test. Scan feeds the reads to a scanner and ExpectFrames compares what came
 * out.
 */
#include "gps/Ubx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lapwatch {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) bytes += static_cast<char>(value);
    return bytes;
}

// Frames as u-blox's protocol description prints them.
TEST(UbxFrameBytes, MatchesTheFramesOfTheProtocolDescription) {
    struct Case {
        UbxFrame frame;
        std::string bytes;
    };
    // The first frame's last two bytes are running sums over class, id and length, 0A 04 00 00:
    // the first sum goes 0A, 0E, 0E, 0E, and the second adds up those values to 0A, 18, 26, 34.
    const Case cases[] = {
        {{kUbxClassMon, kUbxMonVer, ""}, Bytes({0xB5, 0x62, 0x0A, 0x04, 0x00, 0x00, 0x0E, 0x34})},
        {{kUbxClassCfg, kUbxCfgRate, Bytes({0x64, 0x00, 0x01, 0x00, 0x01, 0x00})},
         Bytes({0xB5, 0x62, 0x06, 0x08, 0x06, 0x00, 0x64, 0x00, 0x01, 0x00, 0x01, 0x00, 0x7A, 0x12})},
        {{kUbxClassCfg, kUbxCfgMsg, Bytes({0xF0, 0x01, 0x00})},
         Bytes({0xB5, 0x62, 0x06, 0x01, 0x03, 0x00, 0xF0, 0x01, 0x00, 0xFB, 0x11})},
    };
    for (const Case& c : cases) EXPECT_EQ(c.bytes, UbxFrameBytes(c.frame));
}

TEST(UbxField, ReadsAndWritesLittleEndian) {
    std::string payload(8, '\0');
    SetUbxField(payload, 2, 4, 38400);
    // 38400 is 0x9600, so offset 2 holds 00 and offset 3 holds 96; the zeros around the field show
    // that its neighbours stay untouched.
    EXPECT_EQ(Bytes({0, 0, 0x00, 0x96, 0x00, 0x00, 0, 0}), payload);
    EXPECT_EQ(38400u, UbxField(payload, 2, 4));
    EXPECT_EQ(0x96u, UbxField(payload, 3, 1));
}

// One scanner takes all the reads, so a frame begun in one can end in the next.
std::vector<UbxFrame> Scan(const std::vector<std::string>& reads) {
    UbxScanner scanner;
    std::vector<UbxFrame> frames;
    for (const std::string& read : reads) scanner.Add(read, frames);
    return frames;
}

void ExpectFrames(const std::vector<UbxFrame>& expected, const std::vector<UbxFrame>& found, const char* name) {
    // Ends this helper on a mismatch, before the loop could index past the shorter list.
    ASSERT_EQ(expected.size(), found.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].messageClass, found[i].messageClass) << name;
        EXPECT_EQ(expected[i].id, found[i].id) << name;
        EXPECT_EQ(expected[i].payload, found[i].payload) << name;
    }
}

const UbxFrame kAck{kUbxClassAck, kUbxAckAck, Bytes({0x06, 0x01})};
// Its payload holds the sync pair, as a baud rate or a port's flags may.
const UbxFrame kPort{kUbxClassCfg, kUbxCfgPrt, Bytes({1, 0, 0, 0, 0xD0, 0x08, 0, 0, 0xB5, 0x62, 0, 0, 7, 0, 3, 0, 0, 0, 0, 0})};

TEST(UbxScanner, FindsWholeFramesAmongTextAndNoise) {
    const std::string ack = UbxFrameBytes(kAck);
    const std::string port = UbxFrameBytes(kPort);
    std::string broken = ack;
    // Flipping one bit of the last checksum byte makes it wrong whatever its value.
    broken.back() ^= 1;
    const std::string sentence = "$GPRMC,084200.000,A,5020.1360,N,00656.8500,E,0.00,0.00,171226,,,A*6B\r\n";
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        std::vector<UbxFrame> frames;
    };
    // The literal "\xB5" "A" is split because A would otherwise be read as another hex digit of
    // the escape.
    const Case cases[] = {
        {"one frame", {ack}, {kAck}},
        {"between sentences", {sentence + ack + sentence + port + sentence}, {kAck, kPort}},
        {"a sync pair inside a payload", {port}, {kPort}},
        {"a wrong checksum", {broken + ack}, {kAck}},
        {"a frame cut after its first sync byte", {sentence + ack.substr(0, 1), ack.substr(1)}, {kAck}},
        {"a stray first sync byte", {"\xB5" "A" + ack}, {kAck}},
        {"a length no receiver sends", {Bytes({0xB5, 0x62, 0x06, 0x00, 0xFF, 0xFF}) + ack}, {kAck}},
        {"a frame not complete yet", {port.substr(0, port.size() - 1)}, {}},
        {"text only", {sentence + "\xB5"}, {}},
    };
    for (const Case& c : cases) ExpectFrames(c.frames, Scan(c.reads), c.name);
}

// Wherever the reads cut a frame, it is found once.
TEST(UbxScanner, FindsAFrameCutAnywhere) {
    const std::string bytes = "$GPTXT*00\r\n" + UbxFrameBytes(kPort) + UbxFrameBytes(kAck);
    // Both ends are included, so the first or the second read is empty once.
    for (size_t cut = 0; cut <= bytes.size(); ++cut)
        ExpectFrames({kPort, kAck}, Scan({bytes.substr(0, cut), bytes.substr(cut)}), ("cut at " + std::to_string(cut)).c_str());
}

}  // namespace
}  // namespace lapwatch
