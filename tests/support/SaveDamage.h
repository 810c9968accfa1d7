#pragma once
// The ways a save file gets damaged on a device, applied to a good file's bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace testsupport {

enum class SaveDamage {
    Cut,         // a write cut off halfway
    BitFlip,     // one flipped bit in the stream's end marker
    Garbage,     // something else entirely under the name
    MemberName,  // one flipped bit in a member's name: the stream stays readable
};

const char* SaveDamageName(SaveDamage damage);

// `bytes` damaged as `damage` says. MemberName flips the case of the first letter of
// `member` where it is written as a name; it must be written there.
std::string Damaged(std::string_view bytes, SaveDamage damage, std::string_view member = {});

// The same letter with its case flipped: what MemberName leaves of `member`.
std::string FlippedName(std::string_view member);

// The temporary file an interrupted atomic write of `target` by process `pid` leaves.
std::string StrayTempName(std::string_view target, long pid, int n = 0);
// A process id no process can have (above the system's highest).
long DeadPid();

}  // namespace testsupport
