#!/usr/bin/env python3
# Writes the decode channel target's seeds: a worker's answer (pixels, a camera's JPEG preview as
# stored, a failure),
# each the segment's length past the header (4 bytes) and the header as DecodeChannel.h lays it out.
import struct
import sys


def header(state, w, h, bands, bps, off, nbytes, orient=1, preview=0, pw=0, ph=0, fw=0, fh=0, err=b''):
    b = struct.pack('<5I', 0x43454456, 5, state, 2048, 3) + b'/nonexistent/photo.dng'.ljust(4096, b'\0')
    b += struct.pack('<4I4x2Q6I', w, h, bands, bps, off, nbytes, orient, preview, pw, ph, fw, fh)
    return b + err.ljust(512, b'\0')


out = sys.argv[1] if len(sys.argv) > 1 else 'fuzz/decodechannel/seeds'
page_offset = 8192   # the 4688-byte header rounded up to 4 KiB pages
seeds = {
    'done.bin': struct.pack('<I', 4096) + header(2, 4, 3, 3, 1, page_offset, 36, fw=8, fh=6),
    'preview.bin': struct.pack('<I', 4096) + header(2, 0, 0, 0, 0, page_offset, 600, orient=6, preview=1, pw=8, ph=6),
    'failed.bin': struct.pack('<I', 0) + header(3, 0, 0, 0, 0, 0, 0, err=b'LibRaw: not a camera file'),
    # Found by the target: a failure without a message once reached the user as an empty text.
    'failed-without-message.bin': struct.pack('<I', 0) + header(3, 0, 0, 0, 0, 0, 0),
}
for name, data in seeds.items():
    with open(f'{out}/{name}', 'wb') as f:
        f.write(data)
