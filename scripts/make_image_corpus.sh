#!/usr/bin/env bash
# Makes the picture fuzz target's seed corpus of real files with ImageMagick:
# BMP, PNG, JPEG and GIF in the forms lab pictures come in (depths, palettes,
# alpha, interlacing, progressive JPEG, animation), each small enough (at
# most 24 pixels a side) to decode fast under the sanitizers. The files are
# committed under fuzz/corpus/image_file/real_*; run again to remake them.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/fuzz/corpus/image_file"
mkdir -p "$out"
# A picture with colours, an edge and a gradient, so every codec has work.
src=$(mktemp --suffix=.ppm)
trap 'rm -f "$src"' EXIT
convert -size 24x16 gradient:red-blue \( -size 12x16 xc:yellow \) -geometry +6+0 -composite \
  -fill black -draw "line 0,15 23,0" "$src"
im() { convert "$src" "$@"; }
# BMP: 24-bit, 32-bit with alpha, 8-bit palette (plain and RLE), 4-bit,
# 1-bit and the old OS/2 header.
im -type TrueColor BMP3:"$out/real_24bit.bmp"
im -alpha set -channel A -fx 0.5 -type TrueColorAlpha BMP:"$out/real_32bit_alpha.bmp"
im -colors 200 -type Palette -compress None BMP3:"$out/real_8bit_palette.bmp"
im -colors 200 -type Palette -compress RLE BMP3:"$out/real_8bit_rle.bmp"
im -colors 16 -type Palette BMP3:"$out/real_4bit.bmp"
im -monochrome BMP3:"$out/real_1bit.bmp"
im -type TrueColor BMP2:"$out/real_os2.bmp"
# PNG: RGB, RGBA, palette, grey, 16-bit, interlaced.
im PNG24:"$out/real_rgb.png"
im -alpha set -channel A -fx "i/w" PNG32:"$out/real_rgba.png"
im -colors 32 PNG8:"$out/real_palette.png"
im -colorspace Gray -depth 8 PNG:"$out/real_grey.png"
im -depth 16 PNG48:"$out/real_16bit.png"
im -interlace PNG PNG24:"$out/real_interlaced.png"
# JPEG: baseline 4:2:0 and 4:4:4, progressive, grey, restart markers.
im -quality 75 -sampling-factor 2x2 JPEG:"$out/real_baseline.jpg"
im -quality 90 -sampling-factor 1x1 JPEG:"$out/real_444.jpg"
im -interlace JPEG -quality 80 JPEG:"$out/real_progressive.jpg"
im -colorspace Gray JPEG:"$out/real_grey.jpg"
im -define jpeg:restart-interval=1 JPEG:"$out/real_restart.jpg"
# GIF: one frame, a transparent colour, interlaced, three frames.
im -colors 64 GIF:"$out/real_static.gif"
im -colors 64 -transparent yellow GIF:"$out/real_transparent.gif"
im -colors 64 -interlace GIF GIF:"$out/real_interlaced.gif"
convert -delay 10 "$src" \( "$src" -negate \) \( "$src" -rotate 180 \) -colors 32 -loop 0 \
  GIF:"$out/real_animated.gif"
ls -l "$out"/real_*
