#include "gps/Ubx.h"

namespace lapwatch {
namespace {

constexpr char kSync1 = '\xB5';
constexpr char kSync2 = '\x62';
constexpr size_t kHeaderBytes = 6;  // sync, class, id, length
constexpr size_t kChecksumBytes = 2;
// MON-VER with many extensions is the longest answer the set-up waits for.
constexpr size_t kLongestPayload = 1024;

// The 8-bit Fletcher sum over class, id, length and payload.
std::string Checksum(std::string_view covered) {
    uint8_t a = 0, b = 0;
    for (char c : covered) {
        a = static_cast<uint8_t>(a + static_cast<uint8_t>(c));
        b = static_cast<uint8_t>(b + a);
    }
    return {static_cast<char>(a), static_cast<char>(b)};
}

// Drops everything before the next sync pair, keeping a lone first sync byte
// at the end, which may begin a frame that the next read completes.
void SkipToSync(std::string& pending) {
    for (size_t at = 0; at < pending.size(); ++at) {
        if (pending[at] != kSync1) continue;
        if (at + 1 == pending.size() || pending[at + 1] == kSync2) {
            pending.erase(0, at);
            return;
        }
    }
    pending.clear();
}

}  // namespace

std::string UbxFrameBytes(const UbxFrame& frame) {
    std::string covered{static_cast<char>(frame.messageClass), static_cast<char>(frame.id)};
    covered.resize(4);
    SetUbxField(covered, 2, 2, static_cast<uint32_t>(frame.payload.size()));
    covered += frame.payload;
    return std::string{kSync1, kSync2} + covered + Checksum(covered);
}

uint32_t UbxField(std::string_view payload, size_t offset, size_t size) {
    uint32_t value = 0;
    for (size_t i = size; i-- > 0;) value = value << 8 | static_cast<uint8_t>(payload[offset + i]);
    return value;
}

void SetUbxField(std::string& payload, size_t offset, size_t size, uint32_t value) {
    for (size_t i = 0; i < size; ++i) payload[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

void UbxScanner::Add(std::string_view bytes, std::vector<UbxFrame>& frames) {
    m_pending += bytes;
    for (SkipToSync(m_pending); m_pending.size() >= kHeaderBytes; SkipToSync(m_pending)) {
        const size_t length = UbxField(m_pending, 4, 2);
        const size_t total = kHeaderBytes + length + kChecksumBytes;
        if (length <= kLongestPayload && m_pending.size() < total) return;
        const std::string_view covered = std::string_view(m_pending).substr(2, 4 + length);
        if (length <= kLongestPayload && m_pending.compare(2 + covered.size(), 2, Checksum(covered)) == 0) {
            frames.push_back({static_cast<uint8_t>(m_pending[2]), static_cast<uint8_t>(m_pending[3]),
                              m_pending.substr(kHeaderBytes, length)});
            m_pending.erase(0, total);
        } else {
            m_pending.erase(0, 1);  // a false sync: look for the next one inside
        }
    }
}

}  // namespace lapwatch
