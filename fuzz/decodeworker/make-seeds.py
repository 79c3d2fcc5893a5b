#!/usr/bin/env python3
# Writes the decode worker target's seeds: the image and raw targets' seeds behind the byte that
# chooses the request (0 plain, 1 camera full size, 2 camera half size, 3 camera preview or half size).
import glob
import os

here = os.path.dirname(os.path.abspath(__file__))
fuzz = os.path.dirname(here)
for kind, pattern in [(0, 'image/seeds/*'), (2, 'raw/seeds/*.dng'), (3, 'raw/seeds/preview.dng'), (3, 'raw/seeds/thumbnail-not-jpeg.dng'), (1, 'raw/seeds/strip.dng')]:
    for path in sorted(glob.glob(os.path.join(fuzz, pattern))):
        with open(path, 'rb') as f:
            data = f.read()
        name = f'{kind}-{os.path.basename(path)}'
        with open(os.path.join(here, 'seeds', name), 'wb') as f:
            f.write(bytes([kind]) + data)
