# The engine's opening of a camera file: LibRaw's checks, preview, half-size and full-size develops.
. "$here/image/target.sh"
SEEDS="fuzz/raw/seeds/* ../shared/fixtures/exif/*.dng ../shared/fixtures/exif/*.nef ../shared/fixtures/exif/*.cr2 ../shared/fixtures/exif/*.raf"
