#pragma once
// u-blox's binary protocol: frames of sync 0xB5 0x62, class, id, a
// little-endian payload length, the payload and an 8-bit Fletcher checksum
// over class to payload. They arrive between NMEA sentences on the same line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lapwatch {

struct UbxFrame {
    uint8_t messageClass = 0;
    uint8_t id = 0;
    std::string payload;
};

// The classes and ids the set-up uses.
constexpr uint8_t kUbxClassAck = 0x05;
constexpr uint8_t kUbxAckNak = 0x00;
constexpr uint8_t kUbxAckAck = 0x01;
constexpr uint8_t kUbxClassCfg = 0x06;
constexpr uint8_t kUbxCfgPrt = 0x00;
constexpr uint8_t kUbxCfgMsg = 0x01;
constexpr uint8_t kUbxCfgRate = 0x08;
constexpr uint8_t kUbxClassMon = 0x0A;
constexpr uint8_t kUbxMonVer = 0x04;
// NMEA sentences as UBX names them (class 0xF0), for CFG-MSG.
constexpr uint8_t kUbxClassNmea = 0xF0;
enum UbxNmeaId : uint8_t { kUbxGga = 0x00, kUbxGll = 0x01, kUbxGsa = 0x02, kUbxGsv = 0x03, kUbxRmc = 0x04, kUbxVtg = 0x05 };

// The frame's bytes, sync to checksum.
std::string UbxFrameBytes(const UbxFrame& frame);

// Little-endian fields of a payload.
uint32_t UbxField(std::string_view payload, size_t offset, size_t size);
void SetUbxField(std::string& payload, size_t offset, size_t size, uint32_t value);

// Finds whole frames in a byte stream that also carries text and noise and
// may cut a frame between two reads. A frame whose checksum does not match is
// skipped; so is a length no receiver sends.
class UbxScanner {
public:
    void Add(std::string_view bytes, std::vector<UbxFrame>& frames);

private:
    std::string m_pending;  // from a sync byte on
};

}  // namespace lapwatch
