#include "support/SaveDamage.h"

#include <gtest/gtest.h>

#include <fstream>

namespace testsupport {

const char* SaveDamageName(SaveDamage damage) {
    switch (damage) {
        case SaveDamage::Cut: return "Cut";
        case SaveDamage::BitFlip: return "BitFlip";
        case SaveDamage::Garbage: return "Garbage";
        case SaveDamage::MemberName: return "MemberName";
    }
    return "?";
}

std::string FlippedName(std::string_view member) {
    std::string name(member);
    if (!name.empty()) name[0] = static_cast<char>(name[0] ^ 0x20);
    return name;
}

std::string Damaged(std::string_view bytes, SaveDamage damage, std::string_view member) {
    std::string out(bytes);
    switch (damage) {
        case SaveDamage::Cut:
            out.resize(out.size() / 2);
            break;
        case SaveDamage::BitFlip:
            if (!out.empty()) out.back() = static_cast<char>(out.back() ^ 0x01);
            break;
        case SaveDamage::Garbage:
            out = "\x89PNG\r\n\x1a\n not a save at all \xff\xfe";
            break;
        case SaveDamage::MemberName: {
            // Names are written with a one-byte length in front.
            const std::string written = std::string(1, static_cast<char>(member.size())) + std::string(member);
            const auto at = out.find(written);
            EXPECT_NE(at, std::string::npos) << member << " is not written as a name";
            if (at != std::string::npos) out[at + 1] = static_cast<char>(out[at + 1] ^ 0x20);
            break;
        }
    }
    return out;
}

std::string StrayTempName(std::string_view target, long pid, int n) {
    return std::string(target) + ".tmp-" + std::to_string(pid) + "-" + std::to_string(n);
}

long DeadPid() {
    long max = 4194304;  // the kernel's ceiling when the limit cannot be read
    if (std::ifstream in("/proc/sys/kernel/pid_max"); in) in >> max;
    return max + 1;
}

}  // namespace testsupport
