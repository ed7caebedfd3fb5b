#!/usr/bin/env bash
# Lets this machine run 32-bit x86 Linux programs, which 32-bit Wine (and so
# the 32-bit Ombrivel.scr) needs, on a kernel that cannot execute them
# itself: qemu's user-mode emulator is registered with binfmt_misc as their
# interpreter. Idempotent; run by tools/deps.sh, and again by the tests of
# the 32-bit build when a reboot has dropped the registration. Needs root.
#
# qemu reserves a 4 GiB guest address space by default, and 32-bit Wine then
# spends nearly a minute of CPU at every start reserving memory in it; a
# space just over 2 GiB (0x81000000 bytes) brings that down to about two
# seconds. Values from 0x80010000 to 0x80200000 fail to map Wine's shared
# user data; 0x80300000 and up work. The interpreter registered is a small
# wrapper that passes the size to qemu.
#
#   i386-emulation.sh          register (when not yet done)
#   i386-emulation.sh --check  exit 0 when registered, 1 when not
set -euo pipefail

readonly qemu=/usr/bin/qemu-i386-static
readonly wrapper=/usr/local/libexec/qemu-i386-reserved-va
readonly binfmt=/proc/sys/fs/binfmt_misc
readonly name=qemu-i386
readonly reserved_va=0x81000000

registered() {
  [ -f "$binfmt/$name" ] && grep -qx enabled "$binfmt/$name" && grep -qx "interpreter $wrapper" "$binfmt/$name"
}

if [ "${1:-}" = --check ]; then
  registered && exit 0 || exit 1
fi

[ -x "$qemu" ] || { echo "i386-emulation: $qemu is missing (package qemu-user-static)" >&2; exit 1; }

if ! mountpoint -q "$binfmt"; then
  mount -t binfmt_misc binfmt_misc "$binfmt"
fi

# With the P flag the kernel hands the interpreter the program's path, then
# its original argv[0], then its arguments.
wanted=$(cat <<WRAPPER
#!/bin/sh
# Runs a 32-bit x86 program under qemu with a guest address space of
# $reserved_va bytes (installed by Ombrivel's tools/i386-emulation.sh).
program=\$1
argv0=\$2
shift 2
exec $qemu -R $reserved_va -0 "\$argv0" "\$program" "\$@"
WRAPPER
)
if [ ! -f "$wrapper" ] || [ "$(cat "$wrapper")" != "$wanted" ]; then
  mkdir -p "$(dirname "$wrapper")"
  printf '%s\n' "$wanted" >"$wrapper.new"
  chmod 755 "$wrapper.new"
  mv "$wrapper.new" "$wrapper"
  [ -f "$binfmt/$name" ] && echo -1 >"$binfmt/$name"  # registered with an older wrapper
fi

registered && exit 0
if [ -f "$binfmt/$name" ]; then
  echo "i386-emulation: $binfmt/$name is registered with another interpreter; leaving it:" >&2
  cat "$binfmt/$name" >&2
  exit 1
fi

# An i386 ELF executable or shared object (the magic of qemu's own table).
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
echo ":$name:M::$magic:$mask:$wrapper:P" >"$binfmt/register"
registered || { echo "i386-emulation: the registration did not take" >&2; exit 1; }
echo "i386-emulation: 32-bit x86 programs run under qemu ($wrapper)"
