// File permissions as an ordinary user meets them, also when the tests run as
// root (as they do in CI): for the life of the object the calling thread gives
// up the two capabilities that let root read any file and search any
// directory, and it takes them back afterwards. The thread keeps its user, so
// files and directories it made stay its own.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <initializer_list>

class UnprivilegedFileAccess {
 public:
  UnprivilegedFileAccess() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;  // the calling thread
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[kCapabilityWords] = {saved_[0], saved_[1]};
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
      lowered[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
    in_effect_ = syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~UnprivilegedFileAccess() {
    if (in_effect_) syscall(SYS_capset, &header_, saved_);
  }
  UnprivilegedFileAccess(const UnprivilegedFileAccess&) = delete;
  UnprivilegedFileAccess& operator=(const UnprivilegedFileAccess&) = delete;

  // False when the thread could not give them up: the file permissions may
  // then not hold for it.
  bool InEffect() const { return in_effect_; }

 private:
  // Version 3 keeps 64 capabilities in two 32-bit words.
  static constexpr int kCapabilityWords = 2;
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[kCapabilityWords]{};
  bool in_effect_ = false;
};
